#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ModRoot.h"

namespace Operations {

// The host's own ports towards storage, as children of the root: the Fibre Channel adapters,
// the maker's SAS adapters, and every array controller seen as a port.
class DiscoverHostBusAdapter
    : public DiscoverOperation<Interface::StorageMod::ModRoot::OPERATION_DISCOVER_HOST_BUS_ADAPTERS,
                               Schema::VisitorModRoot> {
public:
    Core::OperationReturn visit(Schema::ModRoot& root) override;
};

}  // namespace Operations
