#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// A logical drive erased by the built program on a copy of the demo machine: once the
// controller has run the erase its time, it deletes the logical drive, and the next process
// shows the controller without it, its array gone and the array's drives unassigned.
namespace {

using E2E::contentOf;
using E2E::RunResult;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/logical-drive-erase/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

constexpr int SLOT_4 = 1;

class LogicalDriveEraseCompletionTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    LogicalDriveEraseCompletionTest() : ChangingMachine(DEMO_MACHINE, "stovane-logical-drive-erase") {}

    json slot4() const { return json::parse(machineText())["controllers"][SLOT_4]; }
};

TEST_F(LogicalDriveEraseCompletionTest, AnErasedLogicalDriveIsDeletedOnceItsEraseHasRunItsTime)
{
    const std::size_t arrays = slot4()["arrays"].size();
    const RunResult erase = stovane("ctrl slot=4 ld 2 modify erase forced");
    ASSERT_EQ(erase.status, 0) << erase.output;
    EXPECT_EQ(slot4()["arrays"].size(), arrays) << "a running erase keeps the drive";

    finishTransformations();
    const RunResult config = stovane("ctrl slot=4 show config");
    EXPECT_EQ(config.output, contentOf(DATA + "config-after-erase.txt"));
    EXPECT_EQ(config.status, 0);
    EXPECT_EQ(slot4()["arrays"].size(), arrays - 1) << "the drive and its array are gone from the machine file";

    const RunResult gone = stovane("ctrl slot=4 ld 2 show");
    EXPECT_NE(gone.status, 0) << gone.output;
    EXPECT_EQ(stovane("ctrl slot=4 show config").output, config.output) << "the next process shows the same";
}

} // namespace
