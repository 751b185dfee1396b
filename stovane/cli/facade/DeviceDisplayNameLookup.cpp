#include "cli/facade/DeviceDisplayNameLookup.h"

#include "cli/output/CLIStringMapper.h"
#include "common/DeviceDisplayName.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"

namespace {

// The device model as the display-name routine reads it.
struct CoreDeviceModel {
    using DevicePtr = Common::shared_ptr<Core::Device>;
    using AttributeValue = Core::AttributeValue;
    using Finder = Core::DeviceFinder;
};

} // namespace

Common::string getDeviceDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> target = device;
    const Common::shared_ptr<QVYUDCOMMON::StringMapper> mapper = defaultStringMapper;
    return Common::getControllerDisplayName<CoreDeviceModel>(target, mapper);
}
