#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// The controllers of external storage systems that a local array controller reaches through
// its own ports: the device-type-7 entries of its physical LUN list.
class DiscoverExternalArrayController
    : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS,
                               Schema::VisitorArrayController> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
