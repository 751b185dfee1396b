#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/options/OperationArguments.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"

namespace {

namespace Capability = Interface::MAVEMod::Capability;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

constexpr const char QUERY[] = "?";
constexpr const char NO_BATTERY_WRITE_CACHE_EXPECTED[] = "Expecting \"nobatterywritecache=enable|disable|?\"";
constexpr std::int32_t SETTING_ERROR_CODE = 1;

// The operation's list of the controller's logical drives names again, to be added, those
// whose array accelerator is on, so that the write keeps them as they are.
void keepAcceleratedDrives(const Common::shared_ptr<Core::DeviceOperation>& operation,
                           const Common::shared_ptr<Core::Capability>& root)
{
    const char* uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    const auto drives = Options::OperationArguments::findCapability(root, uniqueId);
    if (!drives) {
        return;
    }
    for (auto child = drives->BeginCapability(); child != drives->EndCapability(); ++child) {
        if ((*child)->HasAttribute(uniqueId) &&
            (*child)->HasAttributeAndIs(Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE)) {
            Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_ADD, uniqueId,
                                        (*child)->GetValueFor(uniqueId).c_str());
        }
    }
}

} // namespace

void StorageCLI::setNoBatteryWriteCache(Common::shared_ptr<Core::Device> device, const std::string& value)
{
    device = Facade::DeviceQueries::storageSystemOrSelf(device);
    const std::string operationName = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;
    if (!device->HasOperation(operationName.c_str())) {
        CError::reportUnsupportedOperation(device, operationName);
        return;
    }
    const auto operation = device->GetOperation(operationName.c_str());
    const auto root = operation->GetCapability(device);
    const auto& setting = LogicalDrive::FLAG_NO_BATTERY_WRITE_CACHE;
    if (value == QUERY) {
        m_printer.printLine(CMFacade().getAvailableOptions(Options::OperationArguments::findCapability(root, setting.name),
                                                           setting.name));
        return;
    }
    if (value != "enable" && value != "disable") {
        CError::reportError(NO_BATTERY_WRITE_CACHE_EXPECTED, "", SETTING_ERROR_CODE);
        return;
    }
    keepAcceleratedDrives(operation, root);
    Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, setting.name,
                                value == "enable" ? setting.whenSet : setting.whenClear);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}
