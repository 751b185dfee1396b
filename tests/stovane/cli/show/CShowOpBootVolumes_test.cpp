#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;

constexpr const char PRIMARY[] = "   Primary Boot Volume: ";
constexpr const char SECONDARY[] = "   Secondary Boot Volume: ";

class ShowBootVolumesTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    std::string bootLines(const char* primary, const char* secondary)
    {
        if (primary != nullptr) {
            publish(*machine->c1, Names::ATTR_NAME_BOOT_VOLUME_PRIMARY, primary);
        }
        if (secondary != nullptr) {
            publish(*machine->c1, Names::ATTR_NAME_BOOT_VOLUME_SECONDARY, secondary);
        }
        CShowOp showOp = show();
        showOp.showBootVolumes(machine->c1, Names::ATTR_NAME_BOOT_VOLUME_PRIMARY);
        showOp.showBootVolumes(machine->c1, Names::ATTR_NAME_BOOT_VOLUME_SECONDARY);
        showOp.showBootVolumes(machine->c1, Drive::ATTR_NAME_BAY);
        return takePrinted();
    }

    std::unique_ptr<Machine> machine;
};

TEST_F(ShowBootVolumesTest, EachBootVolumeIsNamedOrNone)
{
    EXPECT_EQ(bootLines("600508B1001C0003", "00000000000000000000000000000000"),
              std::string(PRIMARY) + "logicaldrive 3\n" + SECONDARY + "None\n");
}

TEST_F(ShowBootVolumesTest, ALogicalDriveComesBeforeARemoteVolumeOfTheSameIdentifier)
{
    EXPECT_EQ(bootLines("600508B1001C0001", nullptr), std::string(PRIMARY) + "logicaldrive 1\n");
}

TEST_F(ShowBootVolumesTest, ARemoteVolumeIsNamedByItsVolumeNumber)
{
    publish(*machine->c2, Names::ATTR_NAME_BOOT_VOLUME_PRIMARY, "600508B1001C0099");
    show().showBootVolumes(machine->c2, Names::ATTR_NAME_BOOT_VOLUME_PRIMARY);
    EXPECT_EQ(takePrinted(), std::string(PRIMARY) + "logicaldrive 9\n");
}

TEST_F(ShowBootVolumesTest, UnknownIdentifiersAndNearlyZeroIdentifiersNameNothing)
{
    EXPECT_EQ(bootLines("600508b1001c0003", "0000000000000000000000000000000"), "");
}

TEST_F(ShowBootVolumesTest, AVolumeWithoutNumberLeavesTheLabelAlone)
{
    attach(machine->c1, new Scripted<Schema::RemoteVolume>("v9"),
                                        {{StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "ABC"}});
    EXPECT_EQ(bootLines("ABC", nullptr), std::string(PRIMARY) + "\n");
}

} // namespace
