#include <cstdint>
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/options/OperationArguments.h"
#include "cli/options/StorageUTILS.h"
#include "cli/options/SurfaceScanDelay.h"
#include "cli/output/ErrorReporter.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

// The controller takes the delay in tenths of a second.
constexpr std::uint32_t TENTHS_PER_SECOND = 10;
constexpr std::int32_t SETTING_ERROR_CODE = 1;

const std::string OPERATION = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;

} // namespace

void StorageUTILS::modifySurfaceScanDelay(Common::shared_ptr<Core::Device> device, const std::string& delay,
                                          bool unscaled)
{
    device = Facade::DeviceQueries::storageSystemOrSelf(device);
    if (!device->HasOperation(OPERATION.c_str())) {
        CError::reportUnsupportedOperation(device, OPERATION);
        return;
    }
    std::uint32_t seconds = 0;
    switch (Options::SurfaceScanDelay::read(delay, seconds)) {
    case Options::SurfaceScanDelay::Reading::QUERY:
        m_printer.printLine(Options::SurfaceScanDelay::OPTIONS);
        return;
    case Options::SurfaceScanDelay::Reading::NOT_NUMBER:
    case Options::SurfaceScanDelay::Reading::TOO_LONG:
        CError::reportError(Options::SurfaceScanDelay::EXPECTED, "", SETTING_ERROR_CODE);
        return;
    case Options::SurfaceScanDelay::Reading::SECONDS:
        break;
    }
    const auto operation = device->GetOperation(OPERATION.c_str());
    if (m_syntaxError) {
        return;
    }
    const std::uint32_t sent = unscaled ? seconds : seconds * TENTHS_PER_SECOND;
    Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET,
                                Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, std::to_string(sent));
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}

// A controller without the operation is reported by the delay that always follows the mode.
void StorageUTILS::modifySurfaceScanMode(Common::shared_ptr<Core::Device> device, bool aggressive)
{
    device = Facade::DeviceQueries::storageSystemOrSelf(device);
    if (!device->HasOperation(OPERATION.c_str())) {
        return;
    }
    const auto operation = device->GetOperation(OPERATION.c_str());
    if (m_syntaxError) {
        return;
    }
    const auto& mode = Controller::FLAG_SURFACE_ANALYSIS_MODE_AGGRESSIVE;
    Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, mode.name,
                                aggressive ? mode.whenSet : mode.whenClear);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}
