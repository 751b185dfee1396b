/*
 * Helpers for code that goes through a device's operations: two find the class's operation list
 * and ask an operation's filter about a device, two add attributes to an operation's result.
 */
#include "core/OperationListing.h"

#include "common/PrintfText.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/MAVEModSwitches.h"
#include "core/OperationRegistry.h"
#include "interface/MAVEModNames.h"

namespace Core {

OperationRegistry* RegistryOf(Device& device)
{
    // Device and OperationRegistry are separate bases of a device class, so only a run-time cast
    // can cross from one to the other.
    return dynamic_cast<OperationRegistry*>(&device);
}

FilterReturn ApplyOperationFilter(const DeviceOperation& operation, const Common::shared_ptr<Device>& device)
{
    Common::shared_ptr<Filter> filter = operation.GetFilter();
    return filter ? filter->Apply(device) : FilterReturn();
}

void AddResultAttribute(OperationReturn& result, const char* name, const Common::string& text)
{
    AttributePublisher::PublishAttribute(result, Attribute(name, AttributeValue(text)));
}

void AddPerformTime(OperationReturn& result, const Common::Timer& timer)
{
    if (Interface::MAVEMod::IsProfilingEnabled()) {
        // "%f" prints six decimals, so a quarter of a second becomes "0.250000".
        AddResultAttribute(result, Interface::MAVEMod::OperationReturn::ATTR_NAME_PERFORM_TIME,
                           Common::printfText("%f", timer.elapsedSeconds()));
    }
}

}  // namespace Core
