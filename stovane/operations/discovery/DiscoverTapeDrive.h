#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/StorageSystem.h"

class TOLKDevice;

namespace Operations {

// The tape drives on the non-disk drive numbers of an array controller, a storage system or
// a drive cage, each under the cage of its box when it sits in one.
class DiscoverTapeDrive
    : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_TAPE_DRIVES,
                               Schema::VisitorArrayController, Schema::VisitorDriveCage, Schema::VisitorStorageSystem> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;

    static Core::OperationReturn discoverTapeDrives(Core::Device& parent, TOLKDevice& controller);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
