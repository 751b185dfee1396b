#pragma once

#include <cstdint>
#include <vector>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Chooses how the logical drives of a solid-state array are accelerated: through the
// controller's I/O bypass (the accelerated I/O path), or independently through the controller
// and its array accelerator. Switching the bypass on first takes the array accelerator from
// the array's logical drives, then sets the bypass bit of each drive's configuration;
// switching it off clears the bits and then gives the accelerator back.
class WriteManageLogicalDriveAcceleration : public Schema::VisitorArray,
                                            public WriteOperation,
                                            public Core::CapabilityPublisher {
public:
    WriteManageLogicalDriveAcceleration();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The two modes, the array's present one current and default.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // Rewrites the controller's cache configuration status: every logical drive whose array
    // accelerator is on keeps it, and the given drives gain it (add) or lose it.
    static Core::OperationReturn setArrayAcceleratorForLogicalDrives(const Common::shared_ptr<Core::Device>& controller,
                                                                    bool add, const std::vector<std::uint16_t>& drives);
};

}  // namespace Operations
