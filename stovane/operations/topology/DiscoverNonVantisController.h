#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ModRoot.h"

namespace Operations {

// One child of the root for every plain SAS/SATA host adapter that has drives and is not a
// USB adapter.
class DiscoverNonVantisController
    : public DiscoverOperation<Interface::StorageMod::ModRoot::OPERATION_DISCOVER_NON_VANTIS_CONTROLLERS,
                               Schema::VisitorModRoot> {
public:
    Core::OperationReturn visit(Schema::ModRoot& root) override;
};

}  // namespace Operations
