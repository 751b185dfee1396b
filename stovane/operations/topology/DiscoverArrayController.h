#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/StorageSystem.h"

namespace Operations {

// The array controllers of the host (visit of the root) and of an external storage system
// (visit of the storage system). A controller joins the tree only when its model is known and
// allowed; each accepted controller's firmware version is read.
class DiscoverArrayController
    : public DiscoverOperation<Interface::StorageMod::ModRoot::OPERATION_DISCOVER_ARRAY_CONTROLLERS,
                               Schema::VisitorStorageSystem, Schema::VisitorModRoot> {
public:
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ModRoot& root) override;

    // Publishes the firmware version of the controller's Identify Controller reply, shown as
    // its firmware family shows it; nothing from a reply that does not hold together as the
    // record.
    static Core::OperationReturn readFirmwareVersion(Schema::ArrayController& controller);

private:
    // Publishes the model name when it is known and allowed; true when the controller now has one.
    static bool acceptByName(Schema::ArrayController& controller, const Common::string& lookupKey);
};

}  // namespace Operations
