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
#include "schema/LogicalDrive.h"

namespace Operations {

// Hides a logical drive from the host or makes it visible again (ATTR_NAME_VOLUME_VISIBLE):
// bit 1 of bBIOSDisableFlag in its configuration record, changed by a read-modify-write
// (0x50, 0x51) with the record's version stamped. On an array, every logical drive of it in
// turn.
class WriteSetVolumeVisibility : public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorArray,
                                 public WriteOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteSetVolumeVisibility();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Every logical drive is visited; the array's result carries the first failure.
    Core::OperationReturn visit(Schema::Array& array) override;
    // Visible (the default) or hidden; the current one from the drive, or from an array's
    // first logical drive.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
