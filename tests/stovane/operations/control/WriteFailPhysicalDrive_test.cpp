/*
 * Checks the command that fails a physical drive, from the drive number in its payload to the
 * status reported back. A stub controller records what is sent and answers with success, a refusal
 * with sense data or a transport failure. The payload cases use a new tree each, so the one
 * recorded command belongs to that case.
 */
#include "DriveControlTree.h"

#include <gtest/gtest.h>

#include "operations/control/WriteFailPhysicalDrive.h"

namespace {

using namespace DriveControlTest;

constexpr std::uint8_t FAIL_PHYSICAL_DRIVE = 0xF1;

TEST(WriteFailPhysicalDrive, NamesTheDriveInThePayloadAsTheControllerCountsDrives)
{
    struct Case {
        bool sas;
        std::uint16_t deviceNumber;
        std::uint8_t low;
        std::uint8_t high;
    };
    // The number is stored low byte first: 300 is 0x012C, giving 0x2C and 0x01. Without SAS 0x80
    // is added, so 5 becomes 0x85, and 0xFFF0 becomes 0x10070, of which 0x0070 is left.
    const Case cases[] = {
        {true, 5, 0x05, 0x00},
        {false, 5, 0x85, 0x00},
        {true, 300, 0x2C, 0x01},
        // Kept to 16 bits.
        {false, 0xFFF0, 0x70, 0x00},
    };
    for (const Case& c : cases) {
        DriveControlTree tree(c.sas);
        auto drive = tree.tree.addPhysicalDrive(c.deviceNumber, 0x6000);
        const Core::OperationReturn result = ReadsTest::perform(*drive, new Operations::WriteFailPhysicalDrive);
        EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_SUCCESS);
        // Has to stop the test when nothing was sent, since front() on an empty list is undefined.
        ASSERT_EQ(tree.stub.tolk.size(), 1U) << c.deviceNumber;
        const ReadsTest::TolkSent& sent = tree.stub.tolk.front();
        EXPECT_EQ(sent.opcode, FAIL_PHYSICAL_DRIVE);
        EXPECT_EQ(sent.handle, ReadsTest::CONTROLLER_HANDLE);
        EXPECT_EQ(sent.address, 0U);
        ASSERT_EQ(sent.data.size(), 512U);
        EXPECT_EQ(sent.data[0], c.low) << c.sas << " " << c.deviceNumber;
        EXPECT_EQ(sent.data[1], c.high) << c.sas << " " << c.deviceNumber;
        // The other 510 of the 512 bytes must stay zero.
        EXPECT_EQ(std::count(sent.data.begin() + 2, sent.data.end(), 0), 510);
    }
}

TEST(WriteFailPhysicalDrive, ARefusedCommandIsReportedWithItsStatus)
{
    DriveControlTree tree;
    auto drive = tree.tree.addPhysicalDrive(3, 0x6000);
    // A refusal by the controller comes with sense data, so the result has a sense key and no
    // low-level status.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, FAIL_PHYSICAL_DRIVE);
    const Core::OperationReturn refused = ReadsTest::perform(*drive, new Operations::WriteFailPhysicalDrive);
    EXPECT_EQ(statusOf(refused), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(text(refused, Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_FALSE(refused.HasAttribute(Result::ATTR_NAME_LOW_LEVEL_STATUS));

    DriveControlTree lost;
    auto other = lost.tree.addPhysicalDrive(3, 0x6000);
    // A transport failure brings no sense data, so the two attributes change places.
    lost.stub.answer(ReadsTest::CONTROLLER_HANDLE, FAIL_PHYSICAL_DRIVE, ReadsTest::StubReply::transportFailure(0x80000001));
    const Core::OperationReturn failed = ReadsTest::perform(*other, new Operations::WriteFailPhysicalDrive);
    EXPECT_NE(statusOf(failed), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_TRUE(failed.HasAttribute(Result::ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_FALSE(failed.HasAttribute(Result::ATTR_NAME_SCSI_SENSE_KEY));
}

TEST(WriteFailPhysicalDrive, OfferedOnAPhysicalDriveWhoseControllerHoldsNoUnsavedCommands)
{
    DriveControlTree tree;
    auto drive = tree.tree.addPhysicalDrive(3, 0x6000);
    Operations::WriteFailPhysicalDrive operation;
    EXPECT_EQ(answerOf(operation.GetFilter()->Apply(drive)), AVAILABLE);
    // The filter reaches its answer without sending the controller a command.
    EXPECT_TRUE(tree.stub.tolk.empty());
}

} // namespace
