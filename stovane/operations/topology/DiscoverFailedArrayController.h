#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ModRoot.h"

namespace Operations {

// One child of the root for every array controller the information manager lists as failed.
class DiscoverFailedArrayController
    : public DiscoverOperation<Interface::StorageMod::ModRoot::OPERATION_DISCOVER_FAILED_ARRAY_CONTROLLERS,
                               Schema::VisitorModRoot> {
public:
    Core::OperationReturn visit(Schema::ModRoot& root) override;
};

}  // namespace Operations
