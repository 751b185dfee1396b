#include "operations/topology/DiscoverStorageEnclosure.h"

#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

class DiscoverStorageEnclosureFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (isLocalController(*device)) {
            FilterControllerStatus status;
            return status.Apply(device);
        }
        if (hasType(*device, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) ||
            hasType(*device, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) {
            return Core::FilterReturn();
        }
        return notApplicable();
    }
};

}  // namespace

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::ArrayController& controller)
{
    return discoverControllerEnclosures(controller, static_cast<ConcreteTOLKDevice&>(controller));
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::StorageSystem& storageSystem)
{
    return discoverControllerEnclosures(storageSystem, static_cast<ConcreteTOLKDevice&>(storageSystem));
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::HostBusAdapter& adapter)
{
    return discoverAdapterEnclosures(adapter);
}

Common::shared_ptr<Core::Filter> DiscoverStorageEnclosure::pFilterImpl() const
{
    return newFilter<DiscoverStorageEnclosureFilter>();
}

}  // namespace Operations
