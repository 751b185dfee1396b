#include "commands/ReplyConsistency.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "commands/BigEndianFields.h"
#include "commands/ChassisSerialNumberCommands.h"
#include "commands/ConfigurationRecordMaps.h"
#include "commands/DeviceInventoryCommands.h"
#include "commands/EnclosureDiagnosticCommands.h"
#include "commands/TolkTransfer.h"
#include "common/SizeUnits.h"
#include "payload_layouts/BufferLayouts.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"

namespace ReplyConsistency {

namespace {

constexpr char FIRST_PRINTABLE = 0x20;
constexpr char LAST_PRINTABLE = 0x7E;
constexpr unsigned PERCENT = 100;
// One bit per battery in the battery words.
constexpr unsigned BATTERY_BITS = 16;
// The erase report gives two bytes per drive.
constexpr unsigned ERASE_WORD_BYTES = 2;
// The peripheral device type is the low five bits of a SCSI device's first inquiry byte.
constexpr std::uint8_t LAST_PERIPHERAL_DEVICE_TYPE = 0x1F;

// The reply as the record: its bytes copied in, zeros past a reply shorter than the record.
template <class Record>
Record recordOf(const std::uint8_t* reply, std::size_t size)
{
    Record record{};
    std::memcpy(&record, reply, std::min(size, sizeof record));
    return record;
}

template <std::size_t N>
bool printable(const char (&text)[N])
{
    return isPrintableText(text, N);
}

bool allPrintable(std::initializer_list<bool> texts)
{
    return std::all_of(texts.begin(), texts.end(), [](bool printable) { return printable; });
}

// The lengths a structure gives of itself: none (older firmware), or a total no reply can
// exceed and a fixed part inside it.
bool lengthsFit(std::uint32_t total, std::uint32_t fixed)
{
    return total == 0 || (total <= MAX_TOLK_TRANSFER_SIZE && fixed <= total);
}

// Every area an offset names starts inside the structure's total length, when it has one.
bool offsetsFit(std::uint32_t total, std::initializer_list<std::uint32_t> offsets)
{
    return total == 0 ||
           std::all_of(offsets.begin(), offsets.end(), [total](std::uint32_t offset) { return offset < total; });
}

bool percentagesFit(unsigned read, unsigned write)
{
    return read <= PERCENT && write <= PERCENT && read + write <= PERCENT;
}

// The battery words name no battery past the count.
bool batteriesFit(std::uint16_t count, std::initializer_list<std::uint16_t> maps)
{
    if (count > BATTERY_BITS)
        return false;
    const std::uint32_t beyond = ~((1U << count) - 1U);
    return std::all_of(maps.begin(), maps.end(), [beyond](std::uint16_t map) { return (map & beyond) == 0; });
}

template <class Port>
bool portNamesPrintable(const Port (&ports)[8], std::uint8_t count)
{
    if (count > std::size(ports))
        return false;
    return std::all_of(ports, ports + count, [](const Port& port) { return printable(port.sPhysicalPort); });
}

// The two-character port names of the eight paths of a bus or a drive.
template <class Record>
bool pathPortsPrintable(const Record& r)
{
    return allPrintable({printable(r.sMultiPathPort1), printable(r.sMultiPathPort2), printable(r.sMultiPathPort3),
                         printable(r.sMultiPathPort4), printable(r.sMultiPathPort5), printable(r.sMultiPathPort6),
                         printable(r.sMultiPathPort7), printable(r.sMultiPathPort8)});
}

// The map was found inside the reply and names no drive at or beyond the controller's limit.
bool staysWithinLimit(const DriveMap& map, std::uint32_t limit)
{
    if (map.loadFailed())
        return false;
    for (std::uint32_t drive = limit; drive < map.getMaxDrives(); ++drive) {
        if (map.isDriveSet(drive))
            return false;
    }
    return true;
}

// A map the reply holds names no drive at or beyond the limit; one it does not hold reads as
// empty to its readers.
bool heldMapStaysWithinLimit(const DriveMap& map, std::uint32_t limit)
{
    return map.loadFailed() || staysWithinLimit(map, limit);
}

// One word per drive at the offset the erase report names: none, or inside the report's
// total length past its fixed part, where it gives its lengths.
bool eraseWordsFit(std::uint32_t offset, std::uint16_t count, const ERASE_STATE& r)
{
    if (offset == 0 || r.dwTotalStructureLength == 0)
        return true;
    const std::uint64_t end = std::uint64_t{offset} + std::uint64_t{count} * ERASE_WORD_BYTES;
    return offset >= r.dwFixedStructureLength && end <= r.dwTotalStructureLength;
}

template <std::size_t N>
bool zeroed(const std::uint8_t (&bytes)[N])
{
    return std::all_of(std::begin(bytes), std::end(bytes), [](std::uint8_t b) { return b == 0; });
}

// The lengths a structure gives of itself and the offset of its extended part fit.
template <class Record>
bool lengthsAndOffsetFit(const Record& r, std::uint32_t extendedOffset)
{
    return lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength) &&
           offsetsFit(r.dwTotalStructureLength, {extendedOffset});
}

template <class Record>
bool driveErrorLog(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<Record>(reply, size);
    return r.wEntryCount <= std::size(r.PhysicalDriveErrorLogEntries) && zeroed(r.reserved);
}

template <class Record>
bool hostSerialNumbersPrintable(const Record& r)
{
    return allPrintable({printable(r.sCurrentHostSerialNumber), printable(r.sPreviousHostSerialNumber1),
                         printable(r.sPreviousHostSerialNumber2), printable(r.sPreviousHostSerialNumber3),
                         printable(r.sAccessID)});
}

} // namespace

