/*
 * Applies two settings writes that concern a whole storage system to the machine description. One
 * takes the box name and host-bus-adapter mode from a controller parameters record, the other
 * takes the submode and preferred paths from a redundant parameters record. Both reach the sibling
 * controllers through the same walk, so that the copies each controller holds stay equal. The
 * second checks its record before it touches the store, then makes its change inside writeThrough
 * and reports whether anything differed.
 */
#include "simulator/devices/controllers/StorageSystemSettingWrites.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/LunOwnership.h"
#include "simulator/machine/ControllerRoleFields.h"
#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

// bNVRAMFlags: the two host-bus-adapter mode bits.
constexpr std::uint8_t HBA_MODE_BITS = 0x0C;
// bSlotControlFlags: the active-active flags are in force.
constexpr std::uint8_t ACTIVE_ACTIVE_FLAGS_IN_FORCE = 0x80;
// wMoreSlotControlFlags: ownership changes are explicit.
constexpr std::uint16_t EXPLICIT_SUBMODE = 0x0001;
constexpr const char ASYMMETRIC_ACTIVE_ACTIVE[] = "asymmetric active-active";

// The reference points into the description passed in, so it lasts only as long as that
// description.
const std::string& chassisOf(const ControllerDescription& controller)
{
    return controller.roles.chassisSerialNumber.empty() ? controller.serialNumber : controller.roles.chassisSerialNumber;
}

std::string nameIn(const CONTROLLER_PARAMETERS& record)
{
    const char* field = record.sHardwareName;
    // A name that fills the whole field has no zero byte, so the search is bounded by the field
    // and the full size is taken then.
    const auto* end = static_cast<const char*>(std::memchr(field, '\0', sizeof record.sHardwareName));
    return std::string(field, end != nullptr ? static_cast<std::size_t>(end - field) : sizeof record.sHardwareName);
}

} // namespace

void forEachOfStorageSystem(Machine& machine, ControllerDescription& controller,
                            const std::function<void(ControllerDescription&)>& change)
{
    // The change runs here first, and the loop compares driver and chassis afterwards, so it must
    // alter neither and must not add or remove controllers.
    change(controller);
    if (controller.driver != "fibre")
        return;
    for (ControllerDescription& other : machine.controllers) {
        if (&other != &controller && other.driver == "fibre" && chassisOf(other) == chassisOf(controller))
            change(other);
    }
}

bool applyBoxNameAndHbaMode(Machine& machine, ControllerDescription& controller, const CONTROLLER_PARAMETERS& record)
{
    const std::string name = nameIn(record);
    const std::uint8_t mode = record.bNVRAMFlags & HBA_MODE_BITS;
    const bool enable = mode == HBA_MODE_BITS;
    // Everything is checked before the first write, so a refusal leaves no half-applied record.
    // Mode bits 0x0C enable, 0x00 disables, and 0x04 or 0x08 alone is refused.
    if (!isBoxNameText(name) || (mode != 0 && !enable) || (enable && !controller.health.has("hbaMode")))
        return false;
    // The mode is set on the addressed controller only, while the name goes to its siblings too.
    controller.roles.hbaModeEnabled = enable;
    forEachOfStorageSystem(machine, controller, [&](ControllerDescription& member) { member.roles.boxName = name; });
    return true;
}

CommandOutcome setRedundantParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.length < sizeof(REDUNDANT_CONTROLLER_PARAMETERS))
        return invalidCommand();
    REDUNDANT_CONTROLLER_PARAMETERS record;
    std::memcpy(&record, command.data, sizeof record);
    const bool inForce = (record.bSlotControlFlags & ACTIVE_ACTIVE_FLAGS_IN_FORCE) != 0;
    const bool explicitSubmode = (record.wMoreSlotControlFlags & EXPLICIT_SUBMODE) != 0;
    const auto change = [&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        if (controller == nullptr || !controller->roles.redundancy.present())
            return Write::refused;
        // A valid request that does not apply here is accepted without a change, unlike the
        // refusal above.
        if (!inForce || controller->roles.redundancy.mode != ASYMMETRIC_ACTIVE_ACTIVE)
            return Write::unchanged;
        // A record whose ownership map lies outside it leaves the paths as they are.
        const std::optional<LunOwnership> ownership = lunOwnershipIn(command, limitsOf(*controller).logicalDrives);
        bool changed = false;
        forEachOfStorageSystem(machine, *controller, [&](ControllerDescription& member) {
            RedundancyDescription& redundancy = member.roles.redundancy;
            if (!redundancy.present())
                return;
            // The call stands left of the || so that it still runs for the second controller once
            // the first has set changed.
            if (ownership)
                changed = applyLunOwnership(member, *ownership) || changed;
            if (redundancy.explicitSubmode == explicitSubmode)
                return;
            redundancy.explicitSubmode = explicitSubmode;
            changed = true;
        });
        return changedIf(changed);
    };
    return writeThrough(store, change, dataTaken(command.length));
}

} // namespace Simulator
