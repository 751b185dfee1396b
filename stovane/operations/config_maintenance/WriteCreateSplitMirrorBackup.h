#pragma once

#include <cstdint>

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

// Turns a mirrored array into a split-mirror set: each logical drive of the array is split by
// the controller's join/split command, naming the physical drives the caller chose by unique
// id, and the new volume of each split, numbered with the lowest free logical-drive number,
// is marked as the backup with one time stamp for the whole run. Nothing already split is
// undone when a later step fails; the backups appear at the next re-enumeration.
class WriteCreateSplitMirrorBackup : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:

    WriteCreateSplitMirrorBackup();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The drives that may be named; carries an unavailable reason when the array's mirror
    // drive pairs give none.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
    // The same description; the availability filter refuses an array that has none.
    static Common::shared_ptr<Core::Capability> describeSelectableDrives(const Common::shared_ptr<Core::Device>& array);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
