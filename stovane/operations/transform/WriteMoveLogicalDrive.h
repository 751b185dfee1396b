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

// Moves one logical drive off its array, keeping its number, RAID level and size: onto
// another existing array of the controller (ATTR_NAME_MOVE_TYPE any text but NEW_ARRAY, one
// ATTR_NAME_UNIQUE_ID naming the array) or onto a new array of unassigned drives of one
// interface (NEW_ARRAY, one ATTR_NAME_UNIQUE_ID per drive). The logical drive is appended to
// the target's plan and committed; then, when it was not the last one on its array, the
// source's plan is closed up and committed. A source left empty is marked for deletion.
class WriteMoveLogicalDrive : public Schema::VisitorLogicalDrive,
                              public WriteOperation,
                              public Core::CapabilityPublisher {
public:
    WriteMoveLogicalDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The existing arrays that can take the logical drive and the interface groups of
    // unassigned drives that can form a new array for it.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
    // The same choices; they depend on the device tree alone, so the filter asks for them
    // without holding on to an operation that may be gone by then.
    static Common::shared_ptr<Core::Capability> moveChoices(const Common::shared_ptr<Core::Device>& device);
};

// Whether the logical drive may be moved now: a data logical drive on a controller without
// caching, in good status with cache and transformation room, on an array in good status
// without failed logical drives, with the controller's move support, and with a target.
class WriteMoveLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
