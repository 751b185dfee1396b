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

// Mirrors an array whose logical drives are all RAID 0 onto as many new unassigned drives,
// named by ATTR_NAME_UNIQUE_ID, as the array has data drives. ATTR_NAME_MIRROR_TYPE chooses
// the way: EXPAND_EXISTING expands the array by the new drives and migrates every logical
// drive to RAID 1 or RAID 1+0; any other value configures, for each logical drive, a
// temporary RAID 0 logical drive on the new drives and joins it to the logical drive as its
// mirror half.
class WriteMirrorArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteMirrorArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The mirror types open on the array's controller and the unassigned drives that may be
    // named; exactly as many drives as the array has data drives.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
