/*
 * Applies the filter of WriteJoinArray to a split array and compares the availability and the
 * reason it gives. Each table entry changes a fresh SplitArrays tree or the global masks, and the
 * filter then runs once on the array. Entries that break two conditions at once fix the order of
 * the tests, because the reason shows which one was reached first. The masks are static and shared
 * by the whole process, so the fixture clears them after each case.
 */
#include "JoinTree.h"
#include "core/Filter.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/transform/WriteJoinArray.h"

#include <gtest/gtest.h>

#include <functional>

// Whether a split array may be joined now: the tests in their order, the first failing one
// deciding.
namespace {

using namespace JoinTest;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

// One change to a joinable tree and the reason expected from it; some changes deliberately break
// two conditions.
struct FilterCase {
    const char* name;
    std::function<void(SplitArrays&)> change;
    const char* reason;  // nullptr: available
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class JoinAvailability : public ::testing::TestWithParam<FilterCase> {
protected:
    // Runs after a failed case as well. A mask left on would change the answer of the cases that
    // follow in the same process.
    ~JoinAvailability() override
    {
        Masks::m_EnableZAMMasking = false;
        Masks::m_EnableOfflineSupport = false;
    }
};

TEST_P(JoinAvailability, TheFirstFailingTestDecides)
{
    const FilterCase& c = GetParam();
    SplitArrays tree;
    // The change has to come before the filter runs, since the filter judges the attributes and
    // masks as they stand at that moment.
    c.change(tree);
    Operations::WriteJoinArray operation;
    const Core::FilterReturn result = operation.GetFilter()->Apply(tree.array);
    EXPECT_EQ(result.m_available, c.reason == nullptr);
    // An available operation must carry no reason, which reads back as an empty string.
    EXPECT_EQ(result.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON), c.reason == nullptr ? "" : c.reason);
}

void setArrayStatus(SplitArrays& tree, const char* status)
{
    publish(*tree.array, ArrayNames::ATTR_NAME_STATUS, status);
}

void setRaid(SplitArrays& tree, std::uint16_t number, const char* raid)
{
    publish(*tree.drives[number], DriveNames::ATTR_NAME_RAID, raid);
}

// With this attribute set, mirrored levels pass the level test of the filter; without it a RAID 1
// drive is reported as not RAID 0.
void allowNWay(SplitArrays& tree)
{
    setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, ControllerNames::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
}

// An array whose spare is too small may still be joined, while an initializing drive, a failed
// status and a missing status each block it. NoPartner changes the signature of drive 10 alone:
// the array itself passes its tests, and the search for a match fails at the end.
const FilterCase FILTER_CASES[] = {
    {"Available", [](SplitArrays&) {}, nullptr},
    {"SplitMirrorsOff",
     [](SplitArrays& tree) {
         setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_SPLIT_MIRROR_ENABLED, ControllerNames::ATTR_VALUE_SPLIT_MIRROR_ENABLED_FALSE);
         // The failed array status would give a reason of its own. Getting the split mirror reason
         // shows that the controller is tested before the array.
         setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_FAILED);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
    {"MaskedWithoutOfflineSupport", [](SplitArrays&) { Masks::m_EnableZAMMasking = true; },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED},
    {"MaskedWithOfflineSupport",
     [](SplitArrays&) {
         Masks::m_EnableZAMMasking = true;
         // The second mask lifts the block set by the first, so the array is available again.
         Masks::m_EnableOfflineSupport = true;
     },
     nullptr},
    {"SpareTooSmall", [](SplitArrays& tree) { setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL); }, nullptr},
    {"Initializing", [](SplitArrays& tree) { setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
    {"Failed", [](SplitArrays& tree) { setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_FAILED); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"NoStatus", [](SplitArrays& tree) { tree.array->UnpublishAttribute(Common::string(ArrayNames::ATTR_NAME_STATUS)); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"StatusBeforeLevel",
     [](SplitArrays& tree) {
         publish(*tree.drives[0], DriveNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
         // Drive 0 now has a bad status and a bad level. The status reason must win, so the status
         // is tested first.
         setRaid(tree, 0, DriveNames::ATTR_VALUE_RAID_5);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
    {"Raid5", [](SplitArrays& tree) { setRaid(tree, 1, DriveNames::ATTR_VALUE_RAID_5); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0},
    {"Raid1WithoutNWay", [](SplitArrays& tree) { setRaid(tree, 1, DriveNames::ATTR_VALUE_RAID_1); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0},
    // A RAID 1+0 drive passes with N-way mirroring; its RAID 1+0 partner cannot pair with it.
    {"Raid10WithNWayButNoPartner",
     [](SplitArrays& tree) {
         allowNWay(tree);
         setRaid(tree, 1, DriveNames::ATTR_VALUE_RAID_10);
         setRaid(tree, 11, DriveNames::ATTR_VALUE_RAID_10);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND},
    {"NoPartner", [](SplitArrays& tree) { publish(*tree.drives[10], DriveNames::ATTR_NAME_SIGNATURE, "0x1"); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND},
};

INSTANTIATE_TEST_SUITE_P(Tests, JoinAvailability, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(JoinAvailabilityOfAnEmptyArray, IsNotSaved)
{
    // Zero pairs leave the array without logical drives. That must be reported as an array not
    // saved, rather than as a missing partner.
    SplitArrays tree(0);
    Operations::WriteJoinArray operation;
    const Core::FilterReturn result = operation.GetFilter()->Apply(tree.array);
    EXPECT_EQ(result.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
}

}  // namespace
