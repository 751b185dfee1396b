#pragma once

#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationOperation.h"

namespace Operations {

// A controller of a storage system with the host bus adapters its ports are reached through.
class AssociationArrayControllerHostBusAdapter
    : public AssociationOperation<Interface::StorageMod::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_HOST_BUS_ADAPTER,
                                  Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// A controller with the logical drives it is the preferred path of.
class AssociationArrayControllerLogicalDrive
    : public AssociationOperation<Interface::StorageMod::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_LOGICAL_DRIVE,
                                  Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// A controller with the unassigned drives of it or of its storage system.
class AssociationArrayControllerPhysicalDrive
    : public AssociationOperation<Interface::StorageMod::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE,
                                  Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE> {
public:
    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Accepts the physical drives whose drive type is unassigned.
class UnassignedDrivePredicate : public AssociationPredicate {
public:
    explicit UnassignedDrivePredicate(const char* association);
    bool IsAssociated(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) override;
};

}  // namespace Operations
