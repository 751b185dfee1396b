#pragma once

namespace Operations {

// The process-wide switch "rescan after configuration": whether operations that change a
// controller's configuration ask the operating system to rescan the controller afterwards.
// The bus-rescan-type write sets it (true for the policies that keep configuration rescans,
// false for the one that turns all rescans off); it is true until a policy is first set.
class BusRescanSetting {
public:
    static bool isRescanAfterConfigurationEnabled();
    static void setRescanAfterConfigurationEnabled(bool enabled);
};

}  // namespace Operations
