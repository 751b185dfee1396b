#include <cstdint>
#include <string>

#include "cli/DeviceQueries.h"
#include "cli/ErrorReporter.h"
#include "cli/OperationArguments.h"
#include "cli/StorageUTILS.h"
#include "cli/SurfaceScanTexts.h"
#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

constexpr const char QUERY[] = "?";
constexpr const char ZERO[] = "0";
// The controller takes the delay in tenths of a second.
constexpr std::uint32_t TENTHS_PER_SECOND = 10;
constexpr std::int32_t SETTING_ERROR_CODE = 1;

const std::string OPERATION = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;

} // namespace

void StorageUTILS::modifySurfaceScanDelay(Common::shared_ptr<Core::Device> device, const std::string& delay,
                                          bool unscaled)
{
    device = DeviceQueries::storageSystemOrSelf(device);
    if (!device->HasOperation(OPERATION.c_str())) {
        CError::reportUnsupportedOperation(device, OPERATION);
        return;
    }
    if (delay == QUERY) {
        m_printer.printLine(SurfaceScanTexts::DELAY_OPTIONS);
        return;
    }
    std::uint32_t seconds = Common::toNumber<std::uint32_t>(Common::string(delay.c_str()));
    if (delay != ZERO && seconds == 0) {
        CError::reportError(SurfaceScanTexts::DELAY_EXPECTED, "", SETTING_ERROR_CODE);
        return;
    }
    if (seconds > SurfaceScanTexts::DELAY_MAXIMUM) {
        m_printer.printLine(SurfaceScanTexts::DELAY_EXPECTED_LINE);
        return;
    }
    const auto operation = device->GetOperation(OPERATION.c_str());
    if (m_syntaxError) {
        return;
    }
    const std::uint32_t sent = unscaled ? seconds : seconds * TENTHS_PER_SECOND;
    OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET,
                                Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, std::to_string(sent));
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}

// A controller without the operation is reported by the delay that always follows the mode.
void StorageUTILS::modifySurfaceScanMode(Common::shared_ptr<Core::Device> device, bool aggressive)
{
    device = DeviceQueries::storageSystemOrSelf(device);
    if (!device->HasOperation(OPERATION.c_str())) {
        return;
    }
    const auto operation = device->GetOperation(OPERATION.c_str());
    if (m_syntaxError) {
        return;
    }
    const auto& mode = Controller::FLAG_SURFACE_ANALYSIS_MODE_AGGRESSIVE;
    OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, mode.name,
                                aggressive ? mode.whenSet : mode.whenClear);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}
