/*
 * Checks what a modify command for a logical drive's level, strip size or size prints, and which
 * operations it sends to the model's devices. Each test first offers an operation with the values
 * it accepts, then drives the handler through run() or call() and compares the returned text and
 * the performs log. Sizes typed in KB or MB must reach that log as block counts. The parameterized
 * suites share one fixture, which gives both logical drives an OK status beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/modify/ModifyDriveHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// The migration (raid, numberparitygroups, stripsize, stripesize) and the extension (size)
// of logical drives on the test model: the texts handed to the runner, what its option
// processing makes of them, the state check of the first target and the consent of size.
namespace {

using namespace ModifyTest;
namespace ConfigVolume = Interface::ConfigMod::LogicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* MIGRATE = ConfigVolume::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE;
constexpr const char* EXTEND = ConfigVolume::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE;
constexpr const char* MAX_BLOCKS = "4194304"; // 2048 MB
constexpr const char* MIN_BLOCKS = "16385";   // just over 8 MB

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
const std::string BAD_STATE = "\n"
                              "Error: The logical drive is in a state which prevents this operation from\n"
                              "       completing. Use the \"show\" command for more information.\n"
                              "\n";
const std::string DEPRECATED = "Warning: stripesize is deprecated. Use stripsize instead.\n";

// The text expected for a leftover parameter: the command line is quoted as typed, forced
// included, and word is the bare name of the leftover without its value.
std::string syntaxError(const std::string& command, const std::string& word)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

// RAID 1+0 (the current level, with 512 blocks the current strip size) and RAID 5; each
// offers strip sizes of 128 and 512 blocks, 512 the default.
CapabilityPtr migrations()
{
    // Only the branch below the current level marks 512 as current. Below RAID 5 nothing is
    // current, so a migration that names no strip size has to fall back on the default.
    const auto strips = [](bool current) {
        return choices(Volume::ATTR_NAME_STRIPE_SIZE, {{"128"}, {"512", current, true}});
    };
    return capabilityTree(
        {choices(Volume::ATTR_NAME_RAID, {{Volume::ATTR_VALUE_RAID_10, true}, {Volume::ATTR_VALUE_RAID_5}},
                 {{strips(true)}, {strips(false)}})});
}

Perform migrated(const std::string& raid, const std::string& strip)
{
    // Both arguments are expected, the level before the strip size, even when the command names
    // just one of them. strip is in blocks.
    return performed("ld1", MIGRATE, {{Volume::ATTR_NAME_RAID, raid}, {Volume::ATTR_NAME_STRIPE_SIZE, strip}});
}

class GeometryTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        // The handlers check this status before they go on, so both drives start out OK.
        // Publishing the attribute again replaces the value, which is how a test puts a drive into
        // a failed state.
        for (const DevicePtr& drive : {model->ld1, model->ld2}) {
            publish(*drive, Volume::ATTR_NAME_STATUS, Volume::ATTR_VALUE_STATUS_OK);
        }
    }
};

struct GeometryCase {
    const char* name;
    const char* parameters;
    std::string output;
    PerformLog performs;
};

void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

class Migrations : public GeometryTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Migrations, OfLogicalDrive1)
{
    const GeometryCase& c = GetParam();
    offer(model->ld1, MIGRATE, migrations());
    EXPECT_EQ(run(std::string("controller slot=1 logicaldrive 1 modify ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.performs);
}

// One KB is two blocks: stripsize=64 is sent as 128, and the listed 256 stands for 512. raid=5
// alone gets the default 512, while stripsize alone keeps the current RAID 1+0. When both strip
// names are given, stripesize is taken first with its warning, and stripsize is then the leftover
// that stops the migration.
INSTANTIATE_TEST_SUITE_P(
    Migration, Migrations,
    ::testing::Values(
        GeometryCase{"RaidAloneTakesTheDefaultStripSize", "raid=5", "", {migrated(Volume::ATTR_VALUE_RAID_5, "512")}},
        GeometryCase{"StripSizeAloneKeepsTheLevel", "stripsize=64", "", {migrated(Volume::ATTR_VALUE_RAID_10, "128")}},
        GeometryCase{"StripeSizeIsTheDeprecatedName",
                     "stripesize=64",
                     DEPRECATED,
                     {migrated(Volume::ATTR_VALUE_RAID_10, "128")}},
        GeometryCase{"BothStripNames",
                     "stripesize=64 stripsize=256",
                     DEPRECATED + syntaxError("controller slot=1 logicaldrive 1 modify stripesize=64 stripsize=256",
                                              "stripsize"),
                     {}},
        GeometryCase{"AStripSizeThatIsNoKeyword",
                     "stripsize=100",
                     "\nError: \"stripsize=100\" is not a valid option for logicaldrive 1\n\nAvailable options "
                     "are:\n   64\n   256 (current value) (default value)\n\n",
                     {}},
        GeometryCase{"TwoQueries", "raid=? stripsize=?", "\nError: Only one query can be issued at a time.\n\n", {}},
        GeometryCase{"Leftover",
                     "raid=5 size=max",
                     syntaxError("controller slot=1 logicaldrive 1 modify raid=5 size=max", "size"),
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, TheFirstTargetsStateIsCheckedEvenForAQueryOrAWrongTarget)
{
    offer(model->ld1, MIGRATE, migrations());
    offer(model->ld1, EXTEND);
    publish(*model->ld1, Volume::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify raid=?"), BAD_STATE);
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify size=max forced"), BAD_STATE);
    // A controller is reported as the wrong kind of target, but the handling goes on to the state
    // check, so both errors appear, in this order.
    EXPECT_EQ(run("controller slot=1 modify raid=5"), NOT_A_LOGICAL_DRIVE + BAD_STATE);
    EXPECT_EQ(run("controller slot=1 modify size=?"), NOT_A_LOGICAL_DRIVE + BAD_STATE);
    EXPECT_EQ(performs, PerformLog{});
}

// Only the first target's state counts; the operation is tried on every drive until one
// fails.
TEST_F(GeometryTest, EveryTargetMigratesUntilOneFails)
{
    offer(model->ld1, MIGRATE, migrations());
    publish(*model->ld2, Volume::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    // ld1 migrates; ld2 offers no migration and gives the unsupported text, not the state error
    // that its status would give a first target. The third target, ld1 again, would log a second
    // migration if the loop went on.
    EXPECT_EQ(call(Modify::handleLogicalDriveMigration, {model->ld1, model->ld2, model->ld1}, {{"raid", "5"}}),
              UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{migrated(Volume::ATTR_VALUE_RAID_5, "512")});
}

struct SizeCase {
    const char* name;
    const char* parameters;
    std::string output;
    const char* sent; // nullptr: nothing runs
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class Extensions : public GeometryTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(Extensions, OfLogicalDrive1)
{
    const SizeCase& c = GetParam();
    offer(model->ld1, EXTEND, capabilityTree({openRange(Volume::ATTR_NAME_USEABLE_BLOCKS, MIN_BLOCKS, MAX_BLOCKS)}));
    EXPECT_EQ(run(std::string("controller slot=1 logicaldrive 1 modify ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.sent == nullptr
                            ? PerformLog{}
                            : PerformLog{performed("ld1", EXTEND, {{Volume::ATTR_NAME_USEABLE_BLOCKS, c.sent}})});
}

// One MB is 2048 blocks: size=1000 is sent as 1000 * 2048 = 2048000, and max sends the upper bound
// of the range. The query shows the same bounds in MB, 4194304 / 2048 = 2048 and 16385 / 2048 = 8
// without the fraction. A query is answered without forced, whereas max is refused.
INSTANTIATE_TEST_SUITE_P(
    Extension, Extensions,
    ::testing::Values(
        SizeCase{"MaxNeedsForced", "size=max", FORCED_REFUSAL, nullptr},
        SizeCase{"Max", "size=max forced", "", MAX_BLOCKS}, SizeCase{"Megabytes", "size=1000 forced", "", "2048000"},
        SizeCase{"QueryWithoutForced", "size=?",
                 "\nAvailable options are:\n   Max: 2048 (Units in MB)\n   Min: 8 (Units in MB)\n\n", nullptr},
        SizeCase{"Leftover", "size=max raid=5 forced",
                 syntaxError("controller slot=1 logicaldrive 1 modify size=max raid=5 forced", "raid"), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// On a drive that may grow past 2 TB the partition-table limit is offered and sent.
TEST_F(GeometryTest, TheLimitOfAnMbrPartitionTableIsOfferedBeyondTwoTerabytes)
{
    // The range ends at 2^33 blocks, 4 TB with 512-byte blocks. maxmbr must send 2^32 = 4294967296
    // blocks, the 2 TB limit, rather than the end of the range.
    offer(model->ld1, EXTEND, capabilityTree({openRange(Volume::ATTR_NAME_USEABLE_BLOCKS, MIN_BLOCKS, "8589934592")}));
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify size=maxmbr forced"), "");
    EXPECT_EQ(performs, PerformLog{performed("ld1", EXTEND, {{Volume::ATTR_NAME_USEABLE_BLOCKS, "4294967296"}})});
}

} // namespace
