/*
 * Holds the process's one table of shell services and the checks on it, and forwards calls to its
 * entries. A list pairs the name of each entry with a test for null, from which emptyEntries
 * collects names and checkInstalled reports them. The factory and the facade queries read the
 * table anew on each call, so an entry installed or emptied later takes effect at once, and an
 * empty one yields a null, false or empty result.
 */
#include "cli/target/ShellServices.h"

#include <iterator>

namespace ShellServices {

namespace {

// The entries have different pointer types, so each gets its own test function instead of a shared
// member pointer.
struct NamedEntry {
    const char* name;
    bool (*installed)(const Services& table);
};

// The member's name is turned into text, so the reported name always matches the field. The lambda
// captures nothing and therefore converts to the plain function pointer in NamedEntry.
#define SHELL_SERVICE_ENTRY(member) {#member, [](const Services& table) { return table.member != nullptr; }}

// Every entry of the table, in its order.
const NamedEntry ENTRIES[] = {
    SHELL_SERVICE_ENTRY(makeTarget),
    SHELL_SERVICE_ENTRY(findCommand),
    SHELL_SERVICE_ENTRY(facade),
    SHELL_SERVICE_ENTRY(autoConfigure),
    SHELL_SERVICE_ENTRY(heal),
    SHELL_SERVICE_ENTRY(deleteDevices),
    SHELL_SERVICE_ENTRY(add),
    SHELL_SERVICE_ENTRY(remove),
    SHELL_SERVICE_ENTRY(modify),
    SHELL_SERVICE_ENTRY(setCache),
    SHELL_SERVICE_ENTRY(moveLogicalDrive),
    SHELL_SERVICE_ENTRY(addSpares),
    SHELL_SERVICE_ENTRY(modifyArrayDrives),
    SHELL_SERVICE_ENTRY(validateCreateParameters),
    SHELL_SERVICE_ENTRY(createCachingLogicalDrive),
    SHELL_SERVICE_ENTRY(sortDevices),
    SHELL_SERVICE_ENTRY(prepareShowConfig),
    SHELL_SERVICE_ENTRY(clearSortKeyCache),
    SHELL_SERVICE_ENTRY(makeShowOperation),
    SHELL_SERVICE_ENTRY(makeStatusOperation),
    SHELL_SERVICE_ENTRY(makeReportHelper),
    SHELL_SERVICE_ENTRY(buildHelpTopics),
    SHELL_SERVICE_ENTRY(registerStorageModOperations),
    SHELL_SERVICE_ENTRY(registerPresentationModOperations),
    SHELL_SERVICE_ENTRY(registerCacheModOperations),
    SHELL_SERVICE_ENTRY(registerConfigModOperations),
    SHELL_SERVICE_ENTRY(registerDiagnosticModOperations),
};

#undef SHELL_SERVICE_ENTRY

// Each entry is one pointer, so a new entry missing from the names changes the size.
static_assert(sizeof(Services) == std::size(ENTRIES) * sizeof(void*), "every entry of the table is named");

} // namespace

Services& services()
{
    // Built at the first call, with the defaults from the header, so code that runs during static
    // initialisation can already use it. Callers get a reference and change the shared table
    // itself.
    static Services table;
    return table;
}

std::vector<std::string> emptyEntries()
{
    std::vector<std::string> empty;
    for (const NamedEntry& entry : ENTRIES) {
        if (!entry.installed(services())) {
            empty.emplace_back(entry.name);
        }
    }
    return empty;
}

void reportMissing(const char* entry)
{
    CError::reportError(std::string("Internal error: \"") + entry + "\" is not installed.", "", 1);
}

bool checkInstalled()
{
    // Reports all empty entries before answering, so one failed start names each of them. With
    // only heal and add empty, two errors appear, heal first, and the result is false.
    const std::vector<std::string> empty = emptyEntries();
    for (const std::string& entry : empty) {
        reportMissing(entry.c_str());
    }
    return empty.empty();
}

std::unique_ptr<Target> makeTarget(std::ostream* stream)
{
    const auto factory = services().makeTarget;
    // The caller must check for null; this routine reports nothing itself.
    return factory != nullptr ? factory(stream) : nullptr;
}

bool Facade::isDeviceType(const Common::shared_ptr<Core::Device>& device, const std::string& type) const
{
    const DeviceFacade* facade = services().facade;
    return facade != nullptr && facade->isDeviceType(device, type);
}

bool Facade::getPhysicalDrives(Common::shared_ptr<Core::Device>& device, bool tapeDrives) const
{
    const DeviceFacade* facade = services().facade;
    // Without a facade the call is skipped and the caller's device handle stays as it was.
    return facade != nullptr && facade->getPhysicalDrives(device, tapeDrives);
}

bool Facade::checkOperationReturn(const Core::OperationReturn& result) const
{
    const DeviceFacade* facade = services().facade;
    // Without a facade even a successful result answers false, and no error is reported here.
    return facade != nullptr && facade->checkOperationReturn(result);
}

DeviceHandleList Facade::parseDriveList(const Common::shared_ptr<Core::Device>& controller,
                                        const std::string& drives) const
{
    const DeviceFacade* facade = services().facade;
    return facade != nullptr ? facade->parseDriveList(controller, drives) : DeviceHandleList{};
}

} // namespace ShellServices
