#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ModRoot.h"
#include "schema/StorageSystem.h"

class TOLKDevice;

namespace Operations {

// The external storage systems the host reaches, as children of the root: every remote
// controller of the host's adapters and controllers asked which box it belongs to, the
// remote controllers of one box gathered into one device. The remote controllers that could
// not be identified (the library's record of one could not be read, or its subsystem
// information came back failed, short or not holding together) are counted on the root, so
// that a command reports them rather than leaving them out unsaid.
class DiscoverStorageSystem
    : public DiscoverOperation<Interface::StorageMod::ModRoot::OPERATION_DISCOVER_STORAGE_SYSTEMS,
                               Schema::VisitorModRoot> {
public:
    Core::OperationReturn visit(Schema::ModRoot& root) override;
};

// Fills the map (given empty) with one new storage system per chassis serial number found;
// the caller owns the devices.
void scanStorageSystems(Schema::StorageSystemMap& systems);

// Sets the controller's active and slot flags from its redundant-controller parameters.
void readControllerRedundancy(TOLKDevice& controller, bool& active, std::uint8_t& slot);

}  // namespace Operations
