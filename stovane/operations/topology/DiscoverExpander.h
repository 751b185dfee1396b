#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "operations/topology/EnclosureOwner.h"
#include "schema/ArrayController.h"
#include "schema/StorageEnclosure.h"

namespace Operations {

// The SAS expanders an array controller lists, each kept under the controller or under the
// storage enclosure whose box index its identify reply names.
class DiscoverExpander
    : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXPANDERS,
                               Schema::VisitorArrayController, Schema::VisitorStorageEnclosure> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    static Core::OperationReturn discoverExpanders(Core::Device& parent, const BoxChannel& channel);
};

}  // namespace Operations
