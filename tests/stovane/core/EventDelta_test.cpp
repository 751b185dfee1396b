/*
 * Checks how two device trees are compared and reported to a subscriber as deleted, new and
 * changed devices. The delta tests build an old and a new tree, pass both through the fixture and
 * read the outcome from the log, which Lines condenses to one text per event. A fixed wall clock
 * stands in for the process-wide one while a fixture lives, so timestamps can be compared as exact
 * text. The final test checks the time format by itself.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "ModelTrees.h"
#include "core/EventDelta.h"
#include "core/Time.h"
#include "interface/MAVEModNames.h"

namespace {

using namespace EventTest;
using CoreTest::Attach;
using CoreTest::MakeTyped;
using CoreTest::Node;
using CoreTest::Publish;
namespace Event = Interface::MAVEMod::Event;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;

// Seconds since the epoch of a local time.
std::int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0, so January 2010 becomes 110 and
    // 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving applies; a fixed 0 could shift
    // summer dates by an hour.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

class FixedWallClock : public Core::WallClock {
public:
    // Installs itself for the whole process, and the destructor resets that to null so no pointer
    // to a dead clock remains. Only one may live at a time: a second would clear the first on its
    // way out.
    explicit FixedWallClock(std::int64_t seconds) : m_seconds(seconds) { Core::setWallClock(this); }
    ~FixedWallClock() override { Core::setWallClock(nullptr); }
    std::int64_t secondsSinceEpoch() override { return m_seconds; }

private:
    std::int64_t m_seconds;
};

// "<qualifier> <unique id> [<attribute> [old=<text>] [new=<text>]]" of each event.
std::vector<std::string> Lines(EventLog& log)
{
    std::vector<std::string> lines;
    for (const auto& [subscriber, record] : log.Entries()) {
        auto text = [&record](const char* name) {
            // An absent name becomes empty text, so a line can be built from an event that lacks
            // some attributes.
            auto found = record.find(name);
            return found == record.end() ? std::string() : found->second;
        };
        // Cuts off the common prefix; sizeof also counts the closing zero, hence the minus 1. The
        // qualifier of a removed device is left as "DELETED_DEVICE". A text shorter than the
        // prefix makes substr throw, so an event without a qualifier fails the test.
        std::string line = text(Event::ATTR_NAME_EVENT_QUALIFIER).substr(sizeof("ATTR_VALUE_EVENT_QUALIFIER_") - 1) +
                           " " + text(Event::ATTR_NAME_UNIQUE_ID);
        if (record.count(Event::ATTR_NAME_ATTR_NAME) != 0) {
            line += " " + text(Event::ATTR_NAME_ATTR_NAME);
        }
        // Goes by presence and not by text, so a value that is there but empty would print as
        // "old=" and differ from a missing one.
        if (record.count(Event::ATTR_NAME_OLD_VALUE) != 0) {
            line += " old=" + text(Event::ATTR_NAME_OLD_VALUE);
        }
        if (record.count(Event::ATTR_NAME_NEW_VALUE) != 0) {
            line += " new=" + text(Event::ATTR_NAME_NEW_VALUE);
        }
        lines.push_back(line);
    }
    return lines;
}

// root -> c (controller) -> d1, d2 (drives); the same shape for every call.
Node Tree()
{
    // Each call makes new objects, so two trees are equal in content without sharing a device.
    Node root = MakeTyped("root", "ROOT");
    Node controller = Attach(*root, MakeTyped("c", "CONTROLLER"));
    Publish(*controller, "ATTR_NAME_STATUS", "OK");
    Attach(*controller, MakeTyped("d1", "DRIVE"));
    Attach(*controller, MakeTyped("d2", "DRIVE"));
    return root;
}

// The index must be below the number of children, since the walk does not check for the end.
DevicePtr Child(const Node& parent, std::size_t index)
{
    Core::ChildIterator child = parent->BeginChild();
    for (std::size_t i = 0; i < index; ++i) {
        ++child;
    }
    return *child;
}

class EventDeltaTest : public ::testing::Test {
protected:
    void Delta(const DevicePtr& oldDevice, const DevicePtr& newDevice)
    {
        delta.PublishDelta(subscriber, oldDevice, newDevice);
    }

    FixedWallClock clock{LocalSeconds(2010, 1, 1, 0, 0, 9)};
    // Declared before the subscriber that writes to it, so it is built earlier and destroyed
    // later.
    EventLog log;
    Common::shared_ptr<Core::EventSubscriber> subscriber = Subscriber(log, "s");
    EventDelta delta;
};

TEST_F(EventDeltaTest, IdenticalTreesAndMissingTreesYieldNothing)
{
    Delta(Tree(), Tree());
    // Two empty pointers are valid input and leave nothing to compare.
    Delta(DevicePtr(), DevicePtr());
    delta.PublishDeviceAddedOrRemoved(subscriber, Tree(), Tree());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventDeltaTest, RemovedSubtreeYieldsOneDeletedEventPerDeviceParentFirst)
{
    // The root is in both trees and yields no event; only c and what hangs below it are reported.
    Node newTree = MakeTyped("root", "ROOT");
    Delta(Tree(), newTree);

    EXPECT_EQ(Lines(log), (std::vector<std::string>{"DELETED_DEVICE root,c", "DELETED_DEVICE root,c,d1",
                                                    "DELETED_DEVICE root,c,d2"}));
    const EventRecord record = log.Entries().front().second;
    // Comparing the whole record makes an extra attribute fail too. A deleted device brings its
    // own attributes along, here status, type and id, next to the qualifier and the timestamp.
    EXPECT_EQ(record, (EventRecord{
                          {"ATTR_NAME_EVENT_QUALIFIER", "ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE"},
                          {"ATTR_NAME_EVENT_TIME_STAMP", "2010:01:01:00:00:09"},
                          {"ATTR_NAME_STATUS", "OK"},
                          {"ATTR_NAME_TYPE", "CONTROLLER"},
                          {"ATTR_NAME_UNIQUE_ID", "root,c"},
                      }));
}

TEST_F(EventDeltaTest, AddedSubtreeYieldsNewEventsParentFirst)
{
    Delta(MakeTyped("root", "ROOT"), Tree());
    EXPECT_EQ(Lines(log),
              (std::vector<std::string>{"NEW_DEVICE root,c", "NEW_DEVICE root,c,d1", "NEW_DEVICE root,c,d2"}));
}

TEST_F(EventDeltaTest, AttributeChangesComeRemovedAndChangedFirstThenAdded)
{
    Node oldTree = Tree();
    Node newTree = Tree();
    DevicePtr oldController = Child(oldTree, 0);
    DevicePtr newController = Child(newTree, 0);
    Publish(*oldController, "b", "gone");
    Publish(*oldController, "c", "before");
    Publish(*newController, "c", "after");
    Publish(*newController, "a", "arrived");
    Publish(*oldController, "number", "1");
    // Text "1" became the number 1. Both print alike, but the change of type counts as a change,
    // hence "old=1 new=1" below.
    newController->PublishAttribute(Core::Attribute("number", Core::AttributeValue(std::uint32_t{1})));
    Publish(*oldController, "emptied", "full");
    // Changing to empty text is still a change, but the event then carries no new value, just
    // "old=full".
    newController->PublishAttribute(Core::Attribute("emptied", Core::AttributeValue("")));

    Delta(oldTree, newTree);

    // The first four are in name order and cover what the old device had; "a" would sort ahead of
    // them but is new, so it comes last. Status and type are equal and stay silent.
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "CHANGED_DEVICE root,c b old=gone",
                              "CHANGED_DEVICE root,c c old=before new=after",
                              "CHANGED_DEVICE root,c emptied old=full",
                              "CHANGED_DEVICE root,c number old=1 new=1",
                              "CHANGED_DEVICE root,c a new=arrived",
                          }));
    const EventRecord record = log.Entries().front().second;
    EXPECT_EQ(record.count("ATTR_NAME_STATUS"), 0u) << "changed events carry no device attributes";
    EXPECT_EQ(record.at(Event::ATTR_NAME_TYPE), "CONTROLLER");
}

TEST_F(EventDeltaTest, EachNewChildMatchesOneOldChildFirstInNewOrderWins)
{
    Node oldTree = MakeTyped("root", "ROOT");
    Attach(*oldTree, MakeTyped("c", "CONTROLLER"));
    // Two new children that the old child calls the same: the second one is new.
    Node newTree = MakeTyped("root", "ROOT");
    for (bool second : {false, true}) {
        Node twin = MakeTyped("c", "CONTROLLER");
        // Set by hand because the twins do not go through PublishDevice, which would give them the
        // id but also merge the second into the first.
        Publish(*twin, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, "root,c");
        if (second) {
            Publish(*twin, "ATTR_NAME_STATUS", "OK");
        }
        newTree->AddChild(twin);
    }

    // The first twin is paired with the old c and equals it, so it yields nothing. No old child is
    // left for the second, which is reported as new.
    Delta(oldTree, newTree);

    ASSERT_EQ(Lines(log), std::vector<std::string>{"NEW_DEVICE root,c"});
    // The status was given to the second twin only, so it shows which of the two was reported.
    EXPECT_EQ(log.Entries()[0].second.at("ATTR_NAME_STATUS"), "OK");
}

TEST_F(EventDeltaTest, RootsThatAreNotTheSameStillHaveTheirChildrenCompared)
{
    Node oldTree = MakeTyped("root", "ROOT");
    Publish(*Attach(*oldTree, MakeTyped("c", "CONTROLLER")), "ATTR_NAME_STATUS", "OK");
    // Key and type of the root both differ, yet no event is expected for the root itself.
    Node newTree = MakeTyped("other", "OTHER_ROOT");
    Publish(*Attach(*newTree, MakeTyped("c", "CONTROLLER")), "ATTR_NAME_STATUS", "FAILED");

    Delta(oldTree, newTree);

    // The two controllers are matched although their ids differ, so the id itself shows up as a
    // changed attribute. The event is filed under the old id, "root,c".
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "CHANGED_DEVICE root,c ATTR_NAME_STATUS old=OK new=FAILED",
                              "CHANGED_DEVICE root,c ATTR_NAME_UNIQUE_ID old=root,c new=other,c",
                          }));
}

TEST(CommonTimeTest, PrintsLocalTimeWithColonsAndSurvives2038)
{
    // Single digits are padded to two places: month 3 prints as 03 and second 5 as 05.
    EXPECT_EQ(Common::time(LocalSeconds(2009, 3, 7, 14, 3, 5)).toString(), "2009:03:07:14:03:05");
    EXPECT_EQ(Common::time(LocalSeconds(2010, 1, 1, 0, 0, 9)).toString(), "2010:01:01:00:00:09");
    // Lies beyond January 2038, where a signed 32-bit count of seconds overflows, so the seconds
    // must stay 64 bits wide throughout.
    EXPECT_EQ(Common::time(LocalSeconds(2040, 6, 1, 12, 30, 0)).toString(), "2040:06:01:12:30:00");
}

}  // namespace
