#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/NonVantisPhysicalDrive.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;
namespace Failed = Interface::StorageMod::FailedArrayController;
namespace NonArrayDrive = Interface::StorageMod::NonVantisPhysicalDrive;

constexpr const char BLOCKS_72GB[] = "143374738";

class ShowControllersTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        publish(*machine->nv, Interface::PresentationMod::ArrayController::ATTR_NAME_MARKETING_NAME, "SAS1068E");
    }

    DevicePtr addNonArrayDrive(const std::string& label, const char* interface,
                               const std::vector<std::pair<const char*, std::string>>& attributes = {})
    {
        const DevicePtr drive =
            attach(machine->nv, new Scripted<Schema::NonVantisPhysicalDrive>(label, static_cast<IMHandle>(drives++)),
                   {{Drive::ATTR_NAME_INTERFACE, interface}});
        for (const auto& [name, value] : attributes) {
            publish(*drive, name, value);
        }
        return drive;
    }

    std::unique_ptr<Machine> machine;
    IMHandle drives = 100;
};

TEST_F(ShowControllersTest, AFailedControllerShowsItsLockupCodeReadAtFullWidth)
{
    publish(*machine->f5, Names::ATTR_NAME_MARKETING_NAME, "Vantis Tuvell");
    struct Case {
        const char* code;
        const char* codeText;
    };
    const std::vector<Case> cases{
        {"163", " code: 00A3h"}, {"0", ""}, {"none", ""}, {"65536", " code: 10000h"}, {"4294967295", " code: FFFFFFFFh"},
    };
    for (const Case& item : cases) {
        publish(*machine->f5, Failed::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, item.code);
        show().showFailedController(machine->f5);
        EXPECT_EQ(takePrinted(), std::string("\nVantis Tuvell in Slot 5 (Controller lockup error") + item.codeText + ")\n\n")
            << item.code;
    }
}

TEST_F(ShowControllersTest, AFailedControllerWithoutSlotOrNamePrintsLess)
{
    const DevicePtr unslotted = attach(root, new Scripted<Schema::FailedArrayController>("f6", Common::string("f6")),
                                       {{Names::ATTR_NAME_MARKETING_NAME, "Vantis Tuvell"}});
    show().showFailedController(unslotted);
    EXPECT_EQ(takePrinted(), "\nVantis Tuvell (Controller lockup error)\n\n");
    show().showFailedController(machine->f5);
    EXPECT_EQ(takePrinted(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(ShowControllersTest, ANonArrayControllerShowsItsHeadingOutsideTheSummary)
{
    ShowFlags summary;
    summary.ssdInfo = true;
    summary.ssdInfoSummary = true;
    show().showNonVantisController(machine->nv);
    show(summary).showNonVantisController(machine->nv);
    EXPECT_EQ(takePrinted(), "Non Vantis Controller: SAS1068E\n");
}

TEST_F(ShowControllersTest, NonArrayDrivesListAsOneLineOrAShortBlock)
{
    const DevicePtr sata = addNonArrayDrive("n1", Drive::ATTR_VALUE_INTERFACE_SATA,
                                            {{Drive::ATTR_NAME_TOTAL_BLOCKS, BLOCKS_72GB},
                                             {Interface::StorageMod::PhysicalDrive::ATTR_NAME_FIRMWARE_REVISION, "HPG1"},
                                             {Interface::StorageMod::PhysicalDrive::ATTR_NAME_SERIAL_NUMBER, "WD-1"},
                                             {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "VANTIS MB0500"}});
    const DevicePtr ssd = addNonArrayDrive("n2", Drive::ATTR_VALUE_INTERFACE_SAS_SSD,
                                           {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                                            {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "99"}});
    const DevicePtr blank = addNonArrayDrive("n3", Drive::ATTR_VALUE_INTERFACE_SAS, {{Drive::ATTR_NAME_TOTAL_BLOCKS, ""}});
    const DevicePtr bare = attach(machine->nv, new Scripted<Schema::NonVantisPhysicalDrive>("n4", IMHandle{9}),
                                  {{Drive::ATTR_NAME_TOTAL_BLOCKS, BLOCKS_72GB}});
    CShowOp brief = show();
    CShowOp detail = show(detailed());
    for (const DevicePtr& drive : {sata, ssd, blank, bare}) {
        brief.showNonVantisPhysicalDrive(drive);
    }
    for (const DevicePtr& drive : {sata, ssd, bare}) {
        detail.showNonVantisPhysicalDrive(drive);
    }
    EXPECT_EQ(takePrinted(), expectedOutput("nonarray-drives.txt"));
}

TEST_F(ShowControllersTest, SolidStateInformationCountsTheDrivesOfAnArrayController)
{
    publishAll(*machine->b1, {{Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                               Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE}});
    ShowFlags flags;
    flags.ssdInfo = true;
    show(flags).showSSDInfo(machine->c1);
    EXPECT_EQ(takePrinted(), expectedOutput("ssdinfo-array-controller.txt"));
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"Application c1"});
}

TEST_F(ShowControllersTest, SolidStateInformationOfANonArrayControllerIgnoresWearoutTrips)
{
    addNonArrayDrive("n1", Drive::ATTR_VALUE_INTERFACE_SATA_SSD,
                     {{Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                       Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE}});
    addNonArrayDrive("n2", Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
    addNonArrayDrive("n3", Drive::ATTR_VALUE_INTERFACE_SATA);
    ShowFlags flags;
    flags.ssdInfo = true;
    show(flags).showNonVantisController(machine->nv);
    EXPECT_EQ(takePrinted(), expectedOutput("ssdinfo-nonarray-controller.txt"));
}

TEST_F(ShowControllersTest, AControllerWithoutSolidStateDrivesPrintsTheWearoutCountOnly)
{
    ShowFlags flags;
    flags.ssdInfo = true;
    show(flags).showSSDInfo(machine->c2);
    show(flags).showSSDInfo(machine->ss);
    EXPECT_EQ(takePrinted(),
                                 "   Total Solid State Drives with Wearout Status: 0\n\n\n"
                                 "   Total Solid State Drives with Wearout Status: 0\n\n\n");
}

TEST_F(ShowControllersTest, TheSummaryAddsUpEveryControllerAndStartsFromZeroAtEachCommand)
{
    addNonArrayDrive("n1", Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
    publishAll(*machine->a1, {{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD},
                              {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                               Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE}});
    ShowFlags flags;
    flags.ssdInfo = true;
    flags.ssdInfoSummary = true;
    CShowOp::m_numSSDs_summary = 7;
    CShowOp::m_totalSSDSATA_summary = 7;
    CShowOp summary = show(flags);
    summary.showSSDInfo(machine->c1);
    summary.showNonVantisController(machine->nv);
    EXPECT_EQ(takePrinted(), "");
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"Application c1", "Application nv"}));
    summary.showSSDInfoSummary();
    summary.showSSDInfoSummary();
    EXPECT_EQ(takePrinted(), expectedOutput("ssdinfo-summary.txt"));
}

} // namespace
