#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

// Changes the monitor-and-performance data an array controller keeps for a physical drive in
// the drive's reserved configuration area: clears or sets its predictive-failure count in both
// statistics sets, resets all its statistics, or erases the data, as its one argument says
// (clearing the count by default). Offered on every physical drive once enabled.
class WriteModifyRIS : public Schema::VisitorPhysicalDrive, public WriteOperation, public Core::CapabilityPublisher {
public:
    // The text the reset of all statistics carries, the same for every drive.
    static constexpr char RESET_GUARD_TEXT[] = "Reset of all monitor and performance statistics of this drive, asked by the host";

    WriteModifyRIS();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
