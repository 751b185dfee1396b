#pragma once

namespace Common {

// Process-wide switches of the storage-management common layer.
class YUDCommon {
public:
    static void enableOfflineMode();
    // While set, re-enumeration skips the enclosure-processor discoveries.
    static void disableSEPDefaultDiscovery();

    inline static bool sm_offlineModeEnabled = false;
    inline static bool sm_SEPDefaultDiscoveryDisabled = false;
};

} // namespace Common
