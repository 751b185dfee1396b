/*
 * Checks the view of a physical drive, in full detail and as one line of a listing. The tests take
 * drives from a ready-made Machine, publish the attributes a case needs, call showPhysicalDrive
 * and mostly compare the output with a stored expected text. Group headings and blank lines depend
 * on what the same CShowOp printed before, so listings pass all their drives through one operation
 * in a fixed order. Carrier authentication is a property of the controller and has to be published
 * there before a drive is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/Phy.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;
namespace Phy = Interface::StorageMod::Phy;

constexpr const char BLOCKS_72GB[] = "143374738";

// Each test gets its own Machine built on a fresh root, so attributes published or drives moved by
// one test do not reach the next.
class ShowPhysicalDriveTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    // Hangs a phy under the drive. A null status or rate leaves that attribute unpublished, which
    // is different from publishing an empty text.
    DevicePtr addPhy(const DevicePtr& drive, std::uint16_t number, const char* status, const char* rate)
    {
        const DevicePtr phy = attach(drive, new Scripted<Schema::Phy>("phy" + std::to_string(number), number), {});
        if (status != nullptr) {
            publish(*phy, Drive::ATTR_NAME_STATUS, status);
        }
        if (rate != nullptr) {
            publish(*phy, Phy::ATTR_NAME_NEGOTIATED_LINK_RATE, rate);
        }
        return phy;
    }

    // Every drive of controller c1 in the order a show of all its drives lists them.
    std::string showAllDrivesOfC1(const ShowFlags& flags)
    {
        // One operation shows all the drives, because the headings and blank lines between groups
        // come from what it remembers of the drives before. The spare is passed twice in a row, so
        // the expected listings also fix how a repeated drive is shown.
        CShowOp showOp = show(flags);
        for (const DevicePtr& drive : {machine->a1, machine->a2, machine->b1, machine->b2, machine->sp, machine->sp,
                                       machine->u1, machine->u2}) {
            // The second argument is switched off for the physical view and on otherwise.
            showOp.showPhysicalDrive(drive, !flags.physicalView);
        }
        return takePrinted();
    }

    void authenticateCarriers()
    {
        // Support is published as a private attribute of controller c1, not on a drive, so it
        // takes effect for drives shown under c1.
        machine->c1->PublishPrivateAttribute(
            Core::PrivateAttribute(Names::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT,
                                   Common::Any(Common::string(Names::ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE))));
    }

    std::unique_ptr<Machine> machine;
};

TEST_F(ShowPhysicalDriveTest, TheDetailOfADriveOnAPortShowsEveryLineInOrder)
{
    const DevicePtr drive = machine->b1;
    // These attributes are not published in the order of the output. The stored text fixes which
    // lines appear and where, so a new detail line also needs a change there.
    publishAll(*drive, {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK},
                        {Drive::ATTR_NAME_TOTAL_BLOCKS, BLOCKS_72GB},
                        {Names::ATTR_NAME_LOCATION_HINT, "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY"},
                        {Names::ATTR_NAME_TRANSFER_RATE, "ATTR_VALUE_TRANSFER_RATE_320_MB_PER_SEC"},
                        {Names::ATTR_NAME_ROTATIONAL_SPEED, "15000"},
                        {Interface::StorageMod::PhysicalDrive::ATTR_NAME_FIRMWARE_REVISION, "HPD4"},
                        {Interface::StorageMod::PhysicalDrive::ATTR_NAME_SERIAL_NUMBER, "3LM0A1B2"},
                        {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "VANTIS DH072ABAA6"},
                        {Names::ATTR_NAME_NCQ_CAPABLE, "ATTR_VALUE_NCQ_CAPABLE_TRUE"},
                        {Names::ATTR_NAME_ERASE_PATTERN, "ATTR_VALUE_ERASE_PATTERN_2"},
                        {Drive::ATTR_NAME_ERASE_PERCENT_COMPLETE, "40"},
                        {Names::ATTR_NAME_CURRENT_TEMPERATURE, "31"},
                        {Names::ATTR_NAME_MAXIMUM_TEMPERATURE, "40"},
                        {Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                        {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "12.340000"},
                        {Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, Drive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE},
                        {Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                         Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK},
                        {Names::ATTR_NAME_CARRIER_APPLICATION_VERSION, "1.10"},
                        {Names::ATTR_NAME_CARRIER_BOOTLOADER_VERSION, "0.07"}});
    publishPaths(drive, {{{Drive::ATTR_NAME_PORT, "1I"},
                          {Drive::ATTR_NAME_BOX, "1"},
                          {Drive::ATTR_NAME_BAY, "3"},
                          {Names::ATTR_NAME_IS_PATH_ACTIVE, Names::ATTR_VALUE_IS_PATH_ACTIVE_TRUE}}});
    // The two phys differ in both status and link rate, so values mixed up between them would
    // change the output.
    addPhy(drive, 0, Drive::ATTR_VALUE_STATUS_OK, Phy::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS);
    addPhy(drive, 1, "ATTR_VALUE_STATUS_FAILED", Phy::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS);
    // Without support on the controller the carrier attributes published above would not be enough
    // for the authentication lines, so this has to come before the show.
    authenticateCarriers();
    show(detailed()).showPhysicalDrive(drive, true);
    EXPECT_EQ(takePrinted(), expectedOutput("physicaldrive-detail-port.txt"));
}

TEST_F(ShowPhysicalDriveTest, AFailedDriveOnASCSIBusShowsItsBusItsIdAndWhyItFailed)
{
    // The parallel interface makes this a SCSI drive, placed by bus and ID instead of port, box
    // and bay. The failed status is what calls for the failure reason.
    publishAll(*machine->y1, {{Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"},
                              {Drive::ATTR_NAME_LAST_FAILURE_REASON, "ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT"},
                              {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_PARALLEL},
                              {Names::ATTR_NAME_TRANSFER_MODE, "ATTR_VALUE_TRANSFER_MODE_ULTRA_320_WIDE"},
                              {Names::ATTR_NAME_LOCATION_HINT, "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY"}});
    // A phy with neither status nor rate, to fix what the detail prints when there is nothing to
    // read from it.
    addPhy(machine->y1, 0, nullptr, nullptr);
    show(detailed()).showPhysicalDrive(machine->y1, true);
    EXPECT_EQ(takePrinted(), expectedOutput("physicaldrive-detail-scsi.txt"));
}

TEST_F(ShowPhysicalDriveTest, AZoqSupportReplacesTheStatusAndAFailedDriveStillGivesItsReason)
{
    // Both a support value and a failed status are published. The support text takes the place of
    // the status, but the failure reason still depends on the status underneath and must be
    // printed.
    publishAll(*machine->x1, {{Names::ATTR_NAME_Zoq_SUPPORT, "ATTR_VALUE_Zoq_SUPPORT_UNRECOGNIZED_DRIVE"},
                              {Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"},
                              {Drive::ATTR_NAME_LAST_FAILURE_REASON, "ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED"},
                              {Names::ATTR_NAME_LOCATION_HINT, Names::ATTR_VALUE_LOCATION_HINT_NONE},
                              {Drive::ATTR_NAME_TOTAL_BLOCKS, BLOCKS_72GB},
                              {Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK}});
    // The SSD information is asked for although this test publishes no SSD attribute, and a
    // carrier status is present although the test does not switch authentication on. The stored
    // text fixes the outcome of both.
    ShowFlags flags = detailed();
    flags.ssdInfo = true;
    show(flags).showPhysicalDrive(machine->x1, true);
    EXPECT_EQ(takePrinted(), expectedOutput("physicaldrive-detail-box.txt"));
}

TEST_F(ShowPhysicalDriveTest, TheCarrierStatusFollowsTheDriveWhenTheControllerAuthenticates)
{
    authenticateCarriers();
    const std::string prefix = "         Drive Authentication Status: ";
    // A null status stands for a drive that publishes none. It must read the same as a drive
    // without communication, so a missing answer is never shown as authenticated.
    const std::vector<std::pair<const char*, std::string>> cases{
        {Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK, "Not Applicable"},
        {"ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION",
         "Not Authenticated. Vantis will not control drive LEDs."},
        {nullptr, "Not Authenticated. Vantis will not control drive LEDs."},
    };
    for (const auto& [status, text] : cases) {
        // A new drive is made for each case and removed at the end of the loop, so the status of
        // one case cannot linger into the next, above all into the last one, which needs it
        // absent.
        const DevicePtr drive = addDrive(machine->c1, "n", 40, "1I", "2", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                                         {{Names::ATTR_NAME_CARRIER_APPLICATION_VERSION, "1.10"}});
        if (status != nullptr) {
            publish(*drive, Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, status);
        }
        ShowFlags flags = detailed();
        flags.ssdInfo = true;
        show(flags).showPhysicalDrive(drive, false);
        const std::string printed = takePrinted();
        // The two line ends require the status to be the last line before a blank one, so no
        // carrier line may follow it.
        EXPECT_NE(printed.find(prefix + text + "\n\n"), std::string::npos) << printed;
        // The application version is published on the drive, but none of the three cases has the
        // plain OK status, so it must stay out.
        EXPECT_EQ(printed.find("Carrier Application Version"), std::string::npos);
        machine->c1->RemoveChild(drive);
    }
}

TEST_F(ShowPhysicalDriveTest, AllDrivesOfAControllerListUnderTheirGroups)
{
    // The drives are set up to differ: a1 has a status and a size, a2 is failed and gets no size
    // here, sp is an active spare, b2 is also tied to array B as a transient data drive, and u2
    // has a two-digit bay that tests the column width.
    publishAll(*machine->a1, {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}, {Drive::ATTR_NAME_TOTAL_BLOCKS, BLOCKS_72GB}});
    publishAll(*machine->a2, {{Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}});
    publishAll(*machine->sp, {{Interface::StorageMod::PhysicalDrive::ATTR_NAME_IS_ACTIVE_SPARE, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE}});
    associate(machine->b2, Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE, {machine->arrayB});
    publishAll(*machine->u2, {{Drive::ATTR_NAME_BAY, "10"}});
    EXPECT_EQ(showAllDrivesOfC1(ShowFlags()), expectedOutput("physicaldrive-listing.txt"));
}

TEST_F(ShowPhysicalDriveTest, ThePhysicalViewGroupsTheDrivesByEnclosure)
{
    // The two unassigned drives are moved from the controller to enclosure e1. Each is removed
    // from its old parent first, so it hangs in one place only when the view groups by enclosure.
    for (const DevicePtr& drive : {machine->u1, machine->u2}) {
        machine->c1->RemoveChild(drive);
        machine->e1->PublishDevice(drive);
    }
    ShowFlags flags;
    flags.physicalView = true;
    EXPECT_EQ(showAllDrivesOfC1(flags), expectedOutput("physicaldrive-physical-view.txt"));
}

TEST_F(ShowPhysicalDriveTest, ScsiDrivesAndDrivesWithoutAddressListWithTheirPadding)
{
    CShowOp showOp = show();
    showOp.showPhysicalDrive(machine->y1, true);
    // The same drive is listed again with a two-digit ID and a box, so the stored text shows how
    // the padding reacts to the longer value.
    publishAll(*machine->y1, {{Drive::ATTR_NAME_SCSI_ID, "12"}, {Drive::ATTR_NAME_BOX, "1"}});
    showOp.showPhysicalDrive(machine->y1, true);
    // Only a status is published on this drive, so its line has to be built without port, box, bay
    // or SCSI ID.
    const DevicePtr bare = attach(machine->c3, new Scripted<Schema::PhysicalDrive>("bare", 0u, std::uint16_t{4}, 9u),
                                  {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
    showOp.showPhysicalDrive(bare, true);
    EXPECT_EQ(takePrinted(), expectedOutput("physicaldrive-listing-scsi.txt"));
}

TEST_F(ShowPhysicalDriveTest, TheConfigurationTreeOpensEachGroupOfDrivesWithOneBlankLine)
{
    ShowFlags flags;
    flags.configTree = true;
    // The blank-line flags live in the operation, so the four drives have to go through the same
    // one.
    CShowOp showOp = show(flags);
    showOp.showPhysicalDrive(machine->a1, true);
    EXPECT_FALSE(showOp.m_bArrayBlankLineDone);
    showOp.showPhysicalDrive(machine->a2, true);
    // Clearing the flag by hand starts a new group: u1 opens it with a blank line, and u2 follows
    // without another.
    showOp.m_bPhysicalDriveBlankLineDone = false;
    showOp.showPhysicalDrive(machine->u1, true);
    showOp.showPhysicalDrive(machine->u2, true);
    EXPECT_EQ(takePrinted(), expectedOutput("physicaldrive-config-tree.txt"));
}

} // namespace
