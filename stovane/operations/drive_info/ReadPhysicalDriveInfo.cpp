/*
 * Sends one identify command to a physical drive and spreads the reply over the drive's
 * attributes. A Context, built once per visit, tells which controller features exist, and several
 * publishers run only when their feature is there. Interface, security, wear, location and
 * statistics are handled for a refused identify that still brought a record as well as for a
 * successful one. After that the paths part: a refused drive gets only its failed status, while
 * the others get the status chain and then capacity and identity. The block count must be settled
 * before both of these, since both take it.
 */
#include "operations/drive_info/ReadPhysicalDriveInfo.h"

#include <algorithm>
#include <cstddef>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/HardwareSettings.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ControllerParameterAttributes.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/drive_info/ControllerFeature.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// All ones in the 32-bit block count, meaning that the real count is in the 64-bit field.
constexpr std::uint32_t COUNT_IN_BIG_FIELD = 0xFFFFFFFF;
// Keeps the shift count below 32, so a wild byte in the reply cannot shift a 64-bit value by its
// full width or more, which C++ leaves undefined.
constexpr unsigned EXPONENT_BITS = 32;
constexpr int WWID_BYTES = 8;
// Reported speeds of 0 and 1 are not published, as neither is a real rotation rate.
constexpr std::uint32_t MIN_ROTATIONAL_SPEED = 2;
constexpr std::uint64_t SPEED_STEP = 100;
constexpr std::uint8_t PARALLEL_SCSI = 0;
constexpr std::uint8_t SATA = 1;
constexpr std::uint8_t SAS = 2;
// The two NCQ masks apply to bEvenMoreDeviceFlags.
constexpr std::uint8_t NCQ_CAPABLE = 0x40;
constexpr std::uint8_t NCQ_ENABLED = 0x80;
// This mask and the next apply to the 16-bit wExtraDeviceFlags.
constexpr std::uint16_t UNSUPPORTED_CONFIG_MEMBER = 0x0040;
constexpr std::uint16_t RPI_CAPABLE = 0x4000;
// Checked for the current temperature only; the threshold and the maximum treat just 0 as absent.
constexpr std::uint8_t NO_TEMPERATURE = 0xFF;

// One parallel SCSI transfer setting: the six-bit key gathered from the flag bytes and the two
// texts published for it.
struct TransferRow {
    std::uint8_t key;
    const char* rate;
    const char* mode;
};

// The lowest key bit separates narrow from wide, and each wide row has twice the rate of the
// narrow row before it. The keys have gaps; a key without a row publishes neither rate nor mode.
// Keys must stay unique, because the lookup does not stop at the first match.
constexpr TransferRow TRANSFER_ROWS[] = {
    {0x00, Names::ATTR_VALUE_TRANSFER_RATE_5_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ASYNC_NARROW},
    {0x01, Names::ATTR_VALUE_TRANSFER_RATE_10_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ASYNC_WIDE},
    {0x02, Names::ATTR_VALUE_TRANSFER_RATE_10_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_SYNC_NARROW},
    {0x03, Names::ATTR_VALUE_TRANSFER_RATE_20_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_SYNC_WIDE},
    {0x06, Names::ATTR_VALUE_TRANSFER_RATE_20_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_NARROW},
    {0x07, Names::ATTR_VALUE_TRANSFER_RATE_40_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_WIDE},
    {0x0E, Names::ATTR_VALUE_TRANSFER_RATE_40_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_2_NARROW},
    {0x0F, Names::ATTR_VALUE_TRANSFER_RATE_80_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_2_WIDE},
    {0x1E, Names::ATTR_VALUE_TRANSFER_RATE_80_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_3_NARROW},
    {0x1F, Names::ATTR_VALUE_TRANSFER_RATE_160_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_3_WIDE},
    {0x3E, Names::ATTR_VALUE_TRANSFER_RATE_160_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_320_NARROW},
    {0x3F, Names::ATTR_VALUE_TRANSFER_RATE_320_MB_PER_SEC, Names::ATTR_VALUE_TRANSFER_MODE_ULTRA_320_WIDE},
};

// Which flag bit gives which bit of the transfer key.
struct TransferKeyBit {
    std::size_t offset;
    std::uint8_t mask;
};

// The position in this array is the bit number in the key, so reordering the entries would change
// every key that TRANSFER_ROWS is matched against.
constexpr TransferKeyBit TRANSFER_KEY_BITS[] = {
    {offsetof(PHYSICAL_DRIVE_STATUS, bDeviceFlags), 0x04},        {offsetof(PHYSICAL_DRIVE_STATUS, bDeviceFlags), 0x08},
    {offsetof(PHYSICAL_DRIVE_STATUS, bDeviceFlags), 0x40},        {offsetof(PHYSICAL_DRIVE_STATUS, bDeviceFlags), 0x80},
    {offsetof(PHYSICAL_DRIVE_STATUS, bYetMoreDeviceFlags), 0x01}, {offsetof(PHYSICAL_DRIVE_STATUS, bYetMoreDeviceFlags), 0x08},
};