bool isPrintableText(const char* text, std::size_t width)
{
    const char* end = std::find(text, text + width, '\0');
    return std::all_of(text, end, [](char c) { return c >= FIRST_PRINTABLE && c <= LAST_PRINTABLE; });
}

bool identifyController(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<IDENTIFY_CONTROLLER>(reply, size);
    return allPrintable({printable(r.sRAMFirmwareRev), printable(r.sROMFirmwareRev), printable(r.sVendorID),
                         printable(r.sProductID)}) &&
           lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength) &&
           offsetsFit(r.dwTotalStructureLength, {r.wOffsetToExtendedDrivePresentMap, r.wOffsetToExtendedExternalDriveMap,
                                                 r.wOffsetToExtendedNonDiskMap, r.wOffsetToZonedInDriveMap});
}

bool subsystemParameters(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<SUBSYSTEM_PARAMETERS>(reply, size);
    return allPrintable({printable(r.sChassisSerialNumber), printable(r.sControllerSerialNumber),
                         printable(r.sCacheSerialNumber), printable(r.sLinkedControllerSerialNumber),
                         printable(r.sLinkedCacheSerialNumber), printable(r.sSystemBoardSerialNumber),
                         printable(r.sPowerBackplaneSerialNumber), printable(r.sSCSIDriveBackplaneSerialNumber),
                         printable(r.sFanModuleSerialNumber), printable(r.sPowerSupply0SerialNumber),
                         printable(r.sPowerSupply1SerialNumber), printable(r.sPowerBayFanModuleSerialNumber),
                         printable(r.sFibreDaughterBoardSerialNumber), printable(r.sDriveBackplane1SerialNumber),
                         printable(r.sFanModule1SerialNumber), printable(r.sProductID)}) &&
           portNamesPrintable(r.internalPortInfo, r.bInternalPortCount) &&
           portNamesPrintable(r.externalPortInfo, r.bExternalPortCount) && lengthsFit(r.dwTotalStructureLength, 0);
}

bool redundantControllerParameters(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<REDUNDANT_CONTROLLER_PARAMETERS>(reply, size);
    return allPrintable({printable(r.sCurrentControllerIdentifier), printable(r.sLinkedControllerIdentifier),
                         printable(r.sCommonControllerIdentifier)}) &&
           lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength) &&
           offsetsFit(r.dwTotalStructureLength,
                      {r.wOffsetToExtendedCurrentLunOwnership, r.wOffsetToExtendedPreferedLunOwnership});
}

