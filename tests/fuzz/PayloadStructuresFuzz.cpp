// The payload converters and the structure views over arbitrary reply bytes. The input picks a
// structure of the dictionary (every one is reachable), the converters run over the bytes at
// the size the reply claims, and the view reads every member of the structure and writes one
// from a text of the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "commands/PayloadConverters.h"
#include "commands/StructureDictionary.h"
#include "commands/StructureView.h"

namespace {

using Converter = void (*)(std::uint8_t*, std::uint32_t, bool);

constexpr Converter CONVERTERS[] = {
    convertServerName, convertSurfaceDelay, convertMNPDelay, convertSurfaceStatus, convertMNPStatus,
    convertMNPParameterControl, convertSenseBusParameters, convertFlushDisableCache,
    convertFailPhysicalDriveOperation, convertRedundantControllerParameters, convertSenseExpansionAbility,
    convertControllerParameters, convertCacheConfigStatus, convertPassThroughSpecialInquiry,
    convertMaintenanceOperation, convertLockManagementBuffer, convertSerialSCSIPhysicalDriveErrorLog,
    convertParallelSCSIPhysicalDriveErrorLog, convertIdentifyController, convertLogicalDriveStatus,
    convertIdentifyLogicalDrive, convertLogicalDriveConfig, convertMNPStatistics, convertSetMNPStatistics,
    convertIdentifyPhysicalDrive, convertNothing};

// The field lists as a big-endian host would swap them; on this host the converters leave the
// payload alone, so the swap is run directly.
const PayloadConverters::FieldList* const FIELD_LISTS[] = {
    &PayloadConverters::SERVER_NAME_FIELDS, &PayloadConverters::SURFACE_DELAY_FIELDS,
    &PayloadConverters::MNP_DELAY_FIELDS, &PayloadConverters::SURFACE_STATUS_FIELDS,
    &PayloadConverters::MNP_STATUS_FIELDS, &PayloadConverters::MNP_PARAMETER_CONTROL_FIELDS,
    &PayloadConverters::SENSE_BUS_PARAMETERS_FIELDS, &PayloadConverters::FLUSH_DISABLE_CACHE_FIELDS,
    &PayloadConverters::FAIL_PHYSICAL_DRIVE_OPERATION_FIELDS,
    &PayloadConverters::REDUNDANT_CONTROLLER_PARAMETERS_FIELDS,
    &PayloadConverters::SENSE_EXPANSION_ABILITY_FIELDS, &PayloadConverters::CONTROLLER_PARAMETERS_FIELDS,
    &PayloadConverters::CACHE_CONFIG_STATUS_FIELDS, &PayloadConverters::PASS_THROUGH_SPECIAL_INQUIRY_FIELDS,
    &PayloadConverters::MAINTENANCE_OPERATION_FIELDS, &PayloadConverters::LOCK_MANAGEMENT_BUFFER_FIELDS,
    &PayloadConverters::SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS,
    &PayloadConverters::PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS,
    &PayloadConverters::IDENTIFY_CONTROLLER_FIELDS, &PayloadConverters::LOGICAL_DRIVE_STATUS_FIELDS,
    &PayloadConverters::IDENTIFY_LOGICAL_DRIVE_FIELDS, &PayloadConverters::LOGICAL_DRIVE_CONFIG_FIELDS,
    &PayloadConverters::MNP_STATISTICS_FIELDS, &PayloadConverters::PHYSICAL_DRIVE_STATUS_FIELDS};

const StructureDictionary& dictionary()
{
    static const bool filled = [] {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        return true;
    }();
    (void)filled;
    return structureDictionary();
}

// The reply as a payload: exactly as long as the reply for the converters, which must stay
// within the size they are given.
void convert(const std::string& reply, std::uint32_t claimedSize, bool toController)
{
    std::vector<std::uint8_t> payload(reply.begin(), reply.end());
    const std::uint32_t size = std::min<std::uint32_t>(claimedSize, static_cast<std::uint32_t>(payload.size()));
    for (const Converter converter : CONVERTERS) {
        converter(payload.data(), size, toController);
    }
    for (const PayloadConverters::FieldList* fields : FIELD_LISTS) {
        PayloadConverters::byteSwapFields(payload.data(), size, *fields);
    }
}

void convertSample(const std::string& reply, bool headerOffsets, std::uint32_t logicalDrives,
                   std::uint32_t physicalDrives)
{
    std::vector<std::uint8_t> payload(reply.begin(), reply.end());
    convertPMSData(payload.data(), static_cast<std::uint32_t>(payload.size()), headerOffsets, logicalDrives,
                   physicalDrives);
}

// The view over the reply, padded with zeros to the structure's size as the command's buffer is.
void view(const StructureInstance& structure, const std::string& reply, std::uint32_t memberChoice,
          const std::string& text)
{
    std::vector<unsigned char> buffer(std::max<std::size_t>(structure.size, reply.size()));
    std::copy(reply.begin(), reply.end(), buffer.begin());
    const std::string name(structure.name, strnlen(structure.name, STRUCTURE_NAME_LENGTH));
    StructureView structureView(name.c_str(), buffer.data());
    Fuzz::require(structureView.getStructureSize() <= buffer.size());
    const Common::list<const char*> members = structureView.getMembers();
    std::uint32_t position = 0;
    for (const char* member : members) {
        Common::string typeName;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
        bool isStructure = false;
        structureView.getMemberInfo(member, typeName, size, offset, isStructure);
        Fuzz::require(offset + std::uint64_t{size} <= buffer.size());
        structureView.getMemberValueString(member);
        if (position++ == memberChoice % std::max<std::size_t>(members.size(), 1)) {
            structureView.setMemberValueString(member, Common::string(text.c_str()));
            structureView.getMemberValueString(member);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StructureDictionary& structures = dictionary();
    Fuzz::FuzzInput input(data, size);
    const std::uint32_t structureChoice = input.take<std::uint16_t>();
    const std::uint32_t memberChoice = input.take<std::uint16_t>();
    const std::uint32_t claimedSize = input.take<std::uint32_t>();
    const bool toController = input.takeFlag();
    const std::uint32_t logicalDrives = input.take<std::uint8_t>();
    const std::uint32_t physicalDrives = input.take<std::uint16_t>();
    const std::string text = input.takeShortText();
    const std::string reply = input.takeRest();

    convert(reply, claimedSize, toController);
    convertSample(reply, toController, logicalDrives, physicalDrives);
    view(structures.structure(structureChoice % structures.structureCount()), reply, memberChoice, text);
    return 0;
}
