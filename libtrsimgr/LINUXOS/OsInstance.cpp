#include "libtrsimgr/LINUXOS/OsInstance.h"

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/LINUXOS/OsVariants.h"

namespace OperatingSystem {

namespace {

OsInterface* serviceInterface = nullptr;

// Keeps the operating-system node alive; never released, so the node outlives every chain
// and every worker still running at exit.
RequestChainNode::Sp& memHolder()
{
    static RequestChainNode::Sp* const holder = new RequestChainNode::Sp;
    return *holder;
}

template <class T>
bool createOsIfNeeded(OsInterface*& kept)
{
    if (kept != nullptr)
        return true;
    bool ok = false;
    T* candidate = new T(ok);
    if (!ok) {
        delete candidate;
        return false;
    }
    kept = candidate;
    return true;
}

} // namespace

OsInterface* chooseOperatingSystem()
{
    OsInterface* chosen = nullptr;
    createOsIfNeeded<X86K24RokvaleLinuxOs>(chosen) || createOsIfNeeded<X86Kernel24LinuxOs>(chosen)
        || createOsIfNeeded<X86Kernel26LinuxOs>(chosen) || createOsIfNeeded<X86KernelVMLinuxOs>(chosen);
    return chosen;
}

OsInterface* OsInstance()
{
    if (serviceInterface != nullptr)
        return serviceInterface;
    serviceInterface = chooseOperatingSystem();
    memHolder() = RequestChainNode::Sp(serviceInterface);
    if (serviceInterface != nullptr)
        return serviceInterface;
    LogLine(__LINE__) << "OperatingSystem::OsInterface: "
                      << "Critical Error. A service interface was not available for this OS!!!";
    return nullptr;
}

} // namespace OperatingSystem
