/*
 * Models a drive behind an array controller and reads what the controller knows about it. The
 * constructor publishes the identity attributes, from which the unique ID is later built. The
 * static sendIdentifyPhysicalDrive fetches the drive's record, and the decoders turn its raw codes
 * into attribute values. They keep no state, so they can be used before a drive object exists.
 */
#include "schema/PhysicalDrive.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "commands/ControllerCommand.h"
#include "commands/ReplyConsistency.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"

// The initializer makes this a definition; without the braces an explicit specialization of a
// static member is only a declaration.
template <>
DeviceOperationList DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using IdentifyCommand = SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true>;

constexpr const char* UNIQUE_ID_TAG = ",PD:";
// A controller without the SAS features numbers its drives from 128.
constexpr std::uint16_t LEGACY_INDEX_BASE = 128;
// dwRPM of a drive that does not rotate.
constexpr std::uint32_t SOLID_STATE_RPM = 1;
// Bit of wExtraDeviceFlags that marks a solid-state drive.
constexpr std::uint16_t SOLID_STATE_FLAG = 0x20;
// Lies far outside the interface table, so decodeInterface tests for it before the lookup.
constexpr std::uint8_t PHY_NOT_CONNECTED = 255;

// Indexed by the drive type code, so the order must stay that of DRIVE_TYPE_DATA, DRIVE_TYPE_SPARE
// and DRIVE_TYPE_UNASSIGNED.
constexpr std::array DRIVE_TYPES{
    Names::ATTR_VALUE_DRIVE_TYPE_DATA,
    Names::ATTR_VALUE_DRIVE_TYPE_SPARE,
    Names::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
};

// The position is the interface code, from 0 for parallel to 8 for SMP. Inserting an entry in the
// middle would shift the meaning of all later codes.
constexpr std::array INTERFACE_BY_CODE{
    Names::ATTR_VALUE_INTERFACE_PARALLEL,     Names::ATTR_VALUE_INTERFACE_SATA,
    Names::ATTR_VALUE_INTERFACE_SAS,          Names::ATTR_VALUE_INTERFACE_SATA_LOGICAL,
    Names::ATTR_VALUE_INTERFACE_SAS_LOGICAL,  Names::ATTR_VALUE_INTERFACE_EXPANDER,
    Names::ATTR_VALUE_INTERFACE_SEP,          Names::ATTR_VALUE_INTERFACE_CONTROLLER,
    Names::ATTR_VALUE_INTERFACE_SMP,
};

// Failure reasons by code; null for the codes the controller does not define.
constexpr std::array<const char*, 132> FAILURE_REASON_BY_CODE = [] {
    // The braces set every entry to null, and codes that no block below fills stay that way: 44 to
    // 47, 57 to 63 and 67 to 127.
    std::array<const char*, 132> table{};
    // Covers codes 0 to 43 without a gap; the position in the list is the code, so order matters
    // here and in the blocks below.
    constexpr std::array first{
        Names::ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REPLACEMENT_TOO_SMALL,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_FAIL_DRIVE_COMMAND,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED_IN_FINISH_REMAP,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_AUTOSENSE_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_1,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_2,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY_BAD_SENSE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HARDWARE_ERROR,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_PROTECTED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_SPIN_UP_FAILURE_IN_RECOVER,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_REBUILD_WRITE_ERROR,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REPLACEMENT_TOO_SMALL,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_BUS_RESET_RECOVERY_ABORTED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REQUEST_SENSE_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_START_UNIT_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INQUIRY_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_NON_DISK_DEVICE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_READ_CAPACITY_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_BLOCK_SIZE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REQUEST_SENSE_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_START_UNIT_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_ERROR_AFTER_REMAP,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_RESET_RECOVERY_ABORTED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_DEFERRED_WRITE_ERROR,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_MISSING_IN_SAVE_RIS,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_WRONG_REPLACE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_GDP_VPD_INQUIRY_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_GDP_MODE_SENSE_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_DRIVE_NOT_IN_48BIT_MODE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DRIVE_TYPE_MIX,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DRIVE_TYPE_MIX,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_PROTOCOL_ADAPTER_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_EMPTY,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_OCCUPIED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_INVALID_BAY,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED,
    };
    constexpr std::array from48{
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DOMAIN_VALIDATION_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DOMAIN_VALIDATION_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_INIT_HOT_PLUG_PROBE_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_QUEUE_FULL_ON_ZERO,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_RERAV_ERROR_REPORTED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED,
    };
    constexpr std::array from64{
        Names::ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_KC_VOLUME_FAILED,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT,
    };
    constexpr std::array from128{
        Names::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_TOO_SMALL,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_DRIVE_TYPE_MIX,
        Names::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE,
    };
    // Each block is copied to the offset of its first code. The last one fills 128 to 131 and so
    // ends exactly at the table's size of 132; a longer block needs a larger table.
    std::copy(first.begin(), first.end(), table.begin());
    std::copy(from48.begin(), from48.end(), table.begin() + 48);
    std::copy(from64.begin(), from64.end(), table.begin() + 64);
    std::copy(from128.begin(), from128.end(), table.begin() + 128);
    return table;
}();

