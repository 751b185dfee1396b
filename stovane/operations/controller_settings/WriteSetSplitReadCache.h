#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "schema/ArrayController.h"

namespace Operations {

// Sets the size of an array controller's split read cache (ATTR_NAME_TQHRAC): the one-byte
// system environment variable TQHRRAC, 0 disabled, 1 64 MB, 2 128 MB. No controller command
// is sent. Offered on a controller with a split cache while the variable can be read.
class WriteSetSplitReadCache : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteSetSplitReadCache() : Core::DeviceOperation(WRITE_OPERATION_FLAGS) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The three sizes, 64 MB the default; the size the variable holds is marked current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
