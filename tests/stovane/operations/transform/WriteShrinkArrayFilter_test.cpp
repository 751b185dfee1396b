/*
 * Applies the filter that WriteShrinkArray hands out to an array and compares the reason it
 * answers. The table cases start from the same shrinkable array, change it, and name the one
 * reason expected, or none when the shrink is available. Cases that break two conditions at once
 * pin down which test comes first. An array without logical drives has its own test, since it is
 * answered before the controller or array status counts.
 */
#include "ShrinkTree.h"
#include "core/Filter.h"
#include "operations/transform/WriteShrinkArray.h"

#include <gtest/gtest.h>

#include <functional>

// Whether an array may be shrunk now: the tests in their order, the first failing one
// deciding.
namespace {

using namespace ShrinkTest;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// Takes the filter from the operation as a caller would and applies it while the operation is
// still in scope.
Core::FilterReturn applyFilter(const Common::shared_ptr<Schema::Array>& array)
{
    Operations::WriteShrinkArray operation;
    const Common::shared_ptr<Core::Filter> filter = operation.GetFilter();
    return filter->Apply(array);
}

// The change may be a lambda or one of the named helpers below, such as failLogicalDrive.
struct FilterCase {
    const char* name;
    std::function<void(Tree&)> change;
    const char* reason;  // nullptr: available
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class ShrinkAvailability : public ::testing::TestWithParam<FilterCase> {};

// Four drives holding a RAID 5 logical drive that fits on three, on a healthy controller.
TEST_P(ShrinkAvailability, TheFirstFailingTestDecides)
{
    const FilterCase& c = GetParam();
    Tree tree(4);
    // Two drives' worth of blocks fits on three of the four drives, so one may leave and the
    // unchanged tree is available.
    tree.addLogicalDrive(0, DriveNames::ATTR_VALUE_RAID_5, 2 * USABLE_BLOCKS, 100);
    // Runs after the logical drive is added, because NoDriveCanLeave changes that drive's size.
    c.change(tree);
    const Core::FilterReturn result = applyFilter(tree.array);
    // Returns early, so a null reason is never compared with a string. An available answer must
    // also carry no reason attribute.
    if (c.reason == nullptr) {
        EXPECT_TRUE(result.m_available);
        EXPECT_FALSE(result.HasAttribute(Unavailable::ATTR_NAME_UNAVAILABLE_REASON));
        return;
    }
    EXPECT_FALSE(result.m_available);
    EXPECT_EQ(result.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON), c.reason);
}

void setArrayStatus(Tree& tree, const char* status)
{
    publish(*tree.array, ArrayNames::ATTR_NAME_STATUS, status);
}

// Serves as a second fault beside another one, to show which of the two tests is reached first.
void setControllerStatusBad(Tree& tree)
{
    publish(*tree.tree.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_NOT_OK");
}

// Adds a small second logical drive and fails that one. The first stays healthy, so one failed
// logical drive is enough to block the shrink.
void failLogicalDrive(Tree& tree)
{
    // Starts at offset 200 on the drives, clear of the first logical drive, which takes 100 blocks
    // on each.
    tree.addLogicalDrive(1, DriveNames::ATTR_VALUE_RAID_5, 10, 5, 200);
    publish(*tree.logicalDrives.back(), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
}

// Cases with one fault show that a test exists, and those with two show its place. A missing array
// status is refused like a bad one, and unlike for a replace, a spare that is too small blocks the
// shrink. NoDriveCanLeave raises the total to four drives' worth, so all four must stay.
const FilterCase FILTER_CASES[] = {
    {"Available", [](Tree&) {}, nullptr},
    {"CacheArray",
     [](Tree& tree) {
         // The array type is tested before the controller status, so the bad controller status
         // doesn't show in the answer.
         publish(*tree.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
         setControllerStatusBad(tree);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
    {"ControllerWithCacheDrive",
     [](Tree& tree) { publish(*tree.tree.controller, ControllerNames::ATTR_NAME_CACHE_ARRAY_COUNT, "1"); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE},
    {"ControllerStatusHidesArrayStatus",
     [](Tree& tree) {
         // Both statuses are bad, and the controller's is the one reported.
         setControllerStatusBad(tree);
         setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_FAILED);
     },
     Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
    {"Transforming",
     [](Tree& tree) {
         publish(*tree.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
    {"CacheStatus",
     [](Tree& tree) { publish(*tree.tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_FAILED"); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
    {"NoArrayStatus", [](Tree& tree) { tree.array->UnpublishAttribute(Common::string(ArrayNames::ATTR_NAME_STATUS)); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"SpareTooSmall", [](Tree& tree) { setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"NoAceFlag",
     [](Tree& tree) { tree.tree.controller->UnpublishPrivateAttribute(Common::string(ControllerNames::ATTR_NAME_ACE_SUPPORTED)); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
    {"AceOff", [](Tree& tree) { setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_FALSE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
    {"AcePublicOnly",
     [](Tree& tree) {
         // The flag is then present as a public attribute only, with the value that would allow
         // the shrink. The refusal shows that the private attribute is the one read.
         tree.tree.controller->UnpublishPrivateAttribute(Common::string(ControllerNames::ATTR_NAME_ACE_SUPPORTED));
         publish(*tree.tree.controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
    {"FailedLogicalDrive", failLogicalDrive, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    {"ArrayStatusBeforeFailedDrive",
     [](Tree& tree) {
         // With both faults in place the array status is reported, so it is tested before the
         // logical drives are.
         failLogicalDrive(tree);
         setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_FAILED);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"NoDriveCanLeave",
     [](Tree& tree) { publish(*tree.logicalDrives[0], DriveNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(4 * USABLE_BLOCKS).c_str()); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED},
};

INSTANTIATE_TEST_SUITE_P(Tests, ShrinkAvailability, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ShrinkAvailabilityOfAnEmptyArray, IsUnknownBeforeTheControllerIsLookedAt)
{
    // The empty list leaves the array without logical drives. The two bad statuses set next would
    // give reasons of their own if they were tested first.
    Tree tree(4, {});
    setControllerStatusBad(tree);
    setArrayStatus(tree, ArrayNames::ATTR_VALUE_STATUS_FAILED);
    const Core::FilterReturn result = applyFilter(tree.array);
    EXPECT_FALSE(result.m_available);
    EXPECT_EQ(result.GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON), Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
}

}  // namespace
