#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeComposite.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Reads a storage system controller's serial output buffer and publishes it as the structure
// dump SERIAL_OUTPUT_BUFFER under ATTR_NAME_DIAGNOSTIC_DATA: the seven header words, then the
// text of the ring in the order it was written (bSerialOutput). A failed read is recorded
// inside the dump and leaves the status a success; a buffer that breaks the ring's rules
// publishes no member and fails the operation.
class ReadSerialOutputBuffer : public Schema::VisitorStorageSystem,
                               public Core::DeviceOperation,
                               public Core::AttributeCompositePublisher {
public:
    ReadSerialOutputBuffer();

    Core::OperationReturn visit(Schema::StorageSystem& system) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
