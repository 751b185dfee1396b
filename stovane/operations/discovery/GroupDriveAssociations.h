#pragma once

#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationOperation.h"

namespace Operations {

// A mirror group with the physical drives of its drive list.
class AssociationMirrorGroupPhysicalDrive
    : public AssociationOperation<Interface::StorageMod::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE,
                                  Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;
};

// A parity group with the physical drives of its drive list.
class AssociationParityGroupPhysicalDrive
    : public AssociationOperation<Interface::StorageMod::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE,
                                  Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;
};

// A storage system with its unassigned physical drives.
class AssociationStorageSystemPhysicalDrive
    : public AssociationOperation<Interface::StorageMod::StorageSystem::OPERATION_ASSOCIATION_STORAGE_SYSTEM_PHYSICAL_DRIVE,
                                  Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
