#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"

class TOLKDevice;

namespace Operations {

// The arrays of an array controller or storage system: its configured logical drives grouped
// by the data drives they share, numbered in order, plus the arrays of the previous tree that
// have no logical drive.
class DiscoverArray : public DiscoverOperation<Interface::StorageMod::ArrayController::OPERATION_DISCOVER_ARRAYS,
                                               Schema::VisitorStorageSystem, Schema::VisitorArrayController> {
public:
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    static Core::OperationReturn discoverArrays(Core::Device& parent, TOLKDevice& controller, IMHandle handle);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    static Core::OperationReturn walkArrays(Core::Device& parent, TOLKDevice& controller, IMHandle handle);
};

}  // namespace Operations
