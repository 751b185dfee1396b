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

// Changes the layout of one logical drive in place: its RAID level, strip size and
// parity-group count (and, with the experimental features on, its parity distribution and
// shift). The change is planned on the array's plan and committed; the controller then
// converts the logical drive in the background.
class WriteMigrateLogicalDrive : public Schema::VisitorLogicalDrive,
                                 public WriteOperation,
                                 public Core::CapabilityPublisher {
public:
    WriteMigrateLogicalDrive();
    ~WriteMigrateLogicalDrive() override = default;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    // The levels the logical drive may migrate to, each with its parity-group counts and
    // strip sizes; a root without children when it cannot migrate anywhere.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
