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

// Changes the caching parameters of a logical drive cached on solid-state drives (the primary
// of a caching pair): its cache write policy and the limits of outstanding read and write
// commands. The block sent (0xC0, sub-function 5, addressed to the other drive of the pair) is
// built from the drive's configuration and the arguments given. Offered only while the
// caching-parameters switch of the capability mask is on.
class WriteManageSSDCaching : public Schema::VisitorLogicalDrive, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageSSDCaching();

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
