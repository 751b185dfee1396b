#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"

namespace {

constexpr const char* TYPE = "type";
constexpr const char* LOGICAL_DRIVE = "logicaldrive";
constexpr const char* CACHING_LOGICAL_DRIVE = "ldcache";
constexpr const char* EXPECTING_TYPE = "Expecting \"type=logicaldrive\" | \"type=ldcache\"";
constexpr std::int32_t CREATE_ERROR_CODE = 1;

} // namespace

void StorageCLI::create()
{
    CLI_HELPERS::ParameterList& parameters = m_utils->m_parameters;
    const bool typeFirst = !parameters.empty() && parameters.front().first == TYPE;
    const std::string type = typeFirst ? parameters.front().second : std::string();
    if (type == LOGICAL_DRIVE) {
        parameters.erase(parameters.begin());
        m_utils->validateCreateParameters();
        return;
    }
    if (type == CACHING_LOGICAL_DRIVE) {
        parameters.erase(parameters.begin());
        if (!m_utils->createCachingLogicalDrive()) {
            rescan();
        }
        return;
    }
    CError::reportError(EXPECTING_TYPE, "", CREATE_ERROR_CODE);
}
