#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

// The application's holder of the device tree. The first request for the root configures
// it once through root operations (allowed controller families, capability mask, command
// cache), runs the first discovery of the top-level devices and keeps a deep copy of the
// result for the diagnostic report. Used from the program's main thread only.
class CYUDModRoot {
public:
    CYUDModRoot() = delete;

    // The root; configured on the first call, which runs no discovery with skipDiscovery
    // set; the first later call without skipDiscovery then runs it (and takes the copy
    // again). Empty while the device library cannot make a root.
    static Common::shared_ptr<Core::Device> GetModRoot(bool skipDiscovery);
    // The copy taken right after the first discovery (or the first call, when none has run
    // yet); makes the root with discovery first when there is none.
    static Common::shared_ptr<Core::Device> GetModRootForDiags();
    // Read only while the root is being configured.
    static void SetApplicationName(const std::string& name);
    // Re-enumerates the whole tree; nothing before the root exists.
    static void Rescan(bool suspendBusRescan, Core::Device::ReenumeratePredicate& predicate);

    static void WriteAllowedControllerDiscovery(Common::shared_ptr<Core::Device> root, const std::string& applicationName);
    static void WriteCapabilityMask(Common::shared_ptr<Core::Device> root, const std::string& applicationName);
    static void WriteCacheSettings(Common::shared_ptr<Core::Device> root);

    static Common::shared_ptr<Core::Device> sm_pModroot;
    static Common::shared_ptr<Core::Device> sm_pModrootForDiags;
    static std::string sm_sApplicationName;
};

// Re-enumerates the device's subtree with the predicate, after preparing the command cache
// of its top-level controller; with suspendBusRescan set, bus rescans are held off around
// it. An empty device answers an empty list.
Core::OperationReturnList ReenumerateDevice(Common::shared_ptr<Core::Device>& device, bool suspendBusRescan,
                                            Core::Device::ReenumeratePredicate& predicate);
// The nearest top-level controller at or above the device, else the device itself.
Common::shared_ptr<Core::Device> FindTopLevelControllers(Common::shared_ptr<Core::Device> device);
// A storage system, a non-array controller, or an array controller in the server.
bool IsTopLevelController(Common::shared_ptr<Core::Device> device);
// Keeps caching on for the device's controller and drops its cached replies; on the root,
// switches the command cache off and on again.
void PrepareCacheForReenumerate(Common::shared_ptr<Core::Device> device);
void EnableBusRescan();
void DisableBusRescan();
