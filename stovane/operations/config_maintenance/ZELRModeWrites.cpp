#include "operations/config_maintenance/ZELRModeWrites.h"

#include <array>

#include "commands/ModePageCommands.h"
#include "common/List.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/MaintenanceWriteNames.h"
#include "interface/StorageModNames.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Tape = Interface::StorageMod::TapeDrive;
namespace Names = Interface::ConfigMod::TapeDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// The MODE SELECT (6) parameter list: a header without block descriptors, then the drive's
// vendor page 0x3E of two bytes whose first carries the mode in bit 0.
constexpr std::size_t PARAMETER_LIST_LENGTH = 8;
constexpr std::size_t PAGE_CODE_OFFSET = 4;
constexpr std::size_t PAGE_LENGTH_OFFSET = 5;
constexpr std::size_t MODE_OFFSET = 6;
constexpr std::uint8_t MODE_PAGE = 0x3E;
constexpr std::uint8_t PAGE_LENGTH = 0x02;
constexpr std::uint8_t MODE_ON = 0x01;

// Sends the mode page with the mode on or off to the drive; a failure goes into the result.
Core::OperationReturn sendMode(Schema::TapeDrive& tape, bool on, Core::OperationReturn result)
{
    std::array<std::uint8_t, PARAMETER_LIST_LENGTH> parameters{};
    parameters[PAGE_CODE_OFFSET] = MODE_PAGE;
    parameters[PAGE_LENGTH_OFFSET] = PAGE_LENGTH;
    parameters[MODE_OFFSET] = on ? MODE_ON : 0;
    ModeSelect6 select(parameters.data(), static_cast<std::uint8_t>(parameters.size()));
    executeCommand(select, tape, result);
    return result;
}

class WriteDisableZELRModeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device->HasAttribute(Tape::ATTR_NAME_ZELR_MODE)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_NOT_SUPPORTED);
        } else if (device->GetValueFor(Tape::ATTR_NAME_ZELR_MODE) != Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_IS_DISABLED);
        }
        return result;
    }
};

class WriteEnableZELRModeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device->HasAttribute(Tape::ATTR_NAME_ZELR_MODE) ||
            device->GetValueFor(Tape::ATTR_NAME_ZELR_MODE) == Tape::ATTR_VALUE_ZELR_MODE_NOT_SUPPORTED) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_NOT_SUPPORTED);
        } else if (device->GetValueFor(Tape::ATTR_NAME_ZELR_MODE) != Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_DISABLED) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_IS_ENABLED);
        }
        return result;
    }
};

// Every device of the tree that offers the disable operation now, in tree order.
Common::list<Common::shared_ptr<Core::Device>> drivesWithModeOn(Schema::TapeDrive& tape)
{
    Common::list<Common::shared_ptr<Core::Device>> found;
    const Common::shared_ptr<Core::Device> parent = tape.GetParent();
    if (!parent) {
        return found;
    }
    Core::DeviceFinder up(parent);
    up.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    const Common::shared_ptr<Core::Device> root = up.FindFirst(Core::DeviceFinder::DIRECTION_UP);
    if (!root) {
        return found;
    }
    Core::DeviceFinder down(root);
    down.AddOperationCriterion(Common::string(Names::OPERATION_WRITE_DISABLE_ZELR_MODE));
    down.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

}  // namespace

Core::OperationReturn WriteDisableZELRMode::visit(Schema::TapeDrive& tape)
{
    return sendMode(tape, false, Core::OperationReturn());
}

WriteDisableZELRMode::WriteDisableZELRMode()
    : WriteOperation(Names::OPERATION_WRITE_DISABLE_ZELR_MODE, newFilter<WriteDisableZELRModeFilter>)
{
}

Core::OperationReturn WriteEnableZELRMode::visit(Schema::TapeDrive& tape)
{
    const Common::string disable(Names::OPERATION_WRITE_DISABLE_ZELR_MODE);
    Core::OperationReturn result;
    for (const Common::shared_ptr<Core::Device>& drive : drivesWithModeOn(tape)) {
        if (!result.IsSuccess()) {
            break;
        }
        if (drive->HasOperation(disable)) {
            result = drive->PerformOperation(drive->GetOperation(disable));
        }
    }
    if (!result.IsSuccess()) {
        return result;
    }
    return sendMode(tape, true, result);
}

WriteEnableZELRMode::WriteEnableZELRMode()
    : WriteOperation(Names::OPERATION_WRITE_ENABLE_ZELR_MODE, newFilter<WriteEnableZELRModeFilter>)
{
}

}  // namespace Operations
