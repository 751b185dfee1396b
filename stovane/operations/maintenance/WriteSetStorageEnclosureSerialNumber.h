#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/StorageEnclosure.h"

namespace Operations {

// Writes the chassis serial number that a storage enclosure of an external storage system
// keeps in its own memory: the 32-byte chassis record is read, its serial-number field
// replaced and the record written back and read again, all through the storage system's
// enclosure pass-through. Offered on enclosures of a storage system with a supported drive
// cage configuration, firmware that reports an auto-revision number of 2 or more, and a
// serial number that is empty or 10 to 12 characters long.
class WriteSetStorageEnclosureSerialNumber : public Schema::VisitorStorageEnclosure,
                                             public WriteOperation,
                                             public Core::CapabilityPublisher {
public:
    // The serial number's shortest and longest length in characters.
    static constexpr unsigned SHORTEST = 10;
    static constexpr unsigned LONGEST = 12;

    WriteSetStorageEnclosureSerialNumber();

    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    // An open text of 10 to 12 characters; the enclosure's serial number the default and
    // current value.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
