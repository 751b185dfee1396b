#include "operations/control/WriteFailPhysicalDrive.h"

#include <cstdint>
#include <cstring>

#include "commands/DriveStateCommands.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "core/FilterReturn.h"
#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

namespace Result = Interface::MAVEMod::OperationReturn;

// Controllers without the SAS features number their drives from 128 in this payload.
constexpr std::uint16_t LEGACY_DRIVE_NUMBER_BASE = 128;

// How the controller names the drive in the payload: by its device number on a controller
// with the SAS features, else by the device number plus 128, kept to 16 bits.
std::uint16_t controllerDriveNumber(const Schema::PhysicalDrive& drive, const Common::shared_ptr<Core::Device>& controller)
{
    FilterSASControllerFeatures sas;
    if (sas.Apply(controller).m_available) {
        return drive.getDeviceNumber();
    }
    return static_cast<std::uint16_t>(drive.getDeviceNumber() + LEGACY_DRIVE_NUMBER_BASE);
}

class WriteFailPhysicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsVirtualStateCacheEmpty unsaved;
        applySharedFilter(unsaved, device, result);
        return result;
    }
};

}  // namespace

WriteFailPhysicalDrive::WriteFailPhysicalDrive()
    : WriteOperation(Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE, newFilter<WriteFailPhysicalDriveFilter>)
{
}

Core::OperationReturn WriteFailPhysicalDrive::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    const Common::shared_ptr<Core::Device> controller = findOwningController(drive.GetParent());
    FAIL_PHYSICAL_DRIVE_OPERATION payload{};
    payload.wPhysicalDrive = controllerDriveNumber(drive, controller);
    FailPhysicalDrive command;
    std::memcpy(command.data(), &payload, sizeof payload);
    executeCommand(command, drive, result);
    return result;
}

} // namespace Operations
