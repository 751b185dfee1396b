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

// Assigns a logical drive of a storage system whose two controllers run asymmetric
// active-active to the controller in I/O slot "0" or "1" (ATTR_NAME_IO_SLOT): its bit in the
// current and the preferred LUN-ownership maps of the redundant-controller parameters, changed
// by a read-modify-write (0x82, 0x81).
class WriteSetPreferredPath : public Schema::VisitorLogicalDrive, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetPreferredPath();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // "0" and "1"; the storage system's present path of the drive is current and default.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
