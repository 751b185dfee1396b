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

// Joins an array split from a mirrored array back with its partner, logical drive by logical
// drive: the drives pair by position in data-offset order and by their signatures, and each
// pair becomes one mirrored logical drive on the drives of both arrays. One
// ATTR_NAME_UNIQUE_ID argument names the partner array; others name the logical drives that
// receive their pair's commands (otherwise the partner's drive does). With
// ATTR_NAME_EXPOSE_JOIN_VOLUME true the controller's background activity is paused around the
// join and each joined volume is made visible to the host. Every pair is checked before the
// first command, so a mismatch joins nothing.
class WriteJoinArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteJoinArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The partner arrays with their pairs of logical drives, and the choice to expose the
    // joined volumes; a root without child when no array pairs with this one.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // The RAID levels and sizes of the two logical drives let them become one mirror on the
    // controller: two RAID 0 drives of equal size, or, with N-way mirroring, a RAID 0 drive and
    // a mirrored one of the same size per copy.
    static bool isJoinablePair(const Common::shared_ptr<Core::Device>& controller, const Common::shared_ptr<Core::Device>& first,
                               const Common::shared_ptr<Core::Device>& second);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
