#pragma once

#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationOperation.h"

namespace Operations {

// Links an array, both ways, with its data, spare and transient data drives.
class AssociationArrayPhysicalDrive
    : public AssociationOperation<Interface::StorageMod::Array::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE,
                                  Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;
};

}  // namespace Operations
