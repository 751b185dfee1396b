/*
 * Keeps the process-wide tables that decide which operations a device type offers: operation lists
 * by type, (type, operation) pairs, and creators. The Register functions fill them, and
 * EnableDeviceOperation joins them, going from the pair to the list to the creator and appending a
 * new instance to the list. Registration has to come first: enabling an operation while one of the
 * three is absent does nothing and is not remembered for later. Creators are looked up by
 * operation name alone, so one creator serves every type that offers the operation.
 */
#include "core/OperationRegistration.h"

#include <algorithm>

#include "core/DeviceOperation.h"

namespace {

DeviceOperationRegistrationTables& tables()
{
    // Built on the first call, so registrations made from static initialisers of other source
    // files find the tables ready whatever order those run in.
    static DeviceOperationRegistrationTables instance;
    return instance;
}

// The name of the operation the creator makes; the probe instance is released at once.
Common::string CreatedOperationName(DeviceOperationCreatorBase& creator)
{
    Common::shared_ptr<Core::DeviceOperation> probe = creator.create();
    return probe ? probe->GetName() : Common::string();
}

DeviceOperationCreatorBase* FindCreator(const Common::string& operationName)
{
    // Creators are stored without a name, so the search makes and drops one operation instance for
    // each creator it compares.
    for (const std::unique_ptr<DeviceOperationCreatorBase>& creator : tables().creators) {
        if (CreatedOperationName(*creator) == operationName) {
            return creator.get();
        }
    }
    return nullptr;
}

bool IsTypeOperationRegistered(const Common::string& deviceType, const Common::string& operationName)
{
    const std::vector<DeviceTypeOperationRecord>& records = tables().typeOperations;
    return std::any_of(records.begin(), records.end(), [&](const DeviceTypeOperationRecord& record) {
        return record.operationName == operationName && record.deviceType == deviceType;
    });
}

DeviceOperationList* FindRegistry(const Common::string& deviceType)
{
    for (const DeviceOperationRegistryRecord& record : tables().registries) {
        // A record whose list pointer is null counts as no list.
        if (record.typeName == deviceType && record.operations != nullptr) {
            return record.operations;
        }
    }
    return nullptr;
}

}  // namespace

void RegisterDeviceOperationRegistry(const Common::string& deviceType, DeviceOperationList* operations)
{
    std::vector<DeviceOperationRegistryRecord>& records = tables().registries;
    bool known = std::any_of(records.begin(), records.end(), [&](const DeviceOperationRegistryRecord& record) {
        return record.typeName == deviceType;
    });
    if (!known) {
        records.push_back(DeviceOperationRegistryRecord{deviceType, operations});
    }
}

bool RegisterDeviceTypeOperation(const Common::string& deviceType, const Common::string& operationName)
{
    if (IsTypeOperationRegistered(deviceType, operationName)) {
        return false;
    }
    tables().typeOperations.push_back(DeviceTypeOperationRecord{deviceType, operationName});
    return true;
}

void RegisterDeviceOperationCreator(const Common::string& deviceType, DeviceOperationCreatorBase* creator)
{
    // Owning the creator from the first line on means that each early return below deletes it.
    std::unique_ptr<DeviceOperationCreatorBase> owned(creator);
    if (!owned) {
        return;
    }
    Common::string operationName = CreatedOperationName(*owned);
    if (!RegisterDeviceTypeOperation(deviceType, operationName)) {
        return;
    }
    // If types A and B both register operation X, the first call records (A, X) and keeps its
    // creator; the second records (B, X), finds the first creator here and drops its own.
    if (FindCreator(operationName) != nullptr) {
        return;
    }
    tables().creators.push_back(std::move(owned));
}

void EnableDeviceOperation(const Common::string& deviceType, const Common::string& operationName)
{
    if (!IsTypeOperationRegistered(deviceType, operationName)) {
        return;
    }
    // The tables only point to the list, so it must outlive every later call that enables an
    // operation for this type.
    DeviceOperationList* operations = FindRegistry(deviceType);
    if (operations == nullptr) {
        return;
    }
    DeviceOperationCreatorBase* creator = FindCreator(operationName);
    if (creator == nullptr) {
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = creator->create();
    if (operation) {
        operations->push_back(operation);
    }
}

const DeviceOperationRegistrationTables& GetDeviceOperationRegistrationTables()
{
    return tables();
}
