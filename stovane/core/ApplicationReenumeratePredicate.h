#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

// The application's re-enumeration of one controller's subtree: everything the default
// runs, except discoveries that cannot find anything on the device at hand; write
// operations are loaded on their first use.
class ApplicationReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    // With the flag set, enclosure processors are not discovered below storage enclosures.
    explicit ApplicationReenumeratePredicate(bool sepDiscoveryDisabled);
    ~ApplicationReenumeratePredicate() override = default;

    bool ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device, Common::string operation) override;
    bool DeferOperations() override;

private:
    bool m_SEPDiscoveryDisabled;
};

// Narrows the re-enumeration to the logical configuration: controllers and storage systems
// (their array and initiator discoveries only), arrays and logical drives.
class LogicalReenumeratePredicate2 : public ApplicationReenumeratePredicate {
public:
    LogicalReenumeratePredicate2();
    ~LogicalReenumeratePredicate2() override = default;

    bool ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device, Common::string operation) override;
    bool ShouldPerformRead(Common::shared_ptr<Core::Device> device, Common::string operation) override;
    bool ShouldRecurse(Common::shared_ptr<Core::Device> device) override;
    bool ShouldPublishWriteOperation(Common::shared_ptr<Core::Device> device, Common::string operation) override;
    bool ShouldPruneChildren(Common::shared_ptr<Core::Device> device) override;
};
