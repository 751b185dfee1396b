#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// The remote logical drives the information manager lists below an array controller, as
// remote-volume children of the controller.
class DiscoverRemoteVolumes
    : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_REMOTE_VOLUMES,
                               Schema::VisitorArrayController> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
