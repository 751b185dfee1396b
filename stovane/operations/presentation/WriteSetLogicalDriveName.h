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

// Writes the label the controller keeps for a logical drive (ATTR_NAME_LOGICAL_DRIVE_NAME, at
// most 64 bytes): Identify Logical Drive (0x10) gives the volume identifier that Label Logical
// Drive (0x57) sends back with the new label.
class WriteSetLogicalDriveName : public Schema::VisitorLogicalDrive, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetLogicalDriveName();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // An open text of 0 to 64 bytes; the drive's present label is current and default.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