bool cacheConfigStatus(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<CACHE_CONFIG_STATUS>(reply, size);
    return percentagesFit(r.bPercentReadCache, r.bPercentWriteCache) &&
           percentagesFit(r.bDefaultPercentReadCache, r.bDefaultPercentWriteCache) &&
           batteriesFit(r.wBatteryCount, {r.wBatteryStatus, r.wFailedBatteries}) &&
           lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength) &&
           offsetsFit(r.dwTotalStructureLength,
                      {r.wOffsetToExtendedCacheDisabledMap, r.wOffsetToExtendedCacheFailureMap,
                       r.wOffsetToExtendedReadCacheDisabledMap, r.wOffsetToExtendedWriteCacheDisabledMap});
}

bool controllerParameters(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<CONTROLLER_PARAMETERS>(reply, size);
    return allPrintable({printable(r.sSoftwareName), printable(r.sHardwareName), printable(r.sAccessID)});
}

bool eraseProgress(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<ERASE_STATE>(reply, size);
    const bool fixedPartHoldsItsFields = r.dwFixedStructureLength == 0 || r.dwFixedStructureLength >= offsetof(ERASE_STATE, reserved);
    return fixedPartHoldsItsFields && lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength) &&
           eraseWordsFit(r.wOffsetToPhysicalDriveEraseState, r.wMaximumPhysicalDevicesSupported, r) &&
           eraseWordsFit(r.wOffsetToLogicalDriveEraseState, r.wMaximumLogicalDevicesSupported, r);
}

bool surfaceStatus(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<SURFACE_STATUS>(reply, size);
    const std::uint32_t total = r.dwTotalStructureLength;
    const std::uint32_t settings = r.dwOffsetToControllerSurfaceAnalysis;
    const bool settingsFit = settings == 0 || total == 0 || settings + std::uint64_t{sizeof(SURFACE_ANALYSIS_SETTINGS)} <= total;
    return lengthsFit(total, r.dwFixedStructureLength) && settingsFit &&
           offsetsFit(total, {r.dwOffsetToExtendedSurfaceAnalysisStatus, r.dwOffsetToExtendedSurfaceAnalysisPassTime,
                              r.dwOffsetToExtendedSurfaceAnalysisPassCount, r.dwOffsetToExtendedControllerResets,
                              r.dwOffsetToExtendedBlocksReassigned, r.dwOffsetToExtendedInconsistentBlock,
                              r.dwOffsetToExtendedCurrentBlock, r.dwOffsetToVolumeParityInconsistenciesRepaired,
                              r.dwOffsetToDriveParityInconsistenciesRepaired, r.dwOffsetToManualSurfaceControl,
                              r.dwOffsetToVolumeSurfaceAnalysis});
}

bool mnpStatus(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<MNP_STATUS>(reply, size);
    return r.wMNPDelay <= LONGEST_MNP_DELAY_MINUTES &&
           std::all_of(std::begin(r.reserved), std::end(r.reserved), [](std::uint8_t b) { return b == 0; });
}

bool logicalDriveConfiguration(TOLKDevice& controller, const std::uint8_t* reply, std::size_t size)
{
    const auto record = recordOf<LOGICAL_DRIVE_CONFIG>(reply, size);
    if (record.wAssignedDrives == 0)
        return true;
    const std::uint32_t limit = controller.getMaxPhysicalDrives();
    const auto length = static_cast<std::uint32_t>(size);
    const LogicalDriveDataDriveMap data(controller, reply, length);
    const LogicalDriveSpareDriveMap spares(controller, reply, length);
    return lengthsFit(record.dwTotalStructureLength, record.dwFixedStructureLength) && staysWithinLimit(data, limit) &&
           staysWithinLimit(spares, limit) && data.count() == record.wAssignedDrives;
}

