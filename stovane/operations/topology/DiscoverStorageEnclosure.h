#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/StorageSystem.h"

class TOLKDevice;

namespace Operations {

// The storage enclosures behind an array controller or storage system (probing its bus
// addresses) and behind a SAS host bus adapter (rebuilding its expander tree).
class DiscoverStorageEnclosure
    : public DiscoverOperation<Interface::StorageMod::StorageSystem::OPERATION_DISCOVER_STORAGE_ENCLOSURES,
                               Schema::VisitorArrayController, Schema::VisitorStorageSystem,
                               Schema::VisitorHostBusAdapter>,
      public Core::PrivateAttributePublisher {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;

    // The controller visit of both controller kinds.
    static Core::OperationReturn discoverControllerEnclosures(Core::Device& device, TOLKDevice& tolk);
    // The adapter visit.
    static Core::OperationReturn discoverAdapterEnclosures(Schema::HostBusAdapter& adapter);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
