#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/facade/CMFacade.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"

// The check of an operation's arguments against the capability tree the operation publishes
// for a device, and the run of a named operation on every target, on the modify test model.
namespace {

using namespace ModifyTest;
namespace ConfigMod = Interface::ConfigMod;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Pairs = CMFacade::ParameterPairs;

constexpr const char* MANAGE = ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
constexpr const char* EXTEND = ConfigMod::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE;
constexpr const char* MIGRATE = ConfigMod::LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE;
constexpr const char* HEAL = ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY;
constexpr const char* MOVE = ConfigMod::LogicalDrive::OPERATION_WRITE_MOVE_LOGICAL_DRIVE;
constexpr const char* DISABLE_OTHER = ConfigMod::ArrayController::OPERATION_WRITE_DISABLE_OTHER_CONTROLLER;
constexpr const char* RATIO = Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT;
constexpr const char* BLOCKS = Volume::ATTR_NAME_USEABLE_BLOCKS;
constexpr const char* RAID = Volume::ATTR_NAME_RAID;
constexpr const char* STRIP = Volume::ATTR_NAME_STRIPE_SIZE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

// The refusal of an operation the device does not offer, without its closing line end.
const std::string UNSUPPORTED_LINES =
    "\n"
    "Error: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n";
const std::string UNSUPPORTED = UNSUPPORTED_LINES + "\n";
using TestSupport::INCOMPLETE;

// A logical-drive size from 1 MB to 4194304 MB (2 TB, so the MBR line shows).
CapabilityPtr sizes(const std::string& maximum = "8589934592")
{
    return capabilityTree({openRange(BLOCKS, "2048", maximum)});
}

CapabilityPtr cacheRatios() { return capabilityTree({openRange(RATIO, "0", "100", "5")}); }

// RAID 1 and 5 (the default); RAID 5 leads on to strip sizes of 256 and 512 blocks; a size
// range stands beside the RAID levels.
CapabilityPtr migration()
{
    return capabilityTree(
        {choices(RAID, {{Volume::ATTR_VALUE_RAID_1, true}, {Volume::ATTR_VALUE_RAID_5, false, true}},
                 {{}, {choices(STRIP, {{"256"}, {"384", true}})}}),
         openRange(BLOCKS, "2048", "8589934592")});
}

// Three listed arguments side by side at the root.
CapabilityPtr threeSettings()
{
    return capabilityTree({choices("A", {{"a"}}), choices("B", {{"b"}}), choices("C", {{"c"}})});
}

const std::string SIZE_LISTING = "\nAvailable options are:\n   Max: 4194304 (Units in MB)\n   Min: 1 (Units in MB)\n"
                                 "   MaxMBR: Max. for MBR Partition Table (2097152 MB = 2 TB)\n";
const std::string RATIO_ENDS = "   0% read / 100% write";
const std::string RATIO_LISTING = "\nAvailable options are:\n" + RATIO_ENDS + "\n   .\n   .\n   100% read / 0% write\n\n"
                                  "   Values must be in increments of 5%\n";

struct OptionCase {
    const char* name;
    const char* operation;
    std::function<CapabilityPtr()> capability;
    Pairs pairs;
    bool accepted;
    Pairs rewritten;
    std::string output;
    std::int32_t code;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class OptionCases : public ModifyFixture, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionCases, ChecksAndRewrites)
{
    const OptionCase& c = GetParam();
    offer(model->ld1, c.operation, c.capability());
    Pairs pairs = c.pairs;
    EXPECT_EQ(CMFacade().processOperationOptions(model->ld1, c.operation, pairs), c.accepted);
    EXPECT_EQ(pairs, c.rewritten);
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::m_nErrorCode, c.code);
}

