#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DeviceBlinkNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Blink = Interface::ConfigMod::ArrayController;

constexpr const char* BLINK_OPERATION = Blink::OPERATION_WRITE_DEVICE_BLINK;
constexpr const char DEFAULT_BLINK_SECONDS[] = "3600";
constexpr const char BLINK_OFF[] = "0";

bool offersBlink(const DevicePtr& device) { return device && device->HasOperation(Common::string(BLINK_OPERATION)); }

// A device of an external storage system that cannot blink itself is blinked through the
// first enclosure of the storage system that can; without one the storage system is asked.
DevicePtr deviceToBlink(const DevicePtr& target)
{
    if (offersBlink(target) ||
        !Facade::DeviceQueries::parentIsOfType(target, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return target;
    }
    const DevicePtr storageSystem = target->GetParent();
    for (auto child = storageSystem->BeginChild(); child != storageSystem->EndChild(); ++child) {
        if (Facade::DeviceQueries::isOfType(*child,
                                    Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) &&
            offersBlink(*child)) {
            return *child;
        }
    }
    return storageSystem;
}

void setText(Core::DeviceOperation& operation, const char* name, const Common::string& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::Attribute(name, Core::AttributeValue(value))));
}

} // namespace

void StorageUTILS::modifyLED(const Common::shared_ptr<Core::Device>& device, bool on, const std::string& duration)
{
    const DevicePtr blinking = deviceToBlink(device);
    if (!offersBlink(blinking)) {
        CError::reportUnsupportedOperation(blinking, BLINK_OPERATION);
        return;
    }
    if (m_syntaxError) {
        return;
    }
    const std::string interval = !on ? BLINK_OFF : duration.empty() ? DEFAULT_BLINK_SECONDS : duration;
    const Common::shared_ptr<Core::DeviceOperation> operation = blinking->GetOperation(Common::string(BLINK_OPERATION));
    setText(*operation, Blink::ATTR_NAME_BLINK_INTERVAL, Common::string(interval.c_str()));
    setText(*operation, Blink::ATTR_NAME_CONCATENATE, Common::string(Blink::ATTR_VALUE_CONCATENATE_TRUE));
    // The device named in the command, also when an enclosure blinks for it.
    setText(*operation, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID,
            Facade::DeviceQueries::valueOf(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
    m_facade.checkOperationReturn(blinking->PerformOperation(operation));
}