bool busParameters(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<SENSE_BUS_PARAMETERS>(reply, size);
    const BOX_INQUIRY_DATA& inquiry = r.boxInquiryData;
    const bool inquiryFits = r.bInquiryValid == 0 || allPrintable({printable(inquiry.sVendorID), printable(inquiry.sProductID),
                                                                    printable(inquiry.sProductRevision)});
    return inquiryFits && allPrintable({printable(r.sPhysicalPort), printable(r.sChassisSerialNumber)}) &&
           pathPortsPrintable(r) && lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength);
}

bool identifyPhysicalDrive(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<PHYSICAL_DRIVE_STATUS>(reply, size);
    return allPrintable({printable(r.sDriveModel), printable(r.sDriveSerialNumber), printable(r.sDriveFirmwareRevision),
                         printable(r.sPhysicalPort), printable(r.sMinimumGoodFirmwareRevision),
                         printable(r.sEncryptionKeyName)}) &&
           pathPortsPrintable(r);
}

bool identifyLogicalDrive(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<IDENTIFY_LOGICAL_DRIVE>(reply, size);
    const std::uint16_t blockSize = r.wBlockSize;
    const bool blockSizeFits = blockSize == 0 || (blockSize >= Common::BLOCK_BYTES && std::has_single_bit(blockSize));
    const std::uint64_t big = r.qwBigBlocksInLogicalDrive;
    // A count the 32-bit field cannot hold stands there as all ones.
    const bool countsAgree = big == 0 || r.dwBlocksOnVolume == std::min<std::uint64_t>(big, std::numeric_limits<std::uint32_t>::max());
    return printable(r.sVolumeLabel) && blockSizeFits && countsAgree;
}

bool physicalLunList(const std::uint8_t* reply, std::size_t size)
{
    using List = ReportPhysicalLunsType2;
    if (size < List::HEADER_LENGTH || reply[List::REPLY_TYPE_OFFSET] != List::REPLY_TYPE)
        return false;
    const std::uint32_t length = loadBigEndian32(reply);
    constexpr std::size_t ENTRY = sizeof(PHYSICAL_LUN_ENTRY);
    if (length / ENTRY > List::MAX_ENTRIES)
        return false;
    const std::size_t held = std::min<std::size_t>(length, size - List::HEADER_LENGTH) / ENTRY;
    for (std::size_t entry = 0; entry < held; ++entry) {
        if (reply[List::HEADER_LENGTH + entry * ENTRY + offsetof(PHYSICAL_LUN_ENTRY, bDeviceType)] > LAST_PERIPHERAL_DEVICE_TYPE)
            return false;
    }
    return true;
}

bool subcomponentVersionBuffer(const std::uint8_t* reply, std::size_t size)
{
    using Buffer = ReadEnclosureSubcomponentVersions;
    const auto r = recordOf<std::array<std::uint8_t, Buffer::DATA_LENGTH>>(reply, size);
    const std::size_t length = loadBigEndian16(r.data() + Buffer::LENGTH_OFFSET);
    if (length % Buffer::DESCRIPTOR_LENGTH != 0 || length / Buffer::DESCRIPTOR_LENGTH > Buffer::DESCRIPTOR_COUNT)
        return false;
    std::size_t listed = 0;
    for (; listed < Buffer::DESCRIPTOR_COUNT; ++listed) {
        const std::uint8_t* descriptor = r.data() + Buffer::FIRST_DESCRIPTOR + Buffer::DESCRIPTOR_LENGTH * listed;
        if (descriptor[0] != Buffer::DESCRIPTOR_MARK)
            break;
        if (!isPrintableText(reinterpret_cast<const char*>(descriptor + Buffer::VERSION_OFFSET), ENCLOSURE_VERSION_LENGTH))
            return false;
    }
    return listed == length / Buffer::DESCRIPTOR_LENGTH;
}

