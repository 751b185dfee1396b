#pragma once

#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Controllers of the pairing firmware family, less the one model that does not pair.
class FilterIsPairableController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// The redundant partner of an array controller, when the controller reports one.
class DiscoverPairedController
    : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_PAIRED_CONTROLLERS,
                               Schema::VisitorArrayController> {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
