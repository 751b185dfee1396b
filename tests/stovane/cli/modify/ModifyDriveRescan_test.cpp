/*
 * Verifies two handlers: one sends a rescan to each controller it is given, the other writes the
 * read and write command limits of a caching logical drive. The rescan tests pass their targets
 * straight to call(), while the limit tests mostly send a full command line through run(). Neither
 * handler objects to parameters that belong to other settings. The limit tests rely on a fixture
 * that makes logical drive 2 a caching drive and offers the operation on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/modify/ModifyControllerHandlers.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// pdrescan and the command limits of a caching logical drive (maxlureadcmds, maxluwritecmds)
// on the test model. The shell does not know the word pdrescan, so its handler is called
// directly.
namespace {

using namespace ModifyTest;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* RESCAN = Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES;
constexpr const char* LIMITS = Interface::ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS;
constexpr const char* READ_LIMIT = Volume::ATTR_NAME_MAX_LU_READ_COMMANDS;
constexpr const char* WRITE_LIMIT = Volume::ATTR_NAME_MAX_LU_WRITE_COMMANDS;

using TestSupport::UNSUPPORTED;
using TestSupport::INCOMPLETE;

using RescanTest = ModifyFixture;

// Nothing is read from the parameters: values and further words are ignored.
TEST_F(RescanTest, EveryControllerRescansItsDrives)
{
    offer(model->c1, RESCAN);
    offer(model->ss, RESCAN);
    // r1 does not run the operation itself: ss does, so the rescan is offered there and the log
    // names ss.
    EXPECT_EQ(call(Modify::handlePhysicalDriveRescan, {model->c1, model->r1}, {{"pdrescan", "yes"}, {"raid", "5"}}),
              "");
    EXPECT_EQ(performs, (PerformLog{performed("c1", RESCAN), performed("ss", RESCAN)}));
}

TEST_F(RescanTest, TheFirstFailureEndsTheRescan)
{
    offer(model->c1, RESCAN).status = Result::ATTR_VALUE_STATUS_FAILURE;
    offer(model->ss, RESCAN);
    // ss offers the rescan as well, so its absence from the log shows that r1 was never reached.
    EXPECT_EQ(call(Modify::handlePhysicalDriveRescan, {model->c1, model->r1}, {{"pdrescan", ""}}), INCOMPLETE);
    EXPECT_EQ(performs, PerformLog{performed("c1", RESCAN)});
}

TEST_F(RescanTest, OnlyControllersRescan)
{
    offer(model->c1, RESCAN);
    // The wrong first target ends the call before c1, which offers the rescan, has its turn. r1 is
    // a valid target but gets the unsupported text, since ss offers no rescan in this test.
    EXPECT_EQ(call(Modify::handlePhysicalDriveRescan, {model->ld1, model->c1}, {{"pdrescan", ""}}),
              "\nError: The specified target must be a controller.\n\n");
    EXPECT_EQ(call(Modify::handlePhysicalDriveRescan, {model->r1}, {{"pdrescan", ""}}), UNSUPPORTED);
    EXPECT_EQ(performs, PerformLog{});
}

// Logical drive 2 is a caching logical drive whose operation lists the limits it accepts.
class CachingLimitsTest : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        publish(*model->ld2, Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
        // In each choice the first flag marks the current value and the second the default: 16 is
        // both for reads, 8 for writes.
        offer(model->ld2, LIMITS,
              capabilityTree(
                  {choices(READ_LIMIT, {{"16", true, true}, {"32"}}), choices(WRITE_LIMIT, {{"8", true, true}})}));
    }
};

struct LimitCase {
    const char* name;
    const char* parameters;
    std::string output;
    PerformLog performs;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class CachingLimits : public CachingLimitsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CachingLimits, OfTheCachingLogicalDrive)
{
    const LimitCase& c = GetParam();
    EXPECT_EQ(run(std::string("controller slot=1 logicaldrive 2 modify ") + c.parameters), c.output);
    EXPECT_EQ(performs, c.performs);
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// The read limit is sent first even when maxluwritecmds is typed first, and both travel in one
// operation. A limit that is not typed is left out rather than filled in with its current value.
INSTANTIATE_TEST_SUITE_P(
    Limits, CachingLimits,
    ::testing::Values(LimitCase{"BothInOneOperationReadFirst",
                                "maxluwritecmds=8 maxlureadcmds=16",
                                "",
                                {performed("ld2", LIMITS, {{READ_LIMIT, "16"}, {WRITE_LIMIT, "8"}})}},
                      LimitCase{"ReadAlone", "maxlureadcmds=32", "", {performed("ld2", LIMITS, {{READ_LIMIT, "32"}})}},
                      LimitCase{"OtherParametersStayUnread",
                                "maxluwritecmds=8 raid=5",
                                "",
                                {performed("ld2", LIMITS, {{WRITE_LIMIT, "8"}})}},
                      LimitCase{"Query",
                                "maxlureadcmds=?",
                                "\nAvailable options are:\n   16 (current value) (default value)\n   32\n\n",
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CachingLimitsTest, AnEmptyValueSendsNoArgument)
{
    // The operation still runs, with an empty argument list; the empty text is neither sent nor
    // refused.
    EXPECT_EQ(call(Modify::handleCachingLunLimits, {model->ld2}, {{"maxlureadcmds", ""}}), "");
    EXPECT_EQ(performs, PerformLog{performed("ld2", LIMITS)});
}

// A logical drive that is no caching logical drive is passed over without a word.
TEST_F(CachingLimitsTest, OnlyACachingLogicalDriveHasLimits)
{
    // ld1 offers the operation, so only its type keeps it from running. Being passed over counts
    // as success with error code 0, whereas a controller as target is refused.
    offer(model->ld1, LIMITS);
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify maxlureadcmds=16"), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    EXPECT_EQ(run("controller slot=1 modify maxlureadcmds=16"), "\nError: The specified target must be a logicaldrive.\n\n");
    EXPECT_EQ(performs, PerformLog{});
}

} // namespace
