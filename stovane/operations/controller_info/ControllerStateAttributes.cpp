/*
 * Derives status attributes and problem states for a controller in three independent steps. The
 * disabled-configuration status comes from a table of bits in the identify reply, and the
 * redundancy attributes come from a redundancy reply the caller has already read. The access check
 * instead sends its own command down the host paths of the owning storage system. The last two
 * rely on the location and bus type attributes already being on the controller, and both may add a
 * controller state.
 */
#include <cstddef>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/framework/InformationReads.h"
#include "operations/framework/ReplyFields.h"
#include "schema/OwningController.h"
#include "schema/StorageSystem.h"
#include "transport/ConcreteTOLKDevice.h"

// The controller's disabled-configuration status, the redundancy attributes of a remote
// controller and the access-identifier check of the host paths into its storage system.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// One table row: a byte offset into the identify reply, the bits to test in the 16-bit word there,
// and the status text to use. A mask with several bits, such as 0x18, matches when at least one of
// them is set.
struct ReasonBit {
    std::size_t offset;
    std::uint16_t mask;
    const char* reason;
};

// Each group gives a reason when one of its bits is set, the first set bit of the group
// deciding; a later group that applies replaces the reason of an earlier one.
using ReasonGroup = std::initializer_list<ReasonBit>;

constexpr std::size_t SWAPPED = offsetof(IDENTIFY_CONTROLLER, bSwappedCableFlags);
constexpr std::size_t MORE_SWAPPED = offsetof(IDENTIFY_CONTROLLER, bMoreSwappedCableFlags);
constexpr std::size_t YET_MORE_SWAPPED = offsetof(IDENTIFY_CONTROLLER, wYetMoreSwappedCableFlags);

// The order of groups and rows is the order of precedence. A SWAPPED byte of 0x64 first gives the
// unsupported configuration, then group two replaces it with the maximum of volumes, since 0x20
// stands before 0x40. If MORE_SWAPPED also has 0x40, the redundant paths reason replaces that.
const ReasonGroup DISABLED_CONFIG_REASONS[] = {
    {{SWAPPED, 0x04, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG}},
    {{SWAPPED, 0x20, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED},
     {SWAPPED, 0x40, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED},
     {SWAPPED, 0x80, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE}},
    {{MORE_SWAPPED, 0x18, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID}},
    {{MORE_SWAPPED, 0x40, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED}},
    {{YET_MORE_SWAPPED, 0x0004, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_YPK},
     {YET_MORE_SWAPPED, 0x0008, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_YPK_MAX_VOLUMES},
     {YET_MORE_SWAPPED, 0x0010, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_YPK},
     {YET_MORE_SWAPPED, 0x0020, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_YPK_RAID},
     {YET_MORE_SWAPPED, 0x0040, Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_YPK}},
};

// These two bits share the word with the last group of the table but have no row in it; they are
// published as flags of their own.
constexpr std::uint16_t UNSUPPORTED_SAS_DRIVES_BIT = 0x0200;
constexpr std::uint16_t R5_WITHOUT_CACHE_BIT = 0x0400;

// The byte fields' masks lie in the low byte of the word read at their offset.
bool isSet(const ReplyFields& identify, const ReasonBit& bit)
{
    // Reading a word at a byte field also brings in the byte after it. A mask above 0xFF on such a
    // field would therefore test its neighbour.
    return (identify.word(bit.offset) & bit.mask) != 0;
}

const char* disabledConfigReason(const ReplyFields& identify)
{
    // Stands when no row matches, so the result is always a text and not null.
    const char* reason = Names::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK;
    for (const ReasonGroup& group : DISABLED_CONFIG_REASONS) {
        for (const ReasonBit& bit : group) {
            if (isSet(identify, bit)) {
                reason = bit.reason;
                // Leaves only the current group; the outer loop goes on, which lets a later group
                // override this reason.
                break;
            }
        }
    }
    return reason;
}

// Redundancy reply: mode bits of bCurrentControllerMode and bControllerStatus.
constexpr std::uint8_t MODE_ACTIVE_STANDBY = 0x01;
constexpr std::uint8_t MODE_PRIMARY_SECONDARY = 0x02;
constexpr std::uint8_t MODE_ASYMMETRICAL_ACTIVE_ACTIVE = 0x08;
constexpr std::uint8_t MODE_SYMMETRICAL_ACTIVE_ACTIVE = 0x10;
// Tested against the supported modes, not the current one. It has the same value as
// PREFERRED_STATUS, but the two belong to different bytes of the reply.
constexpr std::uint8_t DISABLE_OTHER_CONTROLLER_MODE = 0x04;
constexpr std::uint8_t PREFERRED_STATUS = 0x04;
constexpr std::uint8_t IO_SLOT_BIT = 0x01;

const char* redundantState(std::uint8_t mode, bool preferred)
{
    // The active-active modes are tested first, so they win when several mode bits are set. Mode
    // 0x09 gives active even for a controller that is not preferred, while 0x01 alone would give
    // standby.
    if ((mode & (MODE_ASYMMETRICAL_ACTIVE_ACTIVE | MODE_SYMMETRICAL_ACTIVE_ACTIVE)) != 0)
        return Names::ATTR_VALUE_REDUNDANT_STATE_ACTIVE;
    if ((mode & MODE_ACTIVE_STANDBY) != 0)
        return preferred ? Names::ATTR_VALUE_REDUNDANT_STATE_ACTIVE : Names::ATTR_VALUE_REDUNDANT_STATE_STANDBY;
    if ((mode & MODE_PRIMARY_SECONDARY) != 0)
        return preferred ? Names::ATTR_VALUE_REDUNDANT_STATE_PRIMARY : Names::ATTR_VALUE_REDUNDANT_STATE_SECONDARY;
    // Reached when none of the four mode bits is set, for example with mode 0x04.
    return "";
}

