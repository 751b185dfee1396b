#include <string>

#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

namespace Config = Interface::ConfigMod::ArrayController;

constexpr const char ACTION_PARAMETER[] = "action";
constexpr const char FLUSH_DISABLE[] = "flushdisable";
constexpr const char FLUSH_ENABLE[] = "flushenable";
constexpr const char ACTION_OPTIONS[] = "\nAvailable options are:\n   flushdisable\n   flushenable\n";
constexpr std::int32_t SETCACHE_ERROR_CODE = 1;

} // namespace

// The controllers are handled in the order show lists them; the first of that order is the
// one the controller test looks at.
void runSetCache(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    utils.applyToSortedDevices(utils.m_targetDevices, session.m_physicalView);
    if (utils.m_parameters.empty() || utils.m_parameters.front().first != ACTION_PARAMETER) {
        CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS, "", SETCACHE_ERROR_CODE);
        return;
    }
    const std::string& action = utils.m_parameters.front().second;
    if (action != FLUSH_DISABLE && action != FLUSH_ENABLE) {
        session.m_printer.printLine(ACTION_OPTIONS);
        return;
    }
    utils.modifyOptionParameter(ACTION_PARAMETER, Config::ATTR_NAME_CACHE_FLAG,
                                Config::OPERATION_WRITE_FLUSH_DISABLE_CACHE,
                                Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                Output::CommandRefusals::NOT_A_CONTROLLER);
}

} // namespace Modify
