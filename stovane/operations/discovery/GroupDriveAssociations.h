/*
 * Declares the operations that link a mirror group, a parity group or a storage system to physical
 * drives. The two group operations are empty subclasses of one template, which receives the
 * operation name, the group type and the association name as arguments. The storage system
 * operation has its own Visit and its own filter.
 */
#pragma once

#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationOperation.h"

namespace Schema {
// Forward declarations are enough here because the groups are only named as template arguments;
// the source file includes the full types for its casts.
class MirrorGroup;
class ParityGroup;
}  // namespace Schema

namespace Operations {

// A group with the physical drives of its drive list.
template <const char* Name, class Group, const char* Association>
class GroupDriveAssociation
    : public AssociationOperation<Name, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;
};

class AssociationMirrorGroupPhysicalDrive
    : public GroupDriveAssociation<Interface::StorageMod::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE,
                                   Schema::MirrorGroup, Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE> {};

class AssociationParityGroupPhysicalDrive
    : public GroupDriveAssociation<Interface::StorageMod::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE,
                                   Schema::ParityGroup, Interface::StorageMod::ParityGroup::ASSOCIATION_DATA_DRIVE> {};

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
