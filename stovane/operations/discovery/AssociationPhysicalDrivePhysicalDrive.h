#pragma once

#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationOperation.h"

namespace Operations {

// A spare that stands in for a failed drive with that drive, both ways.
class AssociationPhysicalDrivePhysicalDrive
    : public AssociationOperation<Interface::StorageMod::PhysicalDrive::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE,
                                  Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
