#include "cli/show/CShowOp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "schema/Expander.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;

constexpr char CANNOT_SHOW[] = "Cannot show this device. Not supported by show command.";
constexpr char MUST_BE_CONTROLLER[] = "The specified target must be a controller.";

class ShowDispatchTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    // The show object applied to each device as the shell applies it.
    std::string showEach(const ShowFlags& flags, std::initializer_list<DevicePtr> devices)
    {
        CShowOp op = show(flags);
        for (const DevicePtr& device : devices) {
            op(device);
        }
        return takePrinted();
    }

    std::unique_ptr<Machine> machine;
};

TEST_F(ShowDispatchTest, EachDeviceGoesToTheViewOfItsType)
{
    publish(*machine->ld1, Interface::StorageMod::LogicalDrive::ATTR_NAME_STATUS,
            Interface::StorageMod::LogicalDrive::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(showEach(ShowFlags(), {machine->c1, machine->arrayA, machine->ld1}),
              "Vantis Tuvell in Slot 1" + std::string(19, ' ') + "(sn: P1" + std::string(12, ' ') + ")\n"
              "Vantis Tuvell in Slot 1\n\n   array A\n"
              "\n   array A\n\n      logicaldrive 1, OK)\n");
    EXPECT_EQ(takeOutput(), "");
    EXPECT_TRUE(takeJournal().empty());
}

TEST_F(ShowDispatchTest, DeviceOfNoShownTypeIsReportedAndTheNextIsShown)
{
    const std::string shown = showEach(ShowFlags(), {machine->h9, machine->c2});
    EXPECT_EQ(shown, "Vantis Tuvell in Slot 2" + std::string(19, ' ') + "(sn: P2" + std::string(12, ' ') + ")\n");
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: Cannot show this device. Not supported by show command.\n"
                            "\n");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(ShowDispatchTest, EnclosureProcessorsAndExpandersShareTheirView)
{
    const DevicePtr expander = attach(machine->e2, new Scripted<Schema::Expander>("x9", Schema::PassThru::Address{0u, 0x4000u, 0u}), {});
    showEach(ShowFlags(), {machine->s1, expander});
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(ShowDispatchTest, SelectiveStoragePresentationTakesControllersOnly)
{
    ShowFlags flags;
    flags.ssp = true;
    showEach(flags, {machine->ld1, machine->f5});
    EXPECT_EQ(takeOutput(), "\nError: The specified target must be a controller.\n\n\nError: The specified target must be a controller.\n\n");
    showEach(flags, {machine->r1});
    EXPECT_EQ(takeOutput().find(MUST_BE_CONTROLLER), std::string::npos);
}

// In the physical view a drive is listed without its array heading.
TEST_F(ShowDispatchTest, PhysicalDriveArrayHeadingFollowsTheView)
{
    EXPECT_NE(showEach(ShowFlags(), {machine->a1}).find("   array A\n"), std::string::npos);
    ShowFlags physical;
    physical.physicalView = true;
    EXPECT_EQ(showEach(physical, {machine->a1}).find("   array A\n"), std::string::npos);
}

} // namespace