void publish(Core::Device& device, const char* name, const Common::string& value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

bool isSolidState(const PHYSICAL_DRIVE_STATUS& reply)
{
    // Either sign is enough: a drive reporting another dwRPM still counts as solid-state when the
    // flag bit is set.
    return reply.dwRPM == SOLID_STATE_RPM || (reply.wExtraDeviceFlags & SOLID_STATE_FLAG) != 0;
}

// The solid-state form of a rotating interface value; other values stay.
Common::string solidStateInterface(const Common::string& value)
{
    // The plain and the logical form share one solid-state value, so that distinction is lost for
    // solid-state drives.
    if (value == Names::ATTR_VALUE_INTERFACE_SATA || value == Names::ATTR_VALUE_INTERFACE_SATA_LOGICAL) {
        return Names::ATTR_VALUE_INTERFACE_SATA_SSD;
    }
    if (value == Names::ATTR_VALUE_INTERFACE_SAS || value == Names::ATTR_VALUE_INTERFACE_SAS_LOGICAL) {
        return Names::ATTR_VALUE_INTERFACE_SAS_SSD;
    }
    return value;
}

}  // namespace

PhysicalDrive::PhysicalDrive(const IMHandle& handle, const std::uint16_t& deviceNumber,
                             const std::uint32_t& driveType)
    : SchemaDevice(TOLKForwardDevice(), ConcreteSCSIDevice(handle)), m_deviceNumber(deviceNumber)
{
    publish(*this, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    publish(*this, Names::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{m_deviceNumber}));
    // A code of 3 or more publishes no drive type at all, so readers must expect the attribute to
    // be absent.
    if (driveType < DRIVE_TYPES.size()) {
        publish(*this, Names::ATTR_NAME_DRIVE_TYPE, DRIVE_TYPES[driveType]);
    }
}

void PhysicalDrive::UpdateFrom(const Common::shared_ptr<Core::Device>&)
{
    ClearAttributes();
    ClearPrivateAttributes();
}

Common::string PhysicalDrive::pUniqueIDImpl() const
{
    // The number comes from the published attribute and not from m_deviceNumber. After UpdateFrom
    // has cleared the attributes, the ID is complete again only once the twin's are published.
    // Drive 5 of an owner with the ID X gives "X,PD:5".
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + GetValueFor(Names::ATTR_NAME_DEVICE_NUMBER);
}

bool PhysicalDrive::sendIdentifyPhysicalDrive(Core::OperationReturn& result,
                                              const Common::shared_ptr<Core::Device>& device, TOLKDevice* via,
                                              const std::uint16_t& deviceNumber, PHYSICAL_DRIVE_STATUS& reply)
{
    // Drive 5 is asked for as 5 on a controller with the SAS features and as 133 on one without.
    // The sum is cut back to 16 bits.
    const std::uint16_t index = hasSASControllerFeatures(device)
                                    ? deviceNumber
                                    : static_cast<std::uint16_t>(deviceNumber + LEGACY_INDEX_BASE);
    IdentifyCommand identify;
    identify.setPhysicalDriveIndex(index);
    result = Core::OperationReturn(ResultNames::ATTR_VALUE_STATUS_SUCCESS);
    if (via != nullptr) {
        Operations::executeWholeRead(identify, *via, result);
    } else {
        // Without a device to send through, nothing is sent and the result is a failure.
        result = Core::OperationReturn(ResultNames::ATTR_VALUE_STATUS_FAILURE);
    }
    // Cleared before the early returns, so a false answer leaves no stale data, and bytes beyond a
    // shorter reply stay zero.
    std::memset(&reply, 0, sizeof reply);
    // The result is left as the send set it, so the caller can still see how the send ended.
    if (Operations::isShortReply(identify) || !identify.reachedDevice()) {
        return false;
    }
    // Only a successful send is judged for consistency. Data that came with a refusal skips this
    // check and is still copied below, with the failed result kept.
    if (result.IsSuccess() && ReplyConsistency::verdictOf(identify) == ReplyConsistency::Verdict::NOT_VALID) {
        result = Core::OperationReturn(ResultNames::ATTR_VALUE_STATUS_FAILURE);
        return false;
    }
    // The smaller of the two sizes limits the copy, so it neither reads past the command's data
    // nor writes past the record.
    std::memcpy(&reply, identify.data(), std::min<std::size_t>(identify.size(), sizeof reply));
    // True means that the controller answered, not that it agreed; callers must look at the result
    // as well.
    return true;
}

Common::string PhysicalDrive::decodeInterface(const std::uint8_t& code)
{
    if (code == PHY_NOT_CONNECTED) {
        return Names::ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED;
    }
    // Codes 9 to 254 have no entry and give UNKNOWN.
    return code < INTERFACE_BY_CODE.size() ? INTERFACE_BY_CODE[code] : Names::ATTR_VALUE_INTERFACE_UNKNOWN;
}

Common::string PhysicalDrive::getInterface(const PHYSICAL_DRIVE_STATUS& reply)
{
    const std::uint8_t code = reply.bDeviceType;
    const Common::string value = decodeInterface(code);
    // Code 2 is SAS, and with a dwRPM of 1 it becomes the SAS solid-state value. Code 0, parallel,
    // stays parallel even for a solid-state drive.
    return isSolidState(reply) ? solidStateInterface(value) : value;
}

Common::string PhysicalDrive::decodeLastFailureReason(const std::uint8_t& code)
{
    // Two kinds of code end as UNKNOWN: those past the table, such as 200, and those inside it
    // with a null entry, such as 45. The null test must stay, since a string cannot be built from
    // a null pointer.
    const char* value = code < FAILURE_REASON_BY_CODE.size() ? FAILURE_REASON_BY_CODE[code] : nullptr;
    return value != nullptr ? value : Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN;
}

}  // namespace Schema
