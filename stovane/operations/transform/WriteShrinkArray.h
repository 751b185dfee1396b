#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Takes physical drives out of an array and keeps every logical drive on the drives that
// stay. The shrink type (ATTR_NAME_SHRINK_TYPE) says whether drives leave every parity group
// or whole parity groups leave; one ATTR_NAME_UNIQUE_ID argument names each drive to take
// out, which must be a data drive of the array. The count must keep the fewest drives the
// logical drives need and leave in their steps, and the drives that stay must hold every
// logical drive. Spares smaller than the smallest drive that stays leave the array with the
// shrink. The plan is committed to the controller, which moves the data in the background.
class WriteShrinkArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteShrinkArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The shrink types that are possible and, under each, the drives that may leave with
    // the fewest, the most and the step; or the reason why no drive may leave.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
