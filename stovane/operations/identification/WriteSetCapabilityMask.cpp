/*
 * Turns the process-wide capability switches on and off by argument and publishes their present
 * state. Both directions go through the shared switch table, so a switch added there is accepted
 * by visit and listed by GetCapability without a change here.
 */
#include "operations/identification/WriteSetCapabilityMask.h"

#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "operations/identification/CapabilityMaskSwitches.h"

namespace Operations {

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Cap = Interface::MAVEMod::Capability;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// The write is available on every device it can reach.
class WriteSetCapabilityMaskFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

} // namespace

WriteSetCapabilityMask::WriteSetCapabilityMask()
    : WriteOperation(Root::OPERATION_WRITE_SET_CAPABILITY_MASK, newFilter<WriteSetCapabilityMaskFilter>, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteSetCapabilityMask::visit(Schema::ModRoot&)
{
    for (ArgumentPosition argument = BeginArgument(); argument != EndArgument(); ++argument) {
        const CapabilityMaskSwitch* entry = capabilityMaskSwitchNamed(argument->second.first);
        if (argument->first != ACTION_SET || entry == nullptr) {
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        }
        const Common::string value = argument->second.second.toString();
        // An unknown value is passed over, and the write can still report success.
        if (value != entry->onValue && value != entry->offValue) {
            continue;
        }
        const bool on = value == entry->onValue;
        entry->value->store(on);
        // The switch is recognised by the address of its atomic. Because arguments apply in turn,
        // order matters: alignment off followed by experimental on leaves alignment on, while the
        // reverse order leaves it off.
        if (entry->value == &Mask::m_EnableExperimental) {
            Mask::m_EnableLDAlignmentSupport.store(on);
        }
    }
    return Core::OperationReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
}

Common::shared_ptr<Core::Capability> WriteSetCapabilityMask::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    for (const CapabilityMaskSwitch& entry : capabilityMaskSwitches()) {
        // Read once, so that exactly one of the two values is marked current even if another
        // thread stores to the switch meanwhile.
        const bool on = entry.value->load();
        const Common::shared_ptr<Core::Capability> values =
            CacheOperations::stringClass(entry.argumentName, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
        CacheOperations::addInstance(values, entry.onValue, false, on);
        CacheOperations::addInstance(values, entry.offValue, true, !on);
        root->PublishCapability(values);
    }
    return root;
}

} // namespace Operations
