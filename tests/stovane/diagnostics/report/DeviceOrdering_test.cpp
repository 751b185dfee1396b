// The order of sibling devices by port, box and bay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/report/PortBoxBayOrder.h"
#include "stovane/diagnostics/report/ReportTestDevices.h"

namespace {

// One device: its key and its port, box and bay; "-" leaves an attribute out.
struct Place {
    // Names the device in the expected order, where keys are separated by blanks, so it must not
    // contain one itself.
    const char* key;
    const char* port;
    const char* box;
    const char* bay;
};

// Creates the device bare and publishes the attributes one by one, which is what allows a single
// one to be left out.
Common::shared_ptr<Core::Device> placed(const Place& place)
{
    const Common::shared_ptr<Core::Device> device = ReportTest::device(place.key, {});
    const std::pair<const char*, const char*> attributes[] = {
        {"ATTR_NAME_PORT", place.port}, {"ATTR_NAME_BOX", place.box}, {"ATTR_NAME_BAY", place.bay}};
    for (const auto& [name, value] : attributes) {
        // Only "-" means absent. An empty text would be published as an attribute with an empty
        // value.
        if (std::string(value) != "-") {
            device->PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value))));
        }
    }
    return device;
}

// Writes the list as its keys in order, separated by single blanks, so a whole order can be
// compared as one text. An empty list gives an empty text.
std::string keysOf(const QVYUDCOMMON::DeviceList& devices)
{
    std::string keys;
    for (const auto& device : devices) {
        keys += (keys.empty() ? "" : " ") + std::string(CoreTest::KeyOf(device.get()).c_str());
    }
    return keys;
}

// One list to sort, with the expected order written in the form keysOf returns.
struct SortCase {
    const char* what;
    std::vector<Place> input;
    const char* expected;
};

TEST(DeviceOrdering, SortsByPortThenBoxThenBay)
{
    // Ports compare by length first, so "9" comes before "10", while boxes compare as numbers, so
    // 2 comes before 10. A device without a port also separates its neighbours: in "c none a", bay
    // 3 stays ahead of bay 1 because neither is exchanged with the device between them.
    const SortCase cases[] = {
        {"bays of one box", {{"b3", "1I", "1", "3"}, {"b1", "1I", "1", "1"}, {"b2", "1I", "1", "2"}}, "b1 b2 b3"},
        {"an internal port before an external one", {{"e", "1E", "1", "1"}, {"i", "1I", "1", "1"}}, "i e"},
        {"same second character: the first decides", {{"two", "2I", "1", "1"}, {"one", "1I", "1", "1"}}, "one two"},
        {"two non-digit endings other than E keep their order", {{"i", "1I", "1", "1"}, {"x", "1X", "1", "1"}}, "i x"},
        {"a port ending in a letter before one ending in a digit", {{"d", "12", "1", "1"}, {"l", "1I", "1", "1"}}, "l d"},
        {"the shorter port first", {{"ten", "10", "1", "1"}, {"nine", "9", "1", "1"}}, "nine ten"},
        {"equal lengths in text order", {{"b", "11", "1", "1"}, {"a", "10", "1", "1"}}, "a b"},
        {"boxes as numbers", {{"ten", "1I", "10", "1"}, {"two", "1I", "2", "1"}}, "two ten"},
        {"a device without a port stays where it is",
         {{"c", "1I", "1", "3"}, {"none", "-", "-", "-"}, {"a", "1I", "1", "1"}}, "c none a"},
        {"equal ports without a box are never exchanged", {{"x", "1I", "-", "2"}, {"y", "1I", "1", "1"}}, "x y"},
        {"equal boxes without a bay are never exchanged", {{"x", "1I", "1", "-"}, {"y", "1I", "1", "1"}}, "x y"},
        {"the same place is exchanged at every comparison", {{"first", "1I", "1", "1"}, {"second", "1I", "1", "1"}},
         "second first"},
        {"box texts 01 and 1 are the same number: exchanged", {{"zero-one", "1I", "01", "1"}, {"one", "1I", "1", "2"}},
         "one zero-one"},
    };
    for (const SortCase& item : cases) {
        QVYUDCOMMON::DeviceList devices;
        for (const Place& place : item.input) {
            devices.push_back(placed(place));
        }
        QVYUDCOMMON::sortByPortBoxBay(devices);
        EXPECT_EQ(keysOf(devices), item.expected) << item.what;
    }
}

// The two lists in which there is no pair to compare.
TEST(DeviceOrdering, EmptyAndSingleListsStayAsTheyAre)
{
    QVYUDCOMMON::DeviceList none;
    QVYUDCOMMON::sortByPortBoxBay(none);
    EXPECT_TRUE(none.empty());
    QVYUDCOMMON::DeviceList one;
    one.push_back(placed({"only", "1I", "1", "1"}));
    QVYUDCOMMON::sortByPortBoxBay(one);
    EXPECT_EQ(keysOf(one), "only");
}

// Asks the predicate directly and in both directions, so that an answer of true for either order
// of 1I and 1E would show up.
TEST(DeviceOrdering, ThePredicateOfPortsThatDifferOnlyInTheirEnding)
{
    EXPECT_TRUE(QVYUDCOMMON::lessByPortBoxBay(placed({"i", "1I", "1", "1"}), placed({"e", "1E", "1", "1"})));
    EXPECT_FALSE(QVYUDCOMMON::lessByPortBoxBay(placed({"e", "1E", "1", "1"}), placed({"i", "1I", "1", "1"})));
}

} // namespace
