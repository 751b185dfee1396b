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

namespace Operations {

// Fills the free space of a data array with logical drives: each one made by the array's own
// logical-drive creation, by name, with the requested RAID level (its default level when
// none or "Any" is asked), its default stripe size and sector count, the largest size it
// allows and the array accelerator on; the controller is re-enumerated after each, and it
// goes on while the array still offers the creation. A RAID text the creation does not offer
// is refused before anything is made.
class WriteConfigureUnusedSpace : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteConfigureUnusedSpace();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The RAID levels the logical-drive creation offers for the array, its default marked.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
