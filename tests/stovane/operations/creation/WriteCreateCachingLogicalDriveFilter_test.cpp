/*
 * Checks whether creating a caching logical drive is offered for a target, and which reason is
 * given if not. The target may be a caching array, a data logical drive or another device, and the
 * filter tests the controller before the target itself. The fixture holds a tree on which both
 * main targets pass; a table of changes feeds one parameterized test that expects a refusal, and
 * separate tests cover the passing cases. The controller's memory figures decide the largest
 * cacheable size, so they are cleared around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/Any.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "tests/stovane/operations/creation/CachingTree.h"

namespace {

using namespace CachingTest;
using Operations::WriteCreateCachingLogicalDrive;
namespace Reason = Interface::ConfigMod::LogicalDrive;
namespace CommonReason = Interface::ConfigMod::UnavailableOperationReason;

// 100 hashing lines of 2^15 blocks: data logical drives up to 3276800 blocks are cacheable.
constexpr std::uint64_t LIMIT = 100ULL << 15;

// The tree's second array is left as the caching array it starts as, and drive is the only data
// logical drive added here. Spoiling that one drive therefore leaves the array with nothing to
// cache.
struct Availability : ::testing::Test {
    Availability()
    {
        Operations::CachingMemory::clearCachingMemoryInfo();
        // These figures give the limit of 100 × 2^15 = 3276800 blocks, which LIMIT repeats; the
        // two must stay in step.
        tree.answerRamInfo(ramInfo(100, {{1, 1, 0, 0, 15}}));
        // 3145728 blocks, inside the accepted range of 2097152 to 3276800, so the drive passes
        // until a case changes it.
        drive = tree.addDataDrive(0, 0x300000);
    }
    ~Availability() override { Operations::CachingMemory::clearCachingMemoryInfo(); }

    // Takes the base device type so that arrays, drives and the controller go through the same
    // path. The operation is made anew for each call, so nothing held in it carries over from one
    // judgement to the next.
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device)
    {
        WriteCreateCachingLogicalDrive operation;
        return operation.GetFilter()->Apply(device);
    }

    // Does not look at availability: the table test checks that separately, and the passing tests
    // use this text only in their failure messages.
    static std::string reasonOf(const Core::FilterReturn& result)
    {
        return result.GetValueFor(Common::string(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON))
            .c_str();
    }

    // Publishes the controller's support flag as a private attribute. The test at exactly the
    // limit passes without this call, so the tree as built already counts as supporting caching.
    void cachingSupported(bool supported)
    {
        tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
            Common::string(ControllerNames::ATTR_NAME_SSD_CACHING_SUPPORTED),
            Common::Any(Common::string(supported ? ControllerNames::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE
                                                 : ControllerNames::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE))));
    }

    CachingTree tree;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

// Unavailable outcomes for a target, each from one change to the tree.
struct ReasonCase {
    const char* name;
    bool onDrive; // else on the caching array
    // Receives the whole fixture, so a case can change the controller, either array, the drive or
    // the answer to the memory request.
    std::function<void(Availability&)> change;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

// The same fault can give different reasons for the two targets. Without memory figures the
// largest cacheable size is 0, so a drive of 3145728 blocks is too big, while the array merely has
// no cacheable volumes. The names also become test names, so they must be unique and hold only
// letters, digits or underscores.
const ReasonCase REASON_CASES[] = {
    {"CachingUnsupportedOnTheArray", false, [](Availability& t) { t.cachingSupported(false); }, CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
    {"CachingUnsupportedOnTheDrive", true, [](Availability& t) { t.cachingSupported(false); }, CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
    {"UnsupportedBeforeTheCacheStatus", true,
     [](Availability& t) {
         // Two faults at once: missing support has to be reported ahead of the cache status.
         t.cachingSupported(false);
         publish(*t.tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED");
     },
     CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
    {"CacheStatusNotOk", false,
     [](Availability& t) { publish(*t.tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"); },
     CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
    {"NotACachingArray", false,
     [](Availability& t) { publish(*t.tree.cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_ARRAY},
    {"EveryDataDriveCached", false,
     [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES},
    {"TheOnlyDataDriveTooSmall", false,
     [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "2097151"); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES},
    {"NoFiguresNothingCacheable", false, [](Availability& t) { t.tree.failRamInfo(); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES},
    {"NoCachingArray", true,
     [](Availability& t) {
         // The failed drive is a second fault, there to show that the missing caching array is
         // looked for before the drive's own status.
         publish(*t.tree.cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
         publish(*t.drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHING_ARRAY},
    {"StatusBeforeAssociation", true,
     [](Availability& t) {
         // Either change alone would refuse the drive; together they show that the status is
         // judged before the association.
         publish(*t.drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
         publish(*t.drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
     },
     CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
    {"AlreadyCached", true,
     [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CACHED},
    {"NotADataDrive", true,
     [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_PRIMARY_VOLUME},
    {"IOBypass", true,
     [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED_WITH_IO_BYPASS},
    {"ABlockPastTheLimit", true,
     [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(LIMIT + 1).c_str()); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG},
    {"TooSmall", true, [](Availability& t) { publish(*t.drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "2097151"); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_SMALL},
    {"BothTooBigAndTooSmallIsTooSmall", true,
     [](Availability& t) {
         // With 10 in place of 15 the limit is 100 × 2^10 = 102400 blocks. A drive of 1000000
         // blocks is above that and also below the minimum of 2097152, and the minimum wins.
         t.tree.answerRamInfo(ramInfo(100, {{1, 1, 0, 0, 10}}));
         publish(*t.drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1000000");
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_SMALL},
    {"NoFiguresTooBig", true, [](Availability& t) { t.tree.failRamInfo(); }, Reason::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG},
};

// Adds the parameter to the same fixture, so the table cases and the plain tests start from an
// identical tree.
struct Reasons : Availability, ::testing::WithParamInterface<ReasonCase> {};

TEST_P(Reasons, NameTheFirstFailingTest)
{
    const ReasonCase& c = GetParam();
    // The change must come before apply, because the filter judges the tree as it stands at that
    // moment.
    c.change(*this);
    // The two targets have different pointer types, so both are converted to the base device
    // pointer to give the conditional expression one type.
    const Core::FilterReturn result =
        apply(c.onDrive ? Common::shared_ptr<Core::Device>(drive) : Common::shared_ptr<Core::Device>(tree.cachingArray));
    EXPECT_FALSE(result.m_available);
    EXPECT_EQ(reasonOf(result), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reasons, ::testing::ValuesIn(REASON_CASES),
                         [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

// The upper limit is inclusive: 3276800 blocks pass here, while the case ABlockPastTheLimit
// refuses 3276801.
TEST_F(Availability, ADataDriveOfExactlyTheLimitPasses)
{
    publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(LIMIT).c_str());
    EXPECT_TRUE(apply(drive).m_available) << reasonOf(apply(drive));
}

TEST_F(Availability, ACachingArrayWithACacheableDrivePasses)
{
    // States the support explicitly, so that the passing outcome is also covered with the flag
    // published as true.
    cachingSupported(true);
    EXPECT_TRUE(apply(tree.cachingArray).m_available) << reasonOf(apply(tree.cachingArray));
}

// The controller is neither an array nor a logical drive, so no test of a target applies to it and
// the controller's own tests decide.
TEST_F(Availability, AnotherDevicePassesOnceTheControllerTestsPass)
{
    EXPECT_TRUE(apply(tree.controller).m_available);
}

// Guards against judging by remembered figures: two judgements must send two requests, one for
// each kind of target. The count takes in every cache sense command, so it also shows that a
// judgement sends no second one.
TEST_F(Availability, TheFiguresAreReadForEachJudgement)
{
    apply(drive);
    apply(tree.cachingArray);
    EXPECT_EQ(tree.stub.sentWith(CACHE_SENSE).size(), 2u);
}

} // namespace
