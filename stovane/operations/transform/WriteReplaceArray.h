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

// Moves every logical drive of an array, in order and keeping each one's number, RAID level
// and size, onto other drives: those of another, empty array of the controller
// (ATTR_NAME_REPLACE_TYPE any text but NEW_ARRAY, one ATTR_NAME_UNIQUE_ID naming the array) or
// as many unassigned drives of one interface as the array has data drives (NEW_ARRAY, one
// ATTR_NAME_UNIQUE_ID per drive). One commit of the target's plan; the array left behind is
// marked for deletion.
class WriteReplaceArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteReplaceArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The empty arrays that can take the logical drives and the interface groups of
    // unassigned drives that can form a new array for them.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
    // The same choices; they depend on the device tree alone, so the filter asks for them
    // without holding on to an operation that may be gone by then.
    static Common::shared_ptr<Core::Capability> replaceChoices(const Common::shared_ptr<Core::Device>& device);
};

// Whether the array's logical drives may move to other drives now: a data array with logical
// drives, on a controller without caching, in good status with cache and transformation room
// and ACE support, the array OK (or only its spare too small), no failed logical drive, and a
// replacement to offer.
class WriteReplaceArrayFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
