/*
 * Checks how showTapeDrive prints tape drives, in the one-line form and in the detailed form, and
 * when it prints headings. The drives differ in how they are addressed: by port, box and bay, by
 * box and bay alone, or by SCSI bus and id. Headings depend on what was shown before, so the calls
 * of one test share a single operation object and their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;

class ShowTapeDriveTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        portTape = addTapeDrive(machine->c1, "tp", 30);
        publishAll(*portTape, {{Drive::ATTR_NAME_PORT, "2E"}, {Drive::ATTR_NAME_BOX, "1"}, {Drive::ATTR_NAME_BAY, "4"},
                               {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK},
                               {Interface::StorageMod::TapeDrive::ATTR_NAME_SERIAL_NUMBER, "HU1234"}, {Interface::StorageMod::TapeDrive::ATTR_NAME_REVISION_LEVEL, "B63Z"},
                               {Interface::StorageMod::TapeDrive::ATTR_NAME_VENDOR_ID, "VANTIS"}, {Interface::StorageMod::TapeDrive::ATTR_NAME_TARSEL_PRODUCT_ID, "Ultrium 6"}});
        publishPaths(portTape, {{{Drive::ATTR_NAME_PORT, "2E"},
                                 {Drive::ATTR_NAME_BOX, "1"},
                                 {Drive::ATTR_NAME_BAY, "4"},
                                 {Names::ATTR_NAME_IS_PATH_ACTIVE, Names::ATTR_VALUE_IS_PATH_ACTIVE_TRUE}}});
        boxTape = addTapeDrive(machine->c1, "tb", 31);
        publishAll(*boxTape, {{Drive::ATTR_NAME_BOX, "1"}, {Drive::ATTR_NAME_BAY, "14"}, {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
        // This drive belongs to c2, while the two above belong to c1, so the run in showTapes
        // crosses from one controller heading to another.
        scsiTape = addTapeDrive(machine->c2, "ts", 32);
        publishAll(*scsiTape, {{Drive::ATTR_NAME_PORT, "1E"}, {Drive::ATTR_NAME_BOX, "3"}, {Drive::ATTR_NAME_SCSI_BUS, "0"},
                               {Drive::ATTR_NAME_SCSI_ID, "5"}, {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
    }

    std::string showTapes(const ShowFlags& flags)
    {
        // The operation is made once, outside the loop. A new one for each drive would know
        // nothing of the headings already printed.
        CShowOp showOp = show(flags);
        for (const DevicePtr& tape : {portTape, boxTape, machine->t1, scsiTape}) {
            showOp.showTapeDrive(tape);
        }
        return takePrinted();
    }

    std::unique_ptr<Machine> machine;
    DevicePtr portTape, boxTape, scsiTape;
};

TEST_F(ShowTapeDriveTest, OneLinePerTapeDriveUnderItsControllerHeading)
{
    EXPECT_EQ(showTapes(ShowFlags()), expectedOutput("tapedrive-one-line.txt"));
}

TEST_F(ShowTapeDriveTest, TheDetailBlocksFollowOneAnotherWithoutBlankLines)
{
    EXPECT_EQ(showTapes(detailed()), expectedOutput("tapedrive-detail.txt"));
}

TEST_F(ShowTapeDriveTest, AnUnassignedTapeDriveGetsTheUnassignedHeadingOnce)
{
    publish(*machine->t1, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    CShowOp showOp = show();
    // The same drive is shown twice on purpose: the controller line and the unassigned heading are
    // expected from the first call alone, while the closing line comes once per call.
    showOp.showTapeDrive(machine->t1);
    showOp.showTapeDrive(machine->t1);
    EXPECT_EQ(takePrinted(), "Vantis Tuvell in Slot 1\n\n   unassigned\n\n)\n)\n");
}

} // namespace
