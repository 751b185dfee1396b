#include <gtest/gtest.h>

#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// In a ";"-separated run every command starts afresh after an error of an earlier one; the
// exit status is the code of the last error.
namespace {

using E2E::contains;
using E2E::run;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

class OneShotErrorGateTest : public ::testing::Test {
protected:
    E2E::MachineCopy copy{"stovane-error-gate"};
};

TEST_F(OneShotErrorGateTest, ACommandAfterAFailedOneStillRuns)
{
    const auto result = run(copy.onCopyOf(DEMO_MACHINE, {"ctrl slot=9 show;ctrl slot=4 ld 1 show"}));
    EXPECT_TRUE(contains(result.output, "The controller identified by \"slot=9\" was not detected.")) << result.output;
    EXPECT_TRUE(contains(result.output, "Logical Drive: 1")) << result.output;
    EXPECT_EQ(result.status, 1);
}

TEST_F(OneShotErrorGateTest, ADeletionAfterARefusedOneStillRuns)
{
    const auto result = run(copy.onCopyOf(
        DEMO_MACHINE, {"ctrl slot=2 ld 2 delete;ctrl slot=2 ld 2 delete forced;ctrl slot=2 show config"}));
    EXPECT_TRUE(contains(result.output, "\"forced\" flag")) << result.output;
    EXPECT_TRUE(contains(result.output, "logicaldrive 1 (93.1 GB, RAID 1+0, OK)")) << result.output;
    EXPECT_FALSE(contains(result.output, "logicaldrive 2 (")) << result.output;
    EXPECT_EQ(result.status, 1);
}

TEST_F(OneShotErrorGateTest, TheLastErrorGivesTheExitStatus)
{
    const auto result = run(copy.onCopyOf(DEMO_MACHINE, {"ctrl slot=9 show;ctrl slot=4 show;show view"}));
    EXPECT_TRUE(contains(result.output, "Vantis Mundal in Slot 4")) << result.output;
    EXPECT_EQ(result.status, 1);
}

} // namespace
