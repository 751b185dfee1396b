#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/target/OperationFilterTable.h"
#include "cli/target/ShellServices.h"
#include "core/OperationRegistration.h"
#include "tests/stovane/core/TestDevices.h"

// Operation modules for the device-library start-up tests. Every pair of the shell's two
// tables is registered by one of them (the "configuration" module takes every write
// operation), plus one pair that no table names; the start-up's hooks are pointed at them.
namespace FakeModules {

inline constexpr const char* UNLISTED_TYPE = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
inline constexpr const char* UNLISTED_OPERATION = "OPERATION_READ_NOT_OFFERED_BY_THE_SHELL";

inline std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}

// The operation list of each device type, as the registries hold them.
inline std::map<std::string, DeviceOperationList>& registries()
{
    static std::map<std::string, DeviceOperationList> lists;
    return lists;
}

class NamedCreator : public DeviceOperationCreatorBase {
public:
    explicit NamedCreator(std::string name) : m_name(std::move(name)) {}
    Common::shared_ptr<Core::DeviceOperation> create() override
    {
        return Common::shared_ptr<Core::DeviceOperation>(new CoreTest::ScriptedOperation(Common::string(m_name)));
    }

private:
    std::string m_name;
};

inline bool isWriteOperation(const std::string& operation)
{
    return operation.rfind("OPERATION_WRITE_", 0) == 0;
}

inline void registerPair(const std::string& type, const std::string& operation)
{
    RegisterDeviceOperationRegistry(Common::string(type), &registries()[type]);
    RegisterDeviceOperationCreator(Common::string(type), new NamedCreator(operation));
}

template <typename Table>
void registerPairs(const Table& table, bool writes)
{
    for (const Target::OperationPair& pair : table) {
        if (isWriteOperation(pair.operation) == writes) {
            registerPair(pair.deviceType, pair.operation);
        }
    }
}

inline void storageModule()
{
    calls().push_back("storage");
    registerPairs(Target::SHELL_OPERATION_PAIRS, false);
    registerPairs(Target::EMBEDDED_OPERATION_PAIRS, false);
    registerPair(UNLISTED_TYPE, UNLISTED_OPERATION);
}
inline void presentationModule() { calls().push_back("presentation"); }
inline void cacheModule() { calls().push_back("cache"); }
inline void configModule()
{
    calls().push_back("config");
    registerPairs(Target::SHELL_OPERATION_PAIRS, true);
    registerPairs(Target::EMBEDDED_OPERATION_PAIRS, true);
}
inline void diagnosticModule() { calls().push_back("diagnostic"); }

inline void install()
{
    ShellServices::Services& services = ShellServices::services();
    services.registerStorageModOperations = storageModule;
    services.registerPresentationModOperations = presentationModule;
    services.registerCacheModOperations = cacheModule;
    services.registerConfigModOperations = configModule;
    services.registerDiagnosticModOperations = diagnosticModule;
}

// The names in the type's operation list, in list order.
inline std::vector<std::string> enabled(const std::string& type)
{
    std::vector<std::string> names;
    for (const Common::shared_ptr<Core::DeviceOperation>& operation : registries()[type]) {
        names.emplace_back(operation->GetName().view());
    }
    return names;
}

// The table's operations for the type, in table order, optionally without the writes.
template <typename Table>
std::vector<std::string> tableOperations(const Table& table, const std::string& type, bool withWrites = true)
{
    std::vector<std::string> names;
    for (const Target::OperationPair& pair : table) {
        if (pair.deviceType == type && (withWrites || !isWriteOperation(pair.operation))) {
            names.emplace_back(pair.operation);
        }
    }
    return names;
}

// The names without the embedded table's operations for the type, which a test of the same
// process may have enabled already.
inline std::vector<std::string> withoutEmbedded(std::vector<std::string> names, const std::string& type)
{
    for (const std::string& embedded : tableOperations(Target::EMBEDDED_OPERATION_PAIRS, type)) {
        names.erase(std::remove(names.begin(), names.end(), embedded), names.end());
    }
    return names;
}

inline std::vector<std::string> shellTypes()
{
    std::vector<std::string> types;
    for (const Target::OperationPair& pair : Target::SHELL_OPERATION_PAIRS) {
        if (types.empty() || types.back() != pair.deviceType) {
            types.emplace_back(pair.deviceType);
        }
    }
    return types;
}

} // namespace FakeModules
