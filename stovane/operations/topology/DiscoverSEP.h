#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "operations/topology/EnclosureOwner.h"
#include "schema/ArrayController.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"

namespace Operations {

// The enclosure processors of an array controller and of each storage enclosure: listed by
// the owning controller, identified one by one, and kept under the box their identify reply
// names.
class DiscoverSEP : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_SEPS,
                                             Schema::VisitorArrayController, Schema::VisitorStorageEnclosure> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    static Core::OperationReturn enumerateSEPs(Core::Device& parent, const BoxChannel& channel);
};

}  // namespace Operations
