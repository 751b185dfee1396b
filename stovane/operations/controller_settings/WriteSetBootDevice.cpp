#include "operations/controller_settings/WriteSetBootDevice.h"

#include "common/BootOrder.h"
#include "common/SystemEV.h"
#include "core/FilterReturn.h"
#include "interface/BootSettingNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Result = Interface::MAVEMod::OperationReturn;
using Interface::ConfigMod::ModRoot::ATTR_NAME_BOOT_DEVICE_ORDER;

Core::AttributeValue text(const char* value)
{
    return Core::AttributeValue(Common::string(value));
}

class WriteSetBootDeviceFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override
    {
        Core::FilterReturn result;
        if (!Common::isEVAccessSupported() || !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        }
        return result;
    }
};

}  // namespace

WriteSetBootDevice::WriteSetBootDevice()
    : WriteOperation(Interface::ConfigMod::ModRoot::OPERATION_WRITE_SET_BOOT_DEVICE, newFilter<WriteSetBootDeviceFilter>)
{
}

Core::OperationReturn WriteSetBootDevice::visit(Schema::ModRoot&)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    if (!Common::isEVAccessSupported()) {
        return result;
    }
    const Common::string argument(ATTR_NAME_BOOT_DEVICE_ORDER);
    if (!HasArgument(argument)) {
        return Core::OperationReturn(Common::string(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING));
    }
    if (Common::BootOrder::setFirstBootDevice(GetArgumentValueFor(argument))) {
        return Core::OperationReturn();
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetBootDevice::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    Common::shared_ptr<Core::Capability> order(
        new CapabilityClass(text(ATTR_NAME_BOOT_DEVICE_ORDER), text(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                            text(Cap::ATTR_VALUE_CARDINALITY_SINGLE), text(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                            text(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    bool first = true;
    for (const Common::string& name : Common::BootOrder::getBootDevices()) {
        order->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(name), false, first)));
        first = false;
    }
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    root->PublishCapability(order);
    return root;
}

}  // namespace Operations
