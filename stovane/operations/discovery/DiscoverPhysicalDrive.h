#pragma once

#include "core/OperationReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/StorageSystem.h"

class TOLKDevice;

namespace Operations {

// The physical drives behind an array controller, a storage system or a drive cage, with
// their roles, derived from the controller's drive maps; each drive is published under its
// cage when it sits in one, else under the controller.
class DiscoverPhysicalDrive
    : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_PHYSICAL_DRIVES,
                               Schema::VisitorArrayController, Schema::VisitorDriveCage, Schema::VisitorStorageSystem>,
      public Core::PrivateAttributePublisher {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;

    static Core::OperationReturn discoverDrives(Core::Device& parent, TOLKDevice& controller);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The filter of the drive discoveries below a controller: a controller must be one of this
// host; cages and storage systems always take part.
class LocalControllerOnlyFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
