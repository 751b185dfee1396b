#pragma once

#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationOperation.h"

namespace Operations {

// A logical drive with the initiators its storage system grants access to it by number.
class AssociationLogicalDriveInitiator
    : public AssociationOperation<Interface::StorageMod::LogicalDrive::OPERATION_ASSOCIATION_LOGICAL_DRIVE_INITIATOR,
                                  Interface::StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// A storage system with the initiators granted access to all its logical drives.
class AssociationStorageSystemInitiator
    : public AssociationOperation<Interface::StorageMod::StorageSystem::OPERATION_ASSOCIATION_STORAGE_SYSTEM_INITIATOR,
                                  Interface::StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;
};

}  // namespace Operations
