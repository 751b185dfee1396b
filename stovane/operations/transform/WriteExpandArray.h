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

// Adds unassigned physical drives to an array: the logical drives are spread over the larger
// drive set, keeping their parity-group counts or, for the expand type that asks for it,
// growing by whole parity groups of their present size. The arguments are the expand type
// and one unique-identifier entry (action set) per drive. The change is planned on the
// array's plan and committed.
class WriteExpandArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteExpandArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The expand types the array allows, each with the drives that may be added and how many
    // at least, at most and in which steps; when none, the root carries the reason.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
