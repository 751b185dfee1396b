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

// Gives a logical drive a new number on its controller (ATTR_NAME_DRIVE_NUMBER, from 0): the
// logical drive that held the number takes the old one in exchange. One Reorder Logical Drives
// command (0x56) carries the controller's whole unit-number map.
class WriteRenumberLogicalDrive : public Schema::VisitorLogicalDrive, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteRenumberLogicalDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // Every number of the controller, the drive's own the current and default one.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