std::string sizeRefusal(const std::string& value)
{
    return "\nError: \"size=" + value + "\" is not a valid option for logicaldrive 1\n" + SIZE_LISTING + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OptionCases,
    ::testing::Values(
        OptionCase{"MaxIsTheMaximum", EXTEND, [] { return sizes(); }, {{BLOCKS, "max"}}, true, {{BLOCKS, "8589934592"}}, "", 0},
        OptionCase{"DefaultIsTheMaximum", EXTEND, [] { return sizes(); }, {{BLOCKS, "default"}}, true,
                   {{BLOCKS, "8589934592"}}, "", 0},
        OptionCase{"MinIsTheMinimum", EXTEND, [] { return sizes(); }, {{BLOCKS, "min"}}, true, {{BLOCKS, "2048"}}, "", 0},
        OptionCase{"MaxMbr", EXTEND, [] { return sizes(); }, {{BLOCKS, "maxmbr"}}, true, {{BLOCKS, "4294967296"}}, "", 0},
        OptionCase{"MegabytesBecomeBlocks", EXTEND, [] { return sizes(); }, {{BLOCKS, "1024"}}, true,
                   {{BLOCKS, "2097152"}}, "", 0},
        OptionCase{"ShownMaximumIsTheExactBound", EXTEND, [] { return sizes("4196351"); }, {{BLOCKS, "2048"}}, true,
                   {{BLOCKS, "4196351"}}, "", 0},
        OptionCase{"SizeBeyondTheRangeIsRefused", EXTEND, [] { return sizes(); }, {{BLOCKS, "5000000"}}, false,
                   {{BLOCKS, "5000000"}}, sizeRefusal("5000000"), 1},
        OptionCase{"SizeQuery", EXTEND, [] { return sizes(); }, {{BLOCKS, "?"}}, false, {{BLOCKS, "?"}},
                   SIZE_LISTING + "\n", 0}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CacheRatios, OptionCases,
    ::testing::Values(
        OptionCase{"RatioBecomesItsReadPercent", MANAGE, cacheRatios, {{RATIO, "25/75"}}, true, {{RATIO, "25.000000"}},
                   "", 0},
        OptionCase{"LowerEndIsTheMinimumText", MANAGE, cacheRatios, {{RATIO, "0/100"}}, true, {{RATIO, "0"}}, "", 0},
        OptionCase{"MaxIsTheMaximumText", MANAGE, cacheRatios, {{RATIO, "max"}}, true, {{RATIO, "100"}}, "", 0},
        OptionCase{"DefaultIsTheMaximumText", MANAGE, cacheRatios, {{RATIO, "default"}}, true, {{RATIO, "100"}}, "", 0},
        OptionCase{"BareNumberCountsForBothParts", MANAGE, cacheRatios, {{RATIO, "50"}}, true, {{RATIO, "50.000000"}},
                   "", 0},
        OptionCase{"RatioOffTheStepIsRefused", MANAGE, cacheRatios, {{RATIO, "33/67"}}, false, {{RATIO, "33/67"}},
                   "\nError: \"cacheratio=33/67\" is not a valid option for logicaldrive 1\n" + RATIO_LISTING + "\n", 1},
        OptionCase{"RatioNotAHundredIsRefused", MANAGE, cacheRatios, {{RATIO, "50/60"}}, false, {{RATIO, "50/60"}},
                   "\nError: \"cacheratio=50/60\" is not a valid option for logicaldrive 1\n" + RATIO_LISTING + "\n", 1}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Descent, OptionCases,
    ::testing::Values(
        OptionCase{"StripSizeBelowTheChosenLevel", MIGRATE, migration, {{RAID, "5"}, {STRIP, "128"}}, true,
                   {{RAID, Volume::ATTR_VALUE_RAID_5}, {STRIP, "256"}}, "", 0},
        OptionCase{"StripSizeCurrent", MIGRATE, migration, {{RAID, "5"}, {STRIP, "current"}}, true,
                   {{RAID, Volume::ATTR_VALUE_RAID_5}, {STRIP, "384"}}, "", 0},
        OptionCase{"ArgumentBesideTheChoiceIsFoundInThePreviousRoot", MIGRATE, migration,
                   {{RAID, "5"}, {BLOCKS, "max"}}, true, {{RAID, Volume::ATTR_VALUE_RAID_5}, {BLOCKS, "8589934592"}},
                   "", 0},
        OptionCase{"StripSizeOfNoKeywordIsRefused", MIGRATE, migration, {{RAID, "5"}, {STRIP, "384"}}, false,
                   {{RAID, Volume::ATTR_VALUE_RAID_5}, {STRIP, "384"}},
                   "\nError: \"stripsize=384\" is not a valid option for logicaldrive 1\n\nAvailable options "
                   "are:\n   128\n   192 kb (current value)\n\n",
                   1},
        OptionCase{"ArgumentUnderAnotherChoiceHasNoOptions", MIGRATE, migration, {{RAID, "1"}, {STRIP, "128"}}, false,
                   {{RAID, Volume::ATTR_VALUE_RAID_1}, {STRIP, "128"}},
                   "\nError: \"stripsize=128\" is not a valid option for logicaldrive 1\n\n   There are no options "
                   "currently available.\n\n",
                   1},
        OptionCase{"QueryAfterAChoiceListsWithinIt", MIGRATE, migration, {{RAID, "5"}, {STRIP, "?"}}, false,
                   {{RAID, Volume::ATTR_VALUE_RAID_5}, {STRIP, "?"}},
                   "\nAvailable options are:\n   128\n   192 kb (current value)\n\n", 0},
        OptionCase{"CurrentAndDefaultStandForTheirChoices", MIGRATE, migration, {{RAID, "current"}}, true,
                   {{RAID, Volume::ATTR_VALUE_RAID_1}}, "", 0},
        OptionCase{"DefaultNotInTheTreeStays", MIGRATE, migration, {{STRIP, "default"}}, true, {{STRIP, "default"}}, "",
                   0},
        OptionCase{"TwoQueries", MIGRATE, migration, {{RAID, "?"}, {STRIP, "?"}}, false, {{RAID, "?"}, {STRIP, "?"}},
                   "\nError: Only one query can be issued at a time.\n\n", 1},
        OptionCase{"EmptyListIsAccepted", MIGRATE, migration, {}, true, {}, "", 0},
        OptionCase{"UnknownParityMethodGetsTheFixedListing", MIGRATE, migration,
                   {{Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD, "slow"}}, false,
                   {{Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD, "slow"}},
                   "\nAvailable options are:\n   default\n   rapid\n", 0},
        OptionCase{"PreviousRootKeepsOneLevel", MIGRATE, threeSettings, {{"A", "a"}, {"B", "b"}, {"C", "c"}}, false,
                   {{"A", "a"}, {"B", "b"}, {"C", "c"}},
                   "\nError: \"C=c\" is not a valid option for logicaldrive 1\n\n   There are no options currently "
                   "available.\n\n",
                   1},
        OptionCase{"CachingParametersStayAtTheRoot", ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS,
                   threeSettings, {{"A", "a"}, {"B", "b"}, {"C", "c"}}, true, {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "", 0},
        OptionCase{"IndependentAccelerationOfANewLogicalDrive", ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE,
                   migration, {{Volume::ATTR_NAME_ACCELERATION_MODE, Volume::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT}},
                   true, {{Volume::ATTR_NAME_ACCELERATION_MODE, Volume::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT}}, "", 0},
        OptionCase{"MovedDriveIdNeedsNoChoice", MOVE, migration, {{UNIQUE_ID, "ABC"}}, true, {{UNIQUE_ID, "ABC"}}, "", 0}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

class OperationOptionsTest : public ModifyFixture {};

// Whether the device offers the operation is asked first, also for an empty list.
struct AvailabilityCase {
    const char* name;
    const char* reason;
    bool listed;
    std::string output;
};

void PrintTo(const AvailabilityCase& c, std::ostream* out) { *out << c.name; }

class AvailabilityCases : public ModifyFixture, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityCases, RefusesAnOperationTheDeviceLacks)
{
    const AvailabilityCase& c = GetParam();
    if (c.listed) {
        markUnavailable(model->ld1, EXTEND, c.reason);
    }
    Pairs pairs;
    EXPECT_FALSE(CMFacade().processOperationOptions(model->ld1, EXTEND, pairs));
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Availability, AvailabilityCases,
    ::testing::Values(AvailabilityCase{"NotListed", nullptr, false, UNSUPPORTED},
                      AvailabilityCase{"ListedWithoutReason", nullptr, true, UNSUPPORTED},
                      AvailabilityCase{"ListedWithReason", Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS, true,
                                       UNSUPPORTED_LINES + "Reason: Mixed raid levels\n\n"},
                      AvailabilityCase{"MaximumLogicalDrives",
                                       Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED, true,
                                       "\n"
                                       "Error: This operation cannot be completed because the maximum number of logical\n"
                                       "       drives supported on this controller has been reached.\n"
                                       "\n"}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& info) { return std::string(info.param.name); });

// A value is never let through unchecked: with an error already recorded the answer is to
// send nothing.
TEST_F(OperationOptionsTest, RecordedErrorRefusesWithoutLooking)
{
    offer(model->ld1, EXTEND, sizes());
    CError::m_nErrorCode = 1;
    Pairs pairs{{BLOCKS, "?"}};
    EXPECT_FALSE(CMFacade().processOperationOptions(model->ld1, EXTEND, pairs));
    EXPECT_EQ(pairs, (Pairs{{BLOCKS, "?"}}));
    EXPECT_EQ(takeOutput(), "");
}

// The present cache ratio of the controller is marked in the listing of "?" and of a refusal.
struct RatioMarkCase {
    const char* name;
    const char* present;
    std::string marked;
};

void PrintTo(const RatioMarkCase& c, std::ostream* out) { *out << c.name; }

class RatioMarkCases : public ModifyFixture, public ::testing::WithParamInterface<RatioMarkCase> {};

TEST_P(RatioMarkCases, MarksThePresentRatio)
{
    const RatioMarkCase& c = GetParam();
    publish(*model->c1, Controller::ATTR_NAME_CACHE_RATIO, c.present);
    offer(model->c1, MANAGE, cacheRatios());
    Pairs query{{RATIO, "?"}};
    EXPECT_FALSE(CMFacade().processOperationOptions(model->c1, MANAGE, query));
    EXPECT_EQ(takeOutput(), c.marked + "\n");
    Pairs refused{{RATIO, "7/93"}};
    EXPECT_FALSE(CMFacade().processOperationOptions(model->c1, MANAGE, refused));
    EXPECT_EQ(takeOutput(),
              "\nError: \"cacheratio=7/93\" is not a valid option for Vantis Tuvell in Slot 1\n" + c.marked + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Marks, RatioMarkCases,
    ::testing::Values(
        RatioMarkCase{"LowerEndOnTheFirstLine", Controller::ATTR_VALUE_CACHE_RATIO_0_100,
                      "\nAvailable options are:\n   0% read / 100% write (current value)\n   .\n   .\n   100% read / 0% "
                      "write\n\n   Values must be in increments of 5%\n"},
        RatioMarkCase{"UpperEndOnTheLastLine", Controller::ATTR_VALUE_CACHE_RATIO_100_0,
                      "\nAvailable options are:\n   0% read / 100% write\n   .\n   .\n   100% read / 0% write (current "
                      "value)\n\n   Values must be in increments of 5%\n"},
        RatioMarkCase{"MiddleBetweenDotLines", "ATTR_VALUE_CACHE_RATIO_25_75",
                      "\nAvailable options are:\n   0% read / 100% write\n   .\n   .\n   25% read / 75% write (current "
                      "value)\n   .\n   .\n   100% read / 0% write\n\n   Values must be in increments of 5%\n"}),
    [](const ::testing::TestParamInfo<RatioMarkCase>& info) { return std::string(info.param.name); });

TEST_F(OperationOptionsTest, HealDrivesAreListedByName)
{
    // Drive ids as the hardware gives them: upper-case hexadecimal.
    const std::string a1 = "5000C500A1B2C3D4";
    const std::string u1 = "5000C500A1B2C3E5";
    publish(*model->a1, UNIQUE_ID, a1);
    publish(*model->u1, UNIQUE_ID, u1);
    offer(model->arrayA, HEAL, capabilityTree({choices(UNIQUE_ID, {{u1}, {a1}})}));
    for (const char* value : {"?", "NOSUCHDRIVE"}) {
        Pairs pairs{{UNIQUE_ID, value}};
        EXPECT_FALSE(CMFacade().processOperationOptions(model->arrayA, HEAL, pairs)) << value;
        EXPECT_EQ(takeOutput(),
                  "\n"
                  "Error: Available options are:\n"
                  "          physicaldrive 1I:1:3\n"
                  "          physicaldrive 1I:1:1\n"
                  "\n")
            << value;
        EXPECT_EQ(CError::m_nErrorCode, 1);
        CError::m_nErrorCode = 0;
    }
}

// The runner on several targets: each from the caller's own values, stopping at the first
// recorded error, with the storage system taking its controller's settings.
TEST_F(OperationOptionsTest, EachTargetStartsFromTheCallersValues)
{
    offer(model->ld1, EXTEND, sizes("4096000"));
    offer(model->ld2, EXTEND, sizes("8192000"));
    utils().m_targetDevices = {{model->ld1}, {model->ld2}};
    const Pairs options{{BLOCKS, "max"}};
    utils().performOperationOnTargets(EXTEND, options);
    EXPECT_EQ(performs, (PerformLog{performed("ld1", EXTEND, {{BLOCKS, "4096000"}}),
                                    performed("ld2", EXTEND, {{BLOCKS, "8192000"}})}));
    EXPECT_EQ(options, (Pairs{{BLOCKS, "max"}}));
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(OperationOptionsTest, DefaultIsNotSentButItsLookalikesAre)
{
    offer(model->c1, MANAGE, capabilityTree({choices("B", {{"Default"}, {"x"}}), choices("C", {{"default "}})}));
    utils().m_targetDevices = {{model->c1}};
    utils().performOperationOnTargets(MANAGE, {{"A", "default"}, {"B", "Default"}, {"C", "default "}});
    EXPECT_EQ(performs, (PerformLog{performed("c1", MANAGE, {{"B", "Default"}, {"C", "default "}})}));
}

TEST_F(OperationOptionsTest, RepeatedNamesEachBecomeAnArgument)
{
    offer(model->ld1, MOVE);
    utils().m_targetDevices = {{model->ld1}};
    utils().performOperationOnTargets(MOVE, {{UNIQUE_ID, "D1"}, {UNIQUE_ID, "D2"}});
    EXPECT_EQ(performs, (PerformLog{performed("ld1", MOVE, {{UNIQUE_ID, "D1"}, {UNIQUE_ID, "D2"}})}));
}

struct StopCase {
    const char* name;
    std::function<void(ModifyFixture&, Model&)> arrange;
    std::string output;
    PerformLog sent;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class RunnerStops : public ModifyFixture, public ::testing::WithParamInterface<StopCase> {
public:
    using ModifyFixture::markUnavailable;
    using ModifyFixture::offer;
};

TEST_P(RunnerStops, AtTheFirstRecordedError)
{
    const StopCase& c = GetParam();
    for (const DevicePtr& drive : {model->ld2, model->a1}) {
        offer(drive, EXTEND, sizes());
    }
    c.arrange(*this, *model);
    utils().m_targetDevices = {{model->ld1}, {model->ld2}, {model->a1}};
    utils().performOperationOnTargets(EXTEND, {{BLOCKS, "1"}});
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(performs, c.sent);
    EXPECT_EQ(CError::m_nErrorCode, c.output.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerStops,
    ::testing::Values(
        StopCase{"UnsupportedOnTheFirst", [](ModifyFixture&, Model&) {}, UNSUPPORTED, {}},
        StopCase{"RefusedOnTheFirst",
                 [](ModifyFixture& f, Model& m) { static_cast<RunnerStops&>(f).offer(m.ld1, EXTEND, sizes("1024")); },
                 "\nError: \"size=1\" is not a valid option for logicaldrive 1\n\nAvailable options are:\n   Max: 0 "
                 "(Units in MB)\n   Min: 1 (Units in MB)\n\n",
                 {}},
        StopCase{"FailedRunOnTheFirst",
                 [](ModifyFixture& f, Model& m) {
                     static_cast<RunnerStops&>(f).offer(m.ld1, EXTEND, sizes()).status =
                         Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
                 },
                 INCOMPLETE, {performed("ld1", EXTEND, {{BLOCKS, "2048"}})}},
        StopCase{"EveryTargetWithoutError",
                 [](ModifyFixture& f, Model& m) { static_cast<RunnerStops&>(f).offer(m.ld1, EXTEND, sizes()); }, "",
                 {performed("ld1", EXTEND, {{BLOCKS, "2048"}}), performed("ld2", EXTEND, {{BLOCKS, "2048"}}),
                  performed("a1", EXTEND, {{BLOCKS, "2048"}})}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(OperationOptionsTest, QueryIsAnsweredOnEveryTarget)
{
    offer(model->ld1, EXTEND, sizes());
    offer(model->ld2, EXTEND, sizes());
    utils().m_targetDevices = {{model->ld1}, {model->ld2}};
    utils().performOperationOnTargets(EXTEND, {{BLOCKS, "?"}});
    EXPECT_EQ(takeOutput(), SIZE_LISTING + "\n" + SIZE_LISTING + "\n");
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(OperationOptionsTest, RecordedErrorTouchesNoTarget)
{
    offer(model->ld1, EXTEND, sizes());
    utils().m_targetDevices = {{model->ld1}};
    CError::m_nErrorCode = 1;
    utils().performOperationOnTargets(EXTEND, {{BLOCKS, "?"}});
    EXPECT_EQ(takeOutput(), "");
    EXPECT_TRUE(performs.empty());
}

TEST_F(OperationOptionsTest, OnlyAControllerOfAStorageSystemIsRedirected)
{
    const DevicePtr arrayC = addArray(model->ss, "C", 0, "C");
    for (const DevicePtr& device : {DevicePtr(model->ss), DevicePtr(model->r1), arrayC}) {
        offer(device, MANAGE);
        offer(device, DISABLE_OTHER);
    }
    utils().m_targetDevices = {{model->r1}, {arrayC}};
    utils().performOperationOnTargets(MANAGE, {});
    utils().performOperationOnTargets(DISABLE_OTHER, {});
    EXPECT_EQ(performs, (PerformLog{performed("ss", MANAGE), performed("C", MANAGE), performed("r1", DISABLE_OTHER),
                                    performed("C", DISABLE_OTHER)}));
}

} // namespace