// The place of a fixed-width text in the reply; the width keeps a read from running into the next
// field.
struct TextField {
    std::size_t offset;
    std::size_t width;
};

constexpr TextField MODEL{offsetof(PHYSICAL_DRIVE_STATUS, sDriveModel), sizeof(PHYSICAL_DRIVE_STATUS::sDriveModel)};
constexpr TextField SERIAL_NUMBER{offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber), sizeof(PHYSICAL_DRIVE_STATUS::sDriveSerialNumber)};
constexpr TextField FIRMWARE_REVISION{offsetof(PHYSICAL_DRIVE_STATUS, sDriveFirmwareRevision),
                                      sizeof(PHYSICAL_DRIVE_STATUS::sDriveFirmwareRevision)};

Common::string textOf(const ReplyFields& identify, const TextField& field)
{
    return identify.text(field.offset, field.width);
}

// A record of zeros only, which no drive's identity is: what a refusal that moved no data leaves.
bool isEmptyRecord(const PHYSICAL_DRIVE_STATUS& reply)
{
    // Every byte of the structure is checked, so a single nonzero byte is enough to count as a
    // record.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&reply);
    return std::all_of(bytes, bytes + sizeof reply, [](std::uint8_t byte) { return byte == 0; });
}

// Leaves out readings that carry no value instead of publishing 0. Since visit has removed the
// three attributes, a reading left out here is absent from the drive.
void publishTemperatures(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    const std::uint8_t current = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bCurrentTemperature));
    if (current != 0 && current != NO_TEMPERATURE)
        Publish::value(drive, Names::ATTR_NAME_CURRENT_TEMPERATURE, Core::AttributeValue(current));
    for (const auto& [name, offset] : {std::pair{Names::ATTR_NAME_TEMPERATURE_THRESHOLD, offsetof(PHYSICAL_DRIVE_STATUS, bTemperatureThreshold)},
                                       std::pair{Names::ATTR_NAME_MAXIMUM_TEMPERATURE, offsetof(PHYSICAL_DRIVE_STATUS, bMaximumTemperature)}}) {
        if (const std::uint8_t degrees = identify.byte(offset); degrees != 0)
            Publish::value(drive, name, Core::AttributeValue(degrees));
    }
}

void publishInterfaceProperties(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    const std::uint8_t type = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bDeviceType));
    const std::uint64_t rpm = identify.dword(offsetof(PHYSICAL_DRIVE_STATUS, dwRPM));
    // Rounds to the nearest 100: a reported 7180 becomes 7230 / 100 = 72, then 7200. The speed is
    // held in 64 bits, so adding the half step cannot overflow. Device types above SAS get no
    // speed.
    if (rpm >= MIN_ROTATIONAL_SPEED && type <= SAS)
        Publish::decimal(drive, Names::ATTR_NAME_ROTATIONAL_SPEED, (rpm + SPEED_STEP / 2) / SPEED_STEP * SPEED_STEP);
    if (type == PARALLEL_SCSI)
        ReadPhysicalDriveInfo::publishTransferRateAndMode(drive, identify);
    // Only SATA drives get the NCQ flags; the enabled flag is published just for a capable drive,
    // so its absence differs from being switched off.
    if (type != SATA)
        return;
    const std::uint8_t flags = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bEvenMoreDeviceFlags));
    Publish::flag(drive, Names::FLAG_NCQ_CAPABLE, (flags & NCQ_CAPABLE) != 0);
    if ((flags & NCQ_CAPABLE) != 0)
        Publish::flag(drive, Names::FLAG_NCQ_ENABLED, (flags & NCQ_ENABLED) != 0);
}

} // namespace

// Looks up the owner from the drive's parent and derives the rest from it. Without an owner the
// context keeps its defaults, and has() then answers false for every feature, so the publishers
// that depend on a feature are skipped.
ReadPhysicalDriveInfo::Context ReadPhysicalDriveInfo::Context::of(const Schema::PhysicalDrive& drive)
{
    Context context;
    context.owner = Schema::findOwningController(drive.GetParent());
    if (!context.owner)
        return context;
    // The owner may itself be a storage system or a host bus adapter, so the array controller that
    // answers feature questions is looked up separately.
    context.arrayController = findArrayControllerOf(context.owner);
    context.sasController = Schema::hasSASControllerFeatures(context.owner);
    context.storageSystem = context.owner->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                             Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    return context;
}