// The path's controller parameters answer, whole, with an empty access identifier; a path
// that does not answer whole is passed over.
bool lacksAccessID(IMHandle handle)
{
    constexpr std::uint16_t FIRST_ADDRESS = 32;
    constexpr std::uint16_t SECOND_ADDRESS = 128;
    ConcreteTOLKDevice path(handle, 0, FIRST_ADDRESS, SECOND_ADDRESS);
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    // The order of the tests matters: the buffer is looked at only after the command has succeeded
    // and its reply has no fault. Otherwise a path that gave no answer could pass for one with an
    // empty identifier. Only the first byte is compared, so a zero there counts as empty.
    return parameters.execute(&path) && !replyFault(parameters) &&
           ReplyFields(parameters.buffer()).byte(offsetof(CONTROLLER_PARAMETERS, sAccessID)) == 0;
}

} // namespace

void ReadArrayControllerInfo::publishDisabledConfigStatus(Schema::ArrayController& controller, const CommandBuffer& identify)
{
    const ReplyFields fields(identify);
    const std::uint16_t yetMore = fields.word(YET_MORE_SWAPPED);
    Publish::flag(controller, Names::FLAG_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES, (yetMore & UNSUPPORTED_SAS_DRIVES_BIT) != 0);
    // Published only when true, unlike the SAS drive flag above. A word of 0x0600 sets both flags
    // and still leaves the status text at OK if no row of the table matches.
    if ((yetMore & R5_WITHOUT_CACHE_BIT) != 0)
        Publish::flag(controller, Names::FLAG_CONTROLLER_HAS_R5_WITHOUT_CACHE, true);
    Publish::text(controller, Names::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, disabledConfigReason(fields));
}

void ReadArrayControllerInfo::publishRedundancyAttributes(Schema::ArrayController& controller, const CommandBuffer& redundant)
{
    if (!controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_REMOTE))
        return;
    // These three depend on the mode and the failure reason, and the early returns below leave
    // some of them unset, so values of an earlier read must go first. The slot and the support
    // flag are published on every pass and need no clearing.
    Publish::unpublish(controller, {Names::ATTR_NAME_REDUNDANT_STATE, Names::ATTR_NAME_REDUNDANCY_STATE,
                                    Names::ATTR_NAME_REDUNDANCY_STATUS});
    const ReplyFields fields(redundant);
    // The mask leaves only the lowest bit, so the slot is published as 0 or 1.
    Publish::decimal(controller, Names::ATTR_NAME_IO_SLOT,
                     fields.byte(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags)) & IO_SLOT_BIT);
    Publish::flag(controller, Names::FLAG_SUPPORTS_DISABLE_OTHER_CONTROLLER,
                  fields.bit(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSupportedControllerModes), DISABLE_OTHER_CONTROLLER_MODE));
    const std::uint8_t mode = fields.byte(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bCurrentControllerMode));
    // A zero mode leaves the controller with no redundancy attributes at all, which differs from a
    // redundancy status of false.
    if (mode == 0)
        return;
    const bool preferred = fields.bit(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bControllerStatus), PREFERRED_STATUS);
    Publish::text(controller, Names::ATTR_NAME_REDUNDANT_STATE, redundantState(mode, preferred));
    const std::uint8_t failure = fields.byte(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bRedundantFailureReason));
    if (failure == 0) {
        Publish::flag(controller, Names::FLAG_REDUNDANCY_STATUS, true);
        return;
    }
    // A nonzero failure reason shows in three places that belong together: the controller state,
    // the decoded text and the false status.
    controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_REDUNDANCY_PROBLEM);
    Publish::text(controller, Names::ATTR_NAME_REDUNDANCY_STATE, Schema::ArrayController::decodeRedundancyState(failure));
    Publish::flag(controller, Names::FLAG_REDUNDANCY_STATUS, false);
}

bool ReadArrayControllerInfo::checkHostAccessIDs(Schema::ArrayController& controller)
{
    // True means that no missing identifier was found, which includes the controllers this check
    // does not apply to.
    if (controller.isSASController() != 0 ||
        !controller.HasAttributeAndIs(Names::ATTR_NAME_BUS_TYPE, Names::ATTR_VALUE_BUS_TYPE_SCSI))
        return true;
    const Common::shared_ptr<Core::Device> parent = controller.GetParent();
    // A missing parent gives a null pointer, and dynamic_cast turns null or an owner of another
    // type into null, so both cases end in the return below.
    auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(parent ? Schema::findOwningController(parent).get() : nullptr);
    if (storageSystem == nullptr)
        return true;
    for (const Schema::StorageSystem::ControllerInfo& path : storageSystem->getControllerList()) {
        if (lacksAccessID(path.handle)) {
            // The first path found lacking settles the result, so the state is added at most once
            // per call and the remaining paths are not queried.
            controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID);
            return false;
        }
    }
    return true;
}

} // namespace Operations