bool chassisSerialRecord(const std::uint8_t* reply, std::size_t size)
{
    using Record = ReadChassisSerialNumber;
    const auto r = recordOf<std::array<char, Record::DATA_LENGTH>>(reply, size);
    const char* serial = r.data() + Record::SERIAL_OFFSET;
    const char* fieldEnd = serial + Record::SERIAL_LENGTH;
    const char* textEnd = std::find(serial, fieldEnd, '\0');
    return isPrintableText(serial, Record::SERIAL_LENGTH) && std::all_of(textEnd, fieldEnd, [](char c) { return c == '\0'; });
}

bool logicalDriveStatus(TOLKDevice& controller, const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<LOGICAL_DRIVE_STATUS>(reply, size);
    const std::uint32_t limit = controller.getMaxPhysicalDrives();
    const auto length = static_cast<std::uint32_t>(size);
    return r.bUnitStatus < UNIT_STATUS_CODE_COUNT && lengthsFit(r.dwTotalStructureLength, r.dwFixedStructureLength) &&
           offsetsFit(r.dwTotalStructureLength,
                      {r.wOffsetToExtendedDriveFailureMap, r.wOffsetToExtendedReplacementDriveMap,
                       r.wOffsetToExtendedActiveSpareMap, r.wOffsetToExtendedReplacedMarkedOKMap,
                       r.wOffsetToExtendedSpareToReplaceMap, r.wOffsetToExtendedRemapCount,
                       r.wOffsetToDriveRebuildPercentage, r.wOffsetToExtendedRedundantPathFailureMap}) &&
           heldMapStaysWithinLimit(LogicalDriveFailedDriveMap(controller, reply, length), limit) &&
           heldMapStaysWithinLimit(LogicalDriveActiveSpareMap(controller, reply, length), limit);
}

bool maintenanceOperation(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<MAINTENANCE_OPERATION>(reply, size);
    return lengthsAndOffsetFit(r, r.wOffsetToExtendedMaintenanceFlags) && zeroed(r.reserved);
}

bool expansionAbility(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<SENSE_EXPANSION_ABILITY>(reply, size);
    return lengthsAndOffsetFit(r, r.wOffsetToExtendedTransformationCapabilityStatus) && zeroed(r.reserved1);
}

bool mnpViolations(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<SENSE_MNP_VIOLATIONS>(reply, size);
    return lengthsAndOffsetFit(r, r.wOffsetToExtendedThresholdViolationFlags) && zeroed(r.reserved);
}

bool mnpStatistics(const std::uint8_t* reply, std::size_t size)
{
    return zeroed(recordOf<SENSE_MNP_STATISTICS>(reply, size).reserved);
}

bool mnpParameterControl(const std::uint8_t* reply, std::size_t size)
{
    return zeroed(recordOf<MNP_PARAMETER_CONTROL>(reply, size).reserved);
}

bool serialDriveErrorLog(const std::uint8_t* reply, std::size_t size)
{
    return driveErrorLog<SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(reply, size);
}

bool parallelDriveErrorLog(const std::uint8_t* reply, std::size_t size)
{
    return driveErrorLog<PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>(reply, size);
}

bool externalBoxParameters(const std::uint8_t* reply, std::size_t size)
{
    const auto r = recordOf<EXTERNAL_BOX_PARAMETERS>(reply, size);
    return r.reserved2 == 0 && zeroed(r.reserved1);
}

bool quorvelLocalNvram(const std::uint8_t* reply, std::size_t size)
{
    return hostSerialNumbersPrintable(recordOf<QUORVEL_LOCAL_NVRAM>(reply, size));
}

bool zemtLocalNvram(const std::uint8_t* reply, std::size_t size)
{
    return hostSerialNumbersPrintable(recordOf<ZEMT_LOCAL_NVRAM>(reply, size));
}

bool draxenLocalNvram(const std::uint8_t* reply, std::size_t size)
{
    return hostSerialNumbersPrintable(recordOf<DRAXEN_LOCAL_NVRAM>(reply, size));
}

bool plovrinLocalNvram(const std::uint8_t* reply, std::size_t size)
{
    return hostSerialNumbersPrintable(recordOf<PLOVRIN_LOCAL_NVRAM>(reply, size));
}

} // namespace ReplyConsistency
