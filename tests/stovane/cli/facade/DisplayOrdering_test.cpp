/*
 * Checks the order in which devices are displayed after sorting by keys. Keys are cached outside
 * the fixture, and a spare shared by several arrays is paired with a different array on successive
 * keyings, so earlier calls influence later ones. The cache is therefore cleared before each
 * independent sort.
 */
#include "cli/facade/DisplayOrdering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/facade/DisplaySortKeys.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;

class DisplayOrderingTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The cache outlives a single test, so it is emptied before new devices are built and
        // keyed.
        clearSortKeyCache();
        machine = std::make_unique<Machine>(root);
        // The offsets run against the drive numbers, so sorting by number would give a different
        // order.
        publish(*machine->ld1, StorageMod::LogicalDrive::ATTR_NAME_DATA_OFFSET, "2000");
        publish(*machine->ld2, StorageMod::LogicalDrive::ATTR_NAME_DATA_OFFSET, "100");
    }

    // The labels of the devices after sorting them.
    std::string sorted(DeviceHandleList devices, bool physicalView = false)
    {
        // Sorts in place, on a copy, because the list is taken by value; the const cases stay
        // untouched.
        Facade::sortDevicesForDisplay(devices, physicalView);
        std::string labels;
        for (const auto& device : devices) {
            labels += (labels.empty() ? "" : " ") + labelOf(device);
        }
        return labels;
    }

    std::unique_ptr<Machine> machine;
};

TEST_F(DisplayOrderingTest, DevicesComeInDisplayOrder)
{
    const Machine& m = *machine;
    struct Case {
        const char* what;
        DeviceHandleList devices;
        std::string order;
    };
    const Case cases[] = {
        {"nothing", {}, ""},
        {"one device", {m.a1}, "a1"},
        {"controllers by name and serial number", {m.c2, m.c1}, "c1 c2"},
        {"logical drives by data offset, not by number", {m.ld1, m.ld2}, "ld2 ld1"},
        {"an array before its logical drives and members, its spare last", {m.sp, m.a2, m.ld1, m.arrayA, m.a1},
         "A ld1 a1 a2 sp"},
        {"a shared spare under each of its arrays", {m.sp, m.arrayB, m.sp, m.arrayA}, "A sp B sp"},
        {"the same device twice stays twice, in input order", {m.a2, m.a1, m.a2}, "a1 a2 a2"},
    };
    for (const Case& item : cases) {
        // Without this, the pairings of sp from one case would carry over into the next that uses
        // it.
        clearSortKeyCache();
        EXPECT_EQ(sorted(item.devices), item.order) << item.what;
    }
}

// After a sort the spare-pairing lists hold what keying the devices afresh up to the
// last-placed one leaves: the next key of the shared spare is under its second array.
TEST_F(DisplayOrderingTest, TheSparePairingsAreThoseOfAFreshKeying)
{
    // Called only for its effect on the pairings: sp is placed under A here, so the next key gives
    // B. Clearing the cache in between would undo that.
    sorted({machine->sp, machine->arrayA});
    EXPECT_EQ(labelOf(getDriveSortKey(machine->sp, false)), "B");
}

} // namespace
