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
#include "schema/StorageSystem.h"

namespace Operations {

// Gives an initiator identifier a connection name in the storage system's server-name table:
// reads the table, adds the identifier or renames it, and writes the table back in ascending
// order of identifier text. Changes nothing else; the initiator shows up at the next
// discovery.
class WriteCreateInitiator : public Schema::VisitorStorageSystem, public WriteOperation, public Core::CapabilityPublisher {
public:
    // The longest connection name the table holds.
    static constexpr unsigned MAX_CONNECTION_NAME_LENGTH = 16;

    struct IdLengthLimits {
        unsigned minimum;
        unsigned maximum;
    };
    // Fibre Channel: exactly 16 hexadecimal digits; any other bus: 1 to 16 letters and digits.
    static IdLengthLimits getInitiatorIdLengthLimits(const Common::string& busType);

    WriteCreateInitiator();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

} // namespace Operations
