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

// Splits every mirrored logical drive of an array in two by the controller's join/split
// command: the drives named by unique id (ATTR_NAME_UNIQUE_ID, at least one) stay with the
// logical drive at one copy fewer, and the rest form a new logical drive under the lowest free
// number with a signature of its own. With ATTR_NAME_HIDE_BACKUP_VOLUME TRUE the new volume is
// hidden from the host and its record stamped. What was split before a failure stays split.
class WriteSplitArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSplitArray();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The drives that may be named, one class per mirrored pair or group, and the hide choice;
    // an unavailable reason instead when the array's mirror drive pairs give no choice.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
