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
#include "schema/PhysicalDrive.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Starts erasing a physical drive or a logical drive with the pattern given
// (ATTR_NAME_ERASE_PATTERN): the request goes into the controller's erase-state record, and
// the controller erases on its own. A logical drive's configuration record is first marked
// hidden and its spares are cleared.
class WriteEraseDrive : public Schema::VisitorLogicalDrive,
                        public Schema::VisitorPhysicalDrive,
                        public WriteOperation,
                        public Core::CapabilityPublisher {
public:
    WriteEraseDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // The three overwrite patterns, zero the default; for a physical drive that supports a
    // sanitize erase, also the methods it supports.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    Core::OperationReturn eraseDrive(Core::Device& drive, TOLKDevice& channel);
};

}  // namespace Operations
