#include "cli/target/CommandTarget.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TargetWords.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;

constexpr const char ONLY_ALL[] =
    "<controller> td all show [detail] is currently the only syntax supported for targeting tape drives.";

} // namespace

bool CTarget::resolveTapeDrives(const std::string& word)
{
    const DevicePtr start = firstDevice();
    if (!start) {
        return false;
    }
    if (reportErrorIf(word != Grammar::TargetWords::ALL, ONLY_ALL)) {
        return false;
    }
    DevicePtr root = start;
    if (isOfType(start, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        root = storageSystemOrSelf(start);
    }
    replaceWith(findBelow(root, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE}}));
    // A controller whose tape drives could not be read says so, rather than that it has none.
    return foundOrReportUnreadDevices(root, "The specified controller does not have any tape drives identified by '" + word + "'");
}
