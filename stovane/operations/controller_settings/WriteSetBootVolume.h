#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Sets the primary or the secondary boot volume of an array controller or a storage system:
// the controller parameters are read (0x64), the chosen 16-byte volume identifier is put in
// (ATTR_NAME_UNIQUE_ID, 32 hexadecimal digits; all zero clears the place) and the whole
// record goes back (0x63). ATTR_NAME_BOOT_VOLUME_PRECEDENCE chooses the place, primary
// when absent. Its filter and capabilities also answer on the root, which it does not visit.
class WriteSetBootVolume : public Schema::VisitorArrayController,
                           public Schema::VisitorStorageSystem,
                           public WriteOperation,
                           public Core::CapabilityPublisher {
public:
    WriteSetBootVolume();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    // Precedence, then location (local or remote), then the volumes that may boot there; the
    // current boot volume of each precedence is marked current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    template <class Device>
    Core::OperationReturn setBootVolume(Device& device);
};

}  // namespace Operations
