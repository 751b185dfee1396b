#include "cli/facade/DisplayOrdering.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli/facade/DisplaySortKeys.h"

namespace Facade {

void sortDevicesForDisplay(DeviceHandleList& devices, bool physicalView)
{
    if (devices.empty()) {
        return;
    }
    std::vector<std::pair<std::string, Common::shared_ptr<Core::Device>>> keyed;
    keyed.reserve(devices.size());
    for (const auto& device : devices) {
        keyed.emplace_back(getDeviceSortKey(device, physicalView), device);
    }
    // The first device that holds the greatest key: keying again stops there.
    std::size_t last = 0;
    for (std::size_t index = 1; index < keyed.size(); ++index) {
        if (keyed[last].first < keyed[index].first) {
            last = index;
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    clearSortKeyCache();
    for (std::size_t index = 0; index <= last; ++index) {
        getDeviceSortKey(devices[index], physicalView);
    }
    for (std::size_t index = 0; index < keyed.size(); ++index) {
        devices[index] = keyed[index].second;
    }
}

} // namespace Facade
