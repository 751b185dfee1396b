#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Sets the size of an array controller's split read cache (ATTR_NAME_TQHRAC): the one-byte
// system environment variable TQHRRAC, 0 disabled, 1 64 MB, 2 128 MB. No controller command
// is sent. Offered on a controller with a split cache while the variable can be read.
class WriteSetSplitReadCache : public Schema::VisitorArrayController, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetSplitReadCache();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The three sizes, 64 MB the default; the size the variable holds is marked current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
