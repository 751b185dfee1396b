/*
 * Orders devices by port, then box, then bay. sortByPortBoxBay compares neighbours with
 * lessByPortBoxBay, which consults the next part only when the previous one is equal as text. The
 * comparison can be true both ways round, so it does not suit standard sort algorithms, which need
 * a strict weak order.
 */
#include "diagnostics/report/PortBoxBayOrder.h"

#include <cstdint>
#include <iterator>
#include <utility>

#include "common/NumberParsing.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t locationNumber(const Core::Device& device, const char* name)
{
    // Boxes and bays compare as numbers, so 9 comes before 10.
    return static_cast<std::int32_t>(Common::toNumber<unsigned long>(device.GetValueFor(name)));
}

// Among two-character ports, one ending in a non-digit precedes one ending in a digit. With the
// same non-digit ending the first character decides, so "1I" precedes "2I"; with different ones a
// port ending in E goes behind, so "1I" precedes "1E". For other lengths the shorter port is
// first.
bool portBefore(const Common::string& first, const Common::string& second)
{
    if (first.size() == 2 && second.size() == 2) {
        const bool firstDigit = isDigit(first[1]);
        const bool secondDigit = isDigit(second[1]);
        if (firstDigit && secondDigit) {
            return first < second;
        }
        if (firstDigit != secondDigit) {
            return secondDigit;
        }
        if (first[1] == second[1]) {
            return static_cast<signed char>(first[0]) < static_cast<signed char>(second[0]);
        }
        return first[1] != 'E';
    }
    if (first.size() == second.size()) {
        return first < second;
    }
    return first.size() < second.size();
}

} // namespace

bool lessByPortBoxBay(const Common::shared_ptr<Core::Device>& first, const Common::shared_ptr<Core::Device>& second)
{
    if (!first->HasAttribute(Drive::ATTR_NAME_PORT) || !second->HasAttribute(Drive::ATTR_NAME_PORT)) {
        return true;
    }
    const Common::string firstPort = first->GetValueFor(Drive::ATTR_NAME_PORT);
    const Common::string secondPort = second->GetValueFor(Drive::ATTR_NAME_PORT);
    if (!(firstPort == secondPort)) {
        return portBefore(firstPort, secondPort);
    }
    if (!first->HasAttribute(Drive::ATTR_NAME_BOX) || !second->HasAttribute(Drive::ATTR_NAME_BOX)) {
        return true;
    }
    if (!(first->GetValueFor(Drive::ATTR_NAME_BOX) == second->GetValueFor(Drive::ATTR_NAME_BOX))) {
        return locationNumber(*first, Drive::ATTR_NAME_BOX) < locationNumber(*second, Drive::ATTR_NAME_BOX);
    }
    if (!first->HasAttribute(Drive::ATTR_NAME_BAY) || !second->HasAttribute(Drive::ATTR_NAME_BAY)) {
        return true;
    }
    return locationNumber(*first, Drive::ATTR_NAME_BAY) < locationNumber(*second, Drive::ATTR_NAME_BAY);
}

void sortByPortBoxBay(DeviceList& devices)
{
    // Four devices take passes of 3, 2 and 1 comparisons. Lists with fewer than two entries are
    // never dereferenced.
    for (std::size_t passLength = devices.size(); passLength > 1; --passLength) {
        auto earlier = devices.begin();
        for (std::size_t pair = 1; pair < passLength; ++pair) {
            auto later = std::next(earlier);
            if (!lessByPortBoxBay(*earlier, *later)) {
                // Exchanges the pointers, not the list nodes, so both iterators stay valid.
                std::swap(*earlier, *later);
            }
            earlier = later;
        }
    }
}

} // namespace QVYUDCOMMON
