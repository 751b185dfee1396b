#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// Deletes one logical drive on its controller. The controller's settings return to their
// defaults before its last logical drive goes. A member of an SSD caching pair whose cache
// writes back takes the cache-destroy argument (forced, the default, or safe). Afterwards,
// when every logical drive left on the array is RAID 0 and predictive spare rebuild is off,
// the array's spares are released in the device model. Offered as the deleteable
// logical-drive filter decides.
class WriteDeleteLogicalDrive : public Schema::VisitorLogicalDrive,
                                public WriteOperation,
                                public Core::CapabilityPublisher {
public:
    WriteDeleteLogicalDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
