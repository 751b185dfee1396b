#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Takes an external storage system's configuration lock (0xD4) and publishes on the storage
// system who holds it now (ATTR_NAME_LOCK_STATE): this program or another holder. Offered on
// every storage system.
class WriteLockStorageSystem : public Schema::VisitorStorageSystem, public WriteOperation {
public:
    WriteLockStorageSystem();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
};

// Releases the lock that this program holds (the same command with the release request) and
// publishes the lock state the storage system answers. Offered only while the storage system
// shows the lock held by this program.
class WriteUnlockStorageSystem : public Schema::VisitorStorageSystem, public WriteOperation {
public:
    WriteUnlockStorageSystem();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
};

}  // namespace Operations
