#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/show/DriveViewNames.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Array = Interface::StorageMod::Array;

constexpr const char ARRAY_A[] = "\n   array A\n\n";
constexpr const char ARRAY_B[] = "\n   array B\n\n";
constexpr const char UNASSIGNED[] = "\n   unassigned\n\n";

class ShowHeadingsTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    std::unique_ptr<Machine> machine;
};

TEST_F(ShowHeadingsTest, EachGroupIsHeadedOnceAndAgainAfterAnotherGroup)
{
    struct Step {
        DevicePtr device;
        const char* heading;
    };
    const std::vector<Step> steps{
        {machine->a1, ARRAY_A}, {machine->a2, ""},         {machine->ld1, ""},
        {machine->u1, UNASSIGNED}, {machine->u2, ""},      {machine->a1, ARRAY_A},
        {machine->ld3, ARRAY_B}, {machine->b1, ""},        {machine->t1, ""},
    };
    CShowOp showOp = show();
    for (const Step& step : steps) {
        EXPECT_EQ(showOp.arrayHeader(step.device), step.heading) << labelOf(step.device);
    }
}

TEST_F(ShowHeadingsTest, TheArrayHeadingShowsTheKindTheFailureAndTheMessages)
{
    struct Case {
        std::vector<std::pair<const char*, std::string>> attributes;
        std::string heading;
    };
    const std::vector<Case> cases{
        {{{Array::ATTR_NAME_ARRAY_TYPE, Array::ATTR_VALUE_ARRAY_TYPE_CACHE},
          {DriveViewNames::ATTR_NAME_STATUS, DriveViewNames::ATTR_VALUE_STATUS_FAILED}},
         "\n   VantisCache array A (Failed)\n\n"},
        {{{DriveViewNames::ATTR_NAME_ARRAY_HAS_GAPS, DriveViewNames::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE}},
         std::string(ARRAY_A) + "This array has unused space between its logical drives.\n\n"},
        {{{DriveViewNames::ATTR_NAME_STATUS, DriveViewNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE}},
         std::string(ARRAY_A) +
             "This array has a logical drive that is undergoing offline parity\n"
             "initialization. Most operations on the array will not be available until the\n"
             "initialization completes.\n"
             "\n"},
    };
    std::uint16_t number = 7;
    for (const Case& item : cases) {
        const DevicePtr array = addArray(machine->c2, "G", number++, "A");
        for (const auto& [name, value] : item.attributes) {
            publish(*array, name, value);
        }
        const DevicePtr drive = addLogicalDrive(array, "g1", 0, "600508B1001C0077");
        EXPECT_EQ(show().arrayHeader(drive), item.heading);
    }
}

TEST_F(ShowHeadingsTest, AnArrayWithoutLabelKeepsTheBlankAfterTheWord)
{
    const DevicePtr array = attach(machine->c2,
                                   new Scripted<Schema::Array>("N", std::uint16_t{5}, LogicalDriveMap(),
                                                               PhysicalDriveMap(OneDriveMap(5)), PhysicalDriveMap(),
                                                               PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                                                               Schema::Array::VolumeRecordList(), 0u, false),
                                   {});
    EXPECT_EQ(show().arrayHeader(addLogicalDrive(array, "n1", 0, "600508B1001C0055")), "\n   array \n\n");
}

TEST_F(ShowHeadingsTest, TheConfigurationTreeHeadsOnlyTheUnassignedGroup)
{
    ShowFlags flags;
    flags.configTree = true;
    CShowOp showOp = show(flags);
    EXPECT_EQ(showOp.arrayHeader(machine->a1), "");
    EXPECT_EQ(showOp.m_sLastArray, "");
    EXPECT_EQ(showOp.arrayHeader(machine->u1), UNASSIGNED);
    EXPECT_EQ(showOp.arrayHeader(machine->u2), "");
}

TEST_F(ShowHeadingsTest, ASpareIsListedUnderEachOfItsArraysInTurn)
{
    CShowOp showOp = show();
    EXPECT_EQ(showOp.arrayHeader(machine->sp), ARRAY_A);
    EXPECT_EQ(showOp.arrayHeader(machine->sp), ARRAY_B);
    EXPECT_EQ(showOp.arrayHeader(machine->sp), "");
}

TEST_F(ShowHeadingsTest, ASpareIsListedUnderTheArrayThatTheTargetNames)
{
    CShowOp showOp = show();
    showOp.m_sTargetArrayLabel = "B";
    EXPECT_EQ(showOp.arrayHeader(machine->sp), ARRAY_B);
}

TEST_F(ShowHeadingsTest, ADataDriveWhoseAssociationHoldsNoArrayEndsTheClimb)
{
    const DevicePtr drive = addDrive(machine->c2, "x9", 9, "", "1", "9", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    associate(drive, Drive::ASSOCIATION_DATA_DRIVE, {});
    EXPECT_EQ(show().arrayHeader(drive), "");
}

TEST_F(ShowHeadingsTest, ADeviceWithoutParentGetsOnlyTheUnassignedHeading)
{
    const DevicePtr lone(new Scripted<Schema::PhysicalDrive>("lone", 0u, std::uint16_t{9}, 9u));
    publish(*lone, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    EXPECT_EQ(show().arrayHeader(lone), UNASSIGNED);
    EXPECT_EQ(show().arrayHeader(root), "");
}

TEST_F(ShowHeadingsTest, TheEnclosureIsHeadedWhenItChangesOrWasForgotten)
{
    const DevicePtr first = addDrive(machine->e1, "f1", 20, "1E", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    const DevicePtr second = addDrive(machine->e1, "f2", 21, "1E", "1", "2", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    const DevicePtr other = addDrive(machine->e2, "f3", 22, "", "2", "1", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    CShowOp showOp = show();
    const std::string heading = "\n" + showOp.m_facade.getEnclosureDescription(first, true) + "\n\n";
    EXPECT_EQ(heading.substr(0, 4), "\n   ");
    EXPECT_EQ(showOp.enclosureHeaderIfChanged(first), heading);
    EXPECT_EQ(showOp.enclosureHeaderIfChanged(second), "");
    EXPECT_NE(showOp.enclosureHeaderIfChanged(other), "");
    showOp.m_sLastEnclosure.clear();
    EXPECT_EQ(showOp.enclosureHeaderIfChanged(other), "\n" + showOp.m_facade.getEnclosureDescription(other, true) + "\n\n");
}

TEST_F(ShowHeadingsTest, ADriveWithoutEnclosureGetsNoEnclosureHeading)
{
    EXPECT_EQ(show().enclosureHeaderIfChanged(machine->a1), "");
}

} // namespace
