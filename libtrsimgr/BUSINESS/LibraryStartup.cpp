/*
 * Fills the list of driver discoverers. Either an installed factory supplies the whole list, or
 * the driver groups are tried in a fixed order, with two environment variables that can leave
 * groups out. The factory is held in an atomic, so it can be swapped while another thread reads
 * it; a swap affects only later loads.
 */
#include "libtrsimgr/BUSINESS/LibraryStartup.h"

#include <atomic>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "platform/Host.h"

namespace LibraryStartup {

namespace {

std::atomic<DiscovererFactory>& installedFactory()
{
    // Being local to the function, the static is ready at the first call, even one made from
    // another file's static initialiser.
    static std::atomic<DiscovererFactory> factory{nullptr};
    return factory;
}

} // namespace

void logDiscovererAttempt(const std::string& identifier, bool succeeded)
{
    std::ostream& log = OperatingSystem::OsInterface::log();
    log << std::endl;
    OperatingSystem::LogLine(__LINE__) << "Discoverer attempted to load...";
    OperatingSystem::LogLine(__LINE__) << "   Module: " << identifier;
    OperatingSystem::LogLine(__LINE__) << "   Result: " << (succeeded ? "Successful" : "Failed or driver unavailable");
    log << std::endl;
}

bool isEVFound(const char* name, const char* value)
{
    const char* found = Platform::host().getenv(name);
    // Against "1", the values "1" and "10" match, while "0" and an empty value do not.
    return found != nullptr && found[0] == value[0];
}

DiscovererFactory setDiscovererFactory(DiscovererFactory factory)
{
    return installedFactory().exchange(factory);
}

} // namespace LibraryStartup

std::uint32_t CreateDiscoverers(std::list<ManageableDevice*>* discoverers)
{
    using namespace LibraryStartup;
    // With a factory installed, the environment variables are not read and the built-in drivers
    // are not tried.
    if (const DiscovererFactory factory = installedFactory().load()) {
        factory(*discoverers);
        return 0;
    }
    const bool bypassFibre = isEVFound("REVEVAD_BYPASS_FIBRE", "1");
    const bool bypassNonVantis = isEVFound("REVEVAD_BYPASS_NONVT", "1");
    addDiscoverers(ArrayControllerDrivers(), *discoverers);
    if (bypassNonVantis)
        OperatingSystem::LogLine(__LINE__) << "REVEVAD_BYPASS_NONVT ev found!"
                                           << " ... NonVantis controller support disabled.";
    else
        addDiscoverers(NonArrayAdapterDrivers(), *discoverers);
    addDiscoverers(SasAdapterDrivers(), *discoverers);
    if (bypassFibre) {
        OperatingSystem::LogLine(__LINE__) << "REVEVAD_BYPASS_FIBRE ev found!" << " ... fibre support disabled.";
        return 0;
    }
    addDiscoverers(FibreChannelDrivers(), *discoverers);
    return 0;
}
