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

// Removes the whole configuration of an array controller or a storage system: the settings
// go back to their defaults first, then every logical drive is deleted, then every array is
// marked for deletion (the arrays leave the device tree at the controller's next
// re-enumeration). A controller whose information discovery could not all read is not
// touched (the restore refuses it). A settings operation that fails ends it with that operation's result, which names
// it (the failed operation name), with nothing deleted and the settings changed before it
// left changed; a failed deletion ends it with the settings at their defaults and no array
// marked. Offered on a local controller that holds a configuration, is not a plain host bus
// adapter, and whose logical drives are all free of the operating system.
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
