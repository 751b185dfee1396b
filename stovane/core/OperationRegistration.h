#pragma once

#include <memory>
#include <vector>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"

namespace Core {
class DeviceOperation;
}

// The operation list of one device class.
using DeviceOperationList = Common::list<Common::shared_ptr<Core::DeviceOperation>>;

// Makes instances of one operation class: a new one on every call.
class DeviceOperationCreatorBase {
public:
    virtual ~DeviceOperationCreatorBase() = default;
    virtual Common::shared_ptr<Core::DeviceOperation> create() = 0;
};

// Records the type's operation list unless the type has one already (the first stays).
void RegisterDeviceOperationRegistry(const Common::string& deviceType, DeviceOperationList* operations);
// Records the (type, operation) pair; true when it was not recorded before.
bool RegisterDeviceTypeOperation(const Common::string& deviceType, const Common::string& operationName);
// Takes the creator over: records that the type offers its operation and keeps it when it is
// the first creator for that operation name; a creator not kept is deleted at once.
void RegisterDeviceOperationCreator(const Common::string& deviceType, DeviceOperationCreatorBase* creator);
// Appends a new instance of the named operation to the type's list, when the pair was
// registered, the type has a list and some creator makes that operation. Enabling a pair
// twice appends two instances.
void EnableDeviceOperation(const Common::string& deviceType, const Common::string& operationName);

// The process-wide registration tables, in registration order. They grow as needed and
// never shrink; names have no length limit.
struct DeviceOperationRegistryRecord {
    Common::string typeName;
    DeviceOperationList* operations;
};

struct DeviceTypeOperationRecord {
    Common::string deviceType;
    Common::string operationName;
};

struct DeviceOperationRegistrationTables {
    std::vector<DeviceOperationRegistryRecord> registries;
    std::vector<DeviceTypeOperationRecord> typeOperations;
    std::vector<std::unique_ptr<DeviceOperationCreatorBase>> creators;
};

// Read-only view of the tables, for diagnostics and tests.
const DeviceOperationRegistrationTables& GetDeviceOperationRegistrationTables();
