#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Heals an array whose data drives have failed: the array is laid out again on its healthy
// data drives plus one unassigned drive, named by ATTR_NAME_UNIQUE_ID, for every failed one;
// failed spares leave the array. Offered on a degraded array of a controller with a
// transformation cache while none of its logical drives is being rebuilt or expanded.
class WriteHealArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteHealArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The drives that may replace the failed data drives, smallest first; exactly as many
    // must be named as have failed, and the smallest of them are the default.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    Common::shared_ptr<Core::Capability> replacementCapability(const Common::shared_ptr<Core::Device>& device) const;
};

}  // namespace Operations