bool ReadPhysicalDriveInfo::Context::has(const Interface::FlagNames& feature) const
{
    return arrayController && hasControllerFeature(*arrayController, feature);
}

ReadPhysicalDriveInfo::ReadPhysicalDriveInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadPhysicalDriveInfo::pNameImpl() const
{
    return Names::OPERATION_READ_PHYSICAL_DRIVE_INFO;
}

Core::OperationReturn ReadPhysicalDriveInfo::visit(Schema::PhysicalDrive& drive)
{
    // Some of these are published again only under conditions, such as a nonzero temperature, so
    // without this step a value from an earlier visit would linger.
    Publish::unpublish(drive, {Names::ATTR_NAME_ERASE_STATUS, Names::ATTR_NAME_ERASE_PATTERN, Names::ATTR_NAME_ERASE_PERCENT_COMPLETE,
                               Controller::ATTR_NAME_ZOQ_SUPPORT, Names::ATTR_NAME_CURRENT_TEMPERATURE, Names::ATTR_NAME_TEMPERATURE_THRESHOLD,
                               Names::ATTR_NAME_MAXIMUM_TEMPERATURE});
    clearUnreadInformation(drive);
    const Context context = Context::of(drive);
    // The zero fill matters: isEmptyRecord recognizes a refusal that moved no data only because
    // the buffer started out as zeros.
    PHYSICAL_DRIVE_STATUS reply{};
    Core::OperationReturn identified;
    // A reply cut short, a send that never reached the controller, or a refusal that moved no
    // data says nothing about the drive: its read failed, and the drive keeps what it showed
    // before rather than a status or a location made of zeros. Only the controller's own
    // refusal with the drive's record marks the drive failed.
    if (!Schema::PhysicalDrive::sendIdentifyPhysicalDrive(identified, context.owner, &static_cast<TOLKDevice&>(drive),
                                                          drive.getDeviceNumber(), reply) ||
        (!identified.IsSuccess() && isEmptyRecord(reply)))
        return identified;
    // From here the same record is read in two ways, by offset through identify and by member
    // through reply.
    const ReplyFields identify(reinterpret_cast<const std::uint8_t*>(&reply), sizeof reply);
    const Common::string interface = Schema::PhysicalDrive::getInterface(reply);
    Publish::text(drive, Names::ATTR_NAME_INTERFACE, interface);
    if (context.has(Controller::FLAG_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT))
        publishAuthentication(drive, identify);
    // Wear is published only for solid-state drives, recognized by the interface text decoded
    // above, and only if the controller has the feature.
    if (context.has(Controller::FLAG_GASGAUGE_SUPPORTED) &&
        (interface == Names::ATTR_VALUE_INTERFACE_SATA_SSD || interface == Names::ATTR_VALUE_INTERFACE_SAS_SSD))
        publishReportedWear(drive, identify);
    if (context.has(Controller::FLAG_ENCRYPTION_ENABLED))
        publishEncryption(drive, identify);
    publishSanitizeSupport(drive, identify);
    publishLocation(drive, context, identify);
    readMNPStatistics(context.owner, drive);
    // A separate result is returned from here on, so a refusal that came with a record shows in
    // the drive's status and not in the outcome of the operation.
    Core::OperationReturn result;
    if (!identified.IsSuccess()) {
        publishFailedStatus(drive, identify);
        return result;
    }
    // A 32-bit count ends at 4294967295, about 2 TiB in 512-byte blocks. A drive of 7814037168
    // blocks does not fit, so its count is taken from the 64-bit field when the short one is all
    // ones. Without the controller feature the 32-bit value is used as it stands.
    std::uint64_t blocks = reply.dwTotalBlocks;
    if (blocks == COUNT_IN_BIG_FIELD && context.has(Controller::FLAG_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED))
        blocks = reply.qwBIGTotalBlockCount;
    publishStatus(drive, identify, blocks);
    publishCapacityAndIdentity(drive, context, identify, blocks);
    return result;
}

