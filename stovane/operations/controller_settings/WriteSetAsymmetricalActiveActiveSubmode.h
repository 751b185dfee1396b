#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Sets whether the controllers of a storage system in asymmetrical active-active mode change
// the ownership of logical drives explicitly or implicitly
// (ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE): bit 0 of wMoreSlotControlFlags in the
// redundant controller parameters, with the flag that puts the active-active flags in force,
// by a read-modify-write of the record (0x82/0x81). An absent or unknown value is refused
// before anything is sent. Offered where the storage system reports a submode.
class WriteSetAsymmetricalActiveActiveSubmode : public Schema::VisitorStorageSystem,
                                                public WriteOperation,
                                                public Core::CapabilityPublisher {
public:
    WriteSetAsymmetricalActiveActiveSubmode();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    // EXPLICIT, then IMPLICIT (the default); the storage system's submode is marked.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
