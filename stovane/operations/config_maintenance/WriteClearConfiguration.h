#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Removes the whole configuration of an array controller or a storage system: settings to
// their defaults first, then every logical drive, then every array is marked for deletion
// (the arrays leave the device tree at the controller's next re-enumeration). The first
// failure ends it with nothing further changed. Offered on a local controller that holds a
// configuration, is not a plain host bus adapter, and whose logical drives are all free of
// the operating system.
class WriteClearConfiguration : public Schema::VisitorStorageSystem,
                                public Schema::VisitorArrayController,
                                public WriteOperation {
public:
    WriteClearConfiguration();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;

private:
    static Core::OperationReturn clear(Core::Device& controller);
};

}  // namespace Operations
