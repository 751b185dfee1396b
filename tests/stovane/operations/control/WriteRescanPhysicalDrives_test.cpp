/*
 * Checks the physical drive rescan, which is done by pausing the controller and then resuming it.
 * The stub records both commands and can refuse the pause with sense data or break the resume at
 * the transport, so the attributes of the result tell which step's failure was reported. The
 * resume has to follow in every case, or the controller would be left paused.
 */
#include "DriveControlTree.h"

#include <gtest/gtest.h>

#include "operations/control/WriteRescanPhysicalDrives.h"

namespace {

using namespace DriveControlTest;

constexpr std::uint8_t PAUSE = 0x98;
constexpr std::uint8_t RESUME = 0x99;

TEST(WriteRescanPhysicalDrives, PausesAndResumesTheControllerWithoutData)
{
    DriveControlTree tree;
    const Core::OperationReturn result = ReadsTest::perform(*tree.tree.controller, new Operations::WriteRescanPhysicalDrives);
    EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_SUCCESS);
    // Must stop the test on a mismatch, because the lines below index the first two commands.
    ASSERT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{PAUSE, RESUME}));
    // Address 1 goes with the pause and 0 with the resume.
    EXPECT_EQ(tree.stub.tolk[0].address, 1U);
    EXPECT_EQ(tree.stub.tolk[1].address, 0U);
    for (const ReadsTest::TolkSent& sent : tree.stub.tolk) {
        EXPECT_EQ(sent.length, 0U);
    }
}

// The controller is resumed whatever the pause answered, and a failed step is reported.
TEST(WriteRescanPhysicalDrives, AFailedPauseOrResumeIsReportedAndTheResumeStillSent)
{
    struct Case {
        bool pauseFails;
        bool resumeFails;
    };
    // The last case decides precedence: both steps fail and only the pause's sense key may show.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        DriveControlTree tree;
        if (c.pauseFails) {
            tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, PAUSE);
        }
        if (c.resumeFails) {
            tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, RESUME, ReadsTest::StubReply::transportFailure(0x80000001));
        }
        const Core::OperationReturn result = ReadsTest::perform(*tree.tree.controller, new Operations::WriteRescanPhysicalDrives);
        EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{PAUSE, RESUME})) << c.pauseFails << c.resumeFails;
        EXPECT_NE(statusOf(result), Result::ATTR_VALUE_STATUS_SUCCESS) << c.pauseFails << c.resumeFails;
        // The pause's failure comes first: its sense data, not the resume's transport status.
        EXPECT_EQ(result.HasAttribute(Result::ATTR_NAME_SCSI_SENSE_KEY), c.pauseFails);
        // In these cases a pause that succeeded means the resume failed, so its transport status
        // is expected.
        EXPECT_EQ(result.HasAttribute(Result::ATTR_NAME_LOW_LEVEL_STATUS), !c.pauseFails);
    }
}

TEST(WriteRescanPhysicalDrives, OfferedOnEveryController)
{
    DriveControlTree tree;
    Operations::WriteRescanPhysicalDrives operation;
    EXPECT_EQ(answerOf(operation.GetFilter()->Apply(tree.tree.controller)), AVAILABLE);
}

} // namespace
