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

// Sets an array's whole set of spare drives (one ATTR_NAME_UNIQUE_ID argument per spare) and
// its spare rebuild mode, dedicated (shared) or roaming. The set goes into the configuration
// record of every logical drive of the array; an array without logical drives keeps it on
// its device until its first logical drive. Emptying the set is asked for explicitly
// (ATTR_NAME_REMOVE_ALL_SPARES).
class WriteManageSpareDrive : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageSpareDrive();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The spare and unassigned drives the array may take, per spare rebuild mode where the
    // controller has roaming spares; the array's present spares are the current choice.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
