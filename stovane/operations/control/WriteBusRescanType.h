#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ModRoot.h"

namespace Operations {

// Sets the bus-rescan policy on the root: whether configuration changes rescan their
// controller afterwards (the process-wide switch of BusRescanSetting) and whether the
// information manager rescans during discovery (its option 1). A re-enumeration that runs
// without bus rescans turns both off before it and on again after it.
class WriteBusRescanType : public Schema::VisitorModRoot, public WriteOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t OPERATION_FLAGS = 7;

    WriteBusRescanType();

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    static bool isRescanAfterConfigurationEnabled();
    // A failed read of the information manager's option counts as enabled.
    static bool isDiscoveryRescanEnabled();
    // True when the information manager took the new setting.
    static bool setDiscoveryRescanEnabled(bool enabled);
};

} // namespace Operations