void ReadPhysicalDriveInfo::publishCapacityAndIdentity(Schema::PhysicalDrive& drive, const Context& context, const ReplyFields& identify,
                                                       std::uint64_t blocks)
{
    const std::uint16_t blockSize = identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wBlockSize));
    // The byte is a power of two, not a count: with 512-byte logical blocks an exponent of 3 gives
    // 8 * 512 = 4096 as the native size, and 0 leaves 512. The shift is done in 64 bits, so even
    // the largest exponent, 31, times a 16-bit block size fits.
    const unsigned exponent = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bLogicalBlocksPerPhysicalBlock)) % EXPONENT_BITS;
    // Model and revision are kept because each is used twice, for its own attribute and for the
    // firmware check. That check trims copies, so the published texts are not altered by it.
    const Common::string model = textOf(identify, MODEL);
    const Common::string revision = textOf(identify, FIRMWARE_REVISION);
    Publish::decimal(drive, Names::ATTR_NAME_TOTAL_BLOCKS, blocks);
    Publish::decimal(drive, Names::ATTR_NAME_RIS_BLOCKS, identify.dword(offsetof(PHYSICAL_DRIVE_STATUS, dwReservedBlocks)));
    Publish::decimal(drive, Names::ATTR_NAME_BLOCK_SIZE, blockSize);
    Publish::decimal(drive, Names::ATTR_NAME_NATIVE_BLOCK_SIZE, (std::uint64_t{1} << exponent) * blockSize);
    Publish::text(drive, Names::ATTR_NAME_DRIVE_MODEL, model);
    Publish::text(drive, Names::ATTR_NAME_SERIAL_NUMBER, textOf(identify, SERIAL_NUMBER));
    Publish::flag(drive, Names::FLAG_DRIVE_REQUIRES_FW_UPDATE, requiresFirmwareUpdate(model, revision));
    Publish::text(drive, Names::ATTR_NAME_WWID, formatHexBytes(identify.at(offsetof(PHYSICAL_DRIVE_STATUS, bWWID), WWID_BYTES), WWID_BYTES, ""));
    Publish::text(drive, Names::ATTR_NAME_FIRMWARE_REVISION, revision);
    Publish::flag(drive, Names::FLAG_STAMPED, identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bTarselDriveStamped)) != 0);
    Publish::text(drive, Names::ATTR_NAME_LAST_FAILURE_REASON,
                  Schema::PhysicalDrive::decodeLastFailureReason(identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bLastFailureReason))));
    // The PHY count is published only behind a controller with the SAS features.
    if (context.sasController)
        Publish::decimal(drive, Names::ATTR_NAME_PHY_COUNT, identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wPHYCount)));
    publishInterfaceProperties(drive, identify);
    // The flag is true when any redundant path has failed. A drive that reports no redundant path
    // gets no flag from this read, which is not the same as a flag saying that all paths work.
    if (identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bRedundantPathPresentMap)) != 0)
        Publish::flag(drive, Names::FLAG_MULTI_DOMAIN_STATUS, identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bRedundantPathFailureMap)) != 0);
    const std::uint16_t extra = identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wExtraDeviceFlags));
    Publish::flag(drive, Names::FLAG_UNSUPPORTED_CONFIG_MEMBER, (extra & UNSUPPORTED_CONFIG_MEMBER) != 0);
    publishTemperatures(drive, identify);
    // Unlike the flag from the same word above, this one also depends on a controller feature.
    if (context.has(Controller::FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED))
        Publish::flag(drive, Names::FLAG_RPI_CAPABLE, (extra & RPI_CAPABLE) != 0);
}

// Gathers six scattered flag bits into a key and looks it up in TRANSFER_ROWS. With 0xCC in
// bDeviceFlags and neither mask set in bYetMoreDeviceFlags, bits 0 to 3 give key 0x0F, which is 80
// MB per second, Ultra 2 wide. Adding 0x01 in the second byte sets bit 4, and key 0x1F gives 160
// MB per second.
void ReadPhysicalDriveInfo::publishTransferRateAndMode(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    std::uint8_t key = 0;
    for (std::size_t bit = 0; bit < std::size(TRANSFER_KEY_BITS); ++bit) {
        if (identify.bit(TRANSFER_KEY_BITS[bit].offset, TRANSFER_KEY_BITS[bit].mask))
            key = static_cast<std::uint8_t>(key | (1U << bit));
    }
    for (const TransferRow& row : TRANSFER_ROWS) {
        if (row.key != key)
            continue;
        Publish::text(drive, Names::ATTR_NAME_TRANSFER_RATE, row.rate);
        Publish::text(drive, Names::ATTR_NAME_TRANSFER_MODE, row.mode);
    }
}

bool ReadPhysicalDriveInfo::requiresFirmwareUpdate(const Common::string& model, const Common::string& revision)
{
    namespace Hardware = Interface::HardwareSettings;
    // The revisions listed belong to this one model, so any other model is answered before its
    // revision is looked at.
    if (model.trim() != Hardware::FIRMWARE_UPDATE_DRIVE_MODEL)
        return false;
    const Common::string trimmed = revision.trim();
    // Revisions must match a listed one exactly; there is no ordering, so an older or newer
    // revision that is not listed gives false.
    for (const char* affected : Hardware::FIRMWARE_UPDATE_DRIVE_REVISIONS) {
        if (trimmed == affected)
            return true;
    }
    return false;
}

} // namespace Operations
