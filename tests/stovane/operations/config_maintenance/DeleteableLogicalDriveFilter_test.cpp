/*
 * Checks which reason the deletion filter gives for a logical drive, or that it allows the
 * deletion. A table drives the main test: each case takes a freshly built healthy tree in which
 * both drives of array A may be deleted, changes nothing or a detail or two, and asks about the
 * first or the last drive. Cases with two changes show which test comes first or which one is not
 * made. A separate test asks about a drive of the cache array, which the table's targets cannot
 * name.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Any.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "operations/config_maintenance/DeleteableLogicalDriveFilter.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

namespace {

using namespace DeletionTest;

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReasons = Interface::StorageMod::UnavailableOperationReason;
namespace ReasonNames = Interface::MAVEMod::UnavailableOperationReason;

// A healthy controller (status and cache OK, a transformation cache, moves supported) with
// data array A of logical drives 1 and 2 (its last), and the cache array C of cache logical
// drives 8 and 9 (its last); every drive is free of the operating system.
struct Healthy {
    Healthy()
    {
        Core::Device& controller = *tree.controller;
        publish(controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024");
        setMoveSupport(ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE);
        a = tree.addArray(0, {0, 1});
        ld1 = tree.addLogicalDrive(*a, 1, 0);
        ld2 = tree.addLogicalDrive(*a, 2, 100);
        // The array names its last drive by number, as text: "2" is ld2, so ld1 counts as a drive
        // before others. Array C does the same with "9" for ld9.
        publish(*a, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "2");
        c = tree.addArray(1, {2}, true);
        ld8 = tree.addLogicalDrive(*c, 8, 0);
        ld9 = tree.addLogicalDrive(*c, 9, 100);
        publish(*c, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "9");
    }
    // Move support is a private attribute holding a text wrapped in Any, so the publish helper
    // does not fit. The cases call this again to replace the value that the constructor set.
    void setMoveSupport(const char* value)
    {
        tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
            Common::string(ControllerNames::ATTR_NAME_MOVE_LUN_SUPPORTED), Common::Any(Common::string(value))));
    }

    Tree tree;
    Common::shared_ptr<Schema::Array> a;
    Common::shared_ptr<Schema::Array> c;
    Common::shared_ptr<Schema::LogicalDrive> ld1;
    Common::shared_ptr<Schema::LogicalDrive> ld2;
    Common::shared_ptr<Schema::LogicalDrive> ld8;
    Common::shared_ptr<Schema::LogicalDrive> ld9;
};

// First stands for ld1 and Last for ld2, both in array A.
enum class Target { First, Last };

struct Case {
    const char* name;
    // Applied to the healthy tree before the filter runs. It is a plain function pointer, so the
    // lambdas in the table must not capture anything.
    void (*change)(Healthy&);
    Target target;
    const char* reason; // nullptr: available
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case. A failing
// case is then shown by its name instead of by its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Changes array A only; the cache array C publishes no status in this tree's setup.
void arrayStatus(Healthy& h, const char* status)
{
    publish(*h.a, ArrayNames::ATTR_NAME_STATUS, status);
}

// Each row gives a name, the change, the drive asked about and the reason expected. The same
// change often appears with both targets, because a fault that stops the first drive may leave the
// last one deletable.
const Case CASES[] = {
    {"TheLastDriveOfAHealthyArray", [](Healthy&) {}, Target::Last, nullptr},
    {"ADriveBeforeOthersOfAHealthyArray", [](Healthy&) {}, Target::First, nullptr},
    {"ADriveWithoutNumber", [](Healthy& h) { h.ld2->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER); }, Target::Last,
     ReasonNames::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
    {"AnArrayThatDoesNotNameItsLast",
     [](Healthy& h) {
         // Two changes settle the order. A missing in-use attribute alone would give the in-use
         // reason, so the unknown reason shows that the array's missing last drive is noticed
         // earlier.
         h.a->UnpublishAttribute(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE);
         h.ld2->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS);
     },
     Target::Last, ReasonNames::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
    // The last drive meets only the caching, not-configured and in-use tests.
    {"TheLastDriveOfAnArrayNotOK", [](Healthy& h) { arrayStatus(h, "ATTR_VALUE_STATUS_FAILED"); }, Target::Last, nullptr},
    {"TheLastDriveWithoutMoveSupport",
     [](Healthy& h) { h.setMoveSupport(ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_FALSE); }, Target::Last, nullptr},
    {"TheLastDriveOfAControllerNotOK",
     [](Healthy& h) { publish(*h.tree.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
     Target::Last, nullptr},
    {"TheLastDriveBesideAFailedSibling",
     [](Healthy& h) { publish(*h.ld1, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); }, Target::Last,
     nullptr},
    // A drive before others must pass them all, in order.
    {"ADriveBeforeOthersOfAControllerNotOK",
     [](Healthy& h) { publish(*h.tree.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
     Target::First, StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
    {"ADriveBeforeOthersOfATransformingArray",
     [](Healthy& h) { publish(*h.a, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE); },
     Target::First, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
    {"ADriveBeforeOthersWithABadCache",
     [](Healthy& h) { h.tree.controller->UnpublishAttribute(ControllerNames::ATTR_NAME_CACHE_STATUS); }, Target::First,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
    {"ADriveBeforeOthersOnACachingController",
     [](Healthy& h) { publish(*h.tree.controller, ControllerNames::ATTR_NAME_CACHE_ARRAY_COUNT, "1"); }, Target::First,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE},
    {"ANotConfiguredDrive",
     [](Healthy& h) { publish(*h.ld2, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_NOT_CONFIGURED); },
     Target::Last, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED},
    {"ADriveBeforeOthersOfAnArrayNotOK", [](Healthy& h) { arrayStatus(h, "ATTR_VALUE_STATUS_FAILED"); }, Target::First,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"ADriveBeforeOthersOfAnInitializingArray",
     [](Healthy& h) {
         // Missing move support would refuse the drive by itself as not supported. The reason
         // expected shows that the array's status is tested first, and that this status has a
         // reason of its own instead of the general one for an array that is not OK.
         arrayStatus(h, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE);
         h.setMoveSupport(ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_FALSE);
     },
     Target::First, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
    {"ADriveBeforeOthersWithoutMoveSupport",
     [](Healthy& h) { h.setMoveSupport(ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_FALSE); }, Target::First,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
    {"ADriveBeforeOthersBesideAFailedSibling",
     [](Healthy& h) { publish(*h.ld2, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); }, Target::First,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    {"AFailedDriveThatIsTheOnlyFailedOne",
     [](Healthy& h) { publish(*h.ld1, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); }, Target::First,
     nullptr},
    {"ADriveInUse",
     [](Healthy& h) { publish(*h.ld1, DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE); },
     Target::First, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS},
    {"ADriveThatDoesNotSayItIsFree", [](Healthy& h) { h.ld2->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS); },
     Target::Last, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS},
    // Caching pairs: each member must be the last of its array.
    {"ACachedDriveBeforeOthers", [](Healthy& h) { Tree::pair(*h.ld1, *h.ld9); }, Target::First,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY},
    {"ACachedLastDriveWhoseCacheIsTheLastOfTheCacheArray", [](Healthy& h) { Tree::pair(*h.ld2, *h.ld9); }, Target::Last, nullptr},
    {"ACachedLastDriveWhoseCacheIsNotTheLastOfTheCacheArray", [](Healthy& h) { Tree::pair(*h.ld2, *h.ld8); }, Target::Last,
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY},
    {"ACachedLastDriveWhoseLastCacheCannotGoNow",
     [](Healthy& h) {
         // Asked about directly, a drive that does not say it is free would be refused as in use.
         // Here ld9 is only the cache of ld2, and for ld2 it counts that ld9 is the last of its
         // array, not whether it could be deleted now.
         Tree::pair(*h.ld2, *h.ld9);
         h.ld9->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS);
     },
     Target::Last, nullptr},
};

class DeleteableLogicalDriveFilterTest : public ::testing::TestWithParam<Case> {};

TEST_P(DeleteableLogicalDriveFilterTest, TheFirstFailingTestGivesTheReason)
{
    const Case& c = GetParam();
    // Built anew for each case, so a change made by one row cannot reach another.
    Healthy healthy;
    c.change(healthy);
    Operations::FilterDeleteableLogicalDrive filter;
    // The change must come before this call, since the filter reads the attributes from the tree
    // when it is applied.
    const Core::FilterReturn answer = filter.Apply(c.target == Target::First ? healthy.ld1 : healthy.ld2);
    EXPECT_EQ(answer.m_available, c.reason == nullptr);
    // An available drive has no reason to compare, so the text is looked at only after a refusal.
    if (c.reason != nullptr) {
        EXPECT_EQ(answer.GetValueFor(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON), c.reason);
    }
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteableLogicalDriveFilterTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(DeleteableLogicalDriveFilter, ACacheDriveBeforeOthersInTheCacheArrayIsRefused)
{
    Healthy healthy;
    // The filter is asked about the cache drive of the pair, not about the drive it caches. Since
    // ld9 follows ld8 in array C, the reason is the one that ld2 gets in the table for the same
    // pair.
    Tree::pair(*healthy.ld2, *healthy.ld8);
    Operations::FilterDeleteableLogicalDrive filter;
    const Core::FilterReturn answer = filter.Apply(healthy.ld8);
    EXPECT_FALSE(answer.m_available);
    EXPECT_EQ(answer.GetValueFor(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON),
              Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
}

}  // namespace
