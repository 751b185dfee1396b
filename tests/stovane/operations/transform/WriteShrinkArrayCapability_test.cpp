/*
 * Compares the capability tree of WriteShrinkArray with short texts. The tree is read level by
 * level: the root, a node for the shrink type attribute, the offered types, one drive class under
 * each, and the drives. A table varies the RAID level, size, parity groups and controller support,
 * and expects either a list of described types or a reason on the root. Two further tests check
 * the order of the listed drives and the effect of alignment, which is switched by a static flag
 * that has to be put back afterwards.
 */
#include "ShrinkTree.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/transform/WriteShrinkArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The shrink choices of an array: which shrink types are offered, and under each the drives
// that may leave with the fewest, the most and the step.
namespace {

using namespace ShrinkTest;
namespace Cap = Interface::MAVEMod::Capability;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// Goes down one level only. The vector holds shared pointers, so the children stay valid when the
// parent was a temporary, as in the test of the listed drives.
std::vector<CapabilityPtr> childrenOf(const CapabilityPtr& node)
{
    std::vector<CapabilityPtr> children;
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child)
        children.push_back(*child);
    return children;
}

// One offered type as the tree shows it: "TYPE default min/max/increment drives".
std::string describe(const CapabilityPtr& instance)
{
    const std::vector<CapabilityPtr> classes = childrenOf(instance);
    // Returns a text that matches no expected entry, so a wrong tree shows up as a readable
    // difference and classes[0] is not read from an empty vector.
    if (classes.size() != 1)
        return "a type without one drive class";
    const CapabilityPtr& drives = classes[0];
    std::string text = instance->GetValueFor(ShrinkNames::ATTR_NAME_SHRINK_TYPE).c_str();
    // A type that isn't the default gets a single blank here, as in
    // "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS 4/4/4 12 drives".
    text += instance->GetValueFor(Cap::ATTR_NAME_DEFAULT_VALUE) == Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE ? " default " : " ";
    text += std::string(drives->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM).c_str()) + "/" +
            drives->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM).c_str() + "/" +
            drives->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT).c_str();
    // Counts the drives to choose from, not those that may leave: with "2/2/2 8 drives" two of the
    // eight go.
    text += " " + std::to_string(childrenOf(drives).size()) + " drives";
    return text;
}

struct ChoiceCase {
    const char* name;
    std::uint16_t dataDrives;
    const char* raid;
    // Null means that the logical drive is given no group count; for RAID 50 nothing can then be
    // offered.
    const char* parityGroups;
    // Sets how many drives must stay. For RAID 5 on four drives, two drives' worth lets one leave,
    // while three drives' worth and one block no longer fits on three.
    std::uint64_t totalBlocks;
    // Needed for offering the removal of whole parity groups; drives may leave evenly from the
    // groups without it.
    bool mpgSupported;
    std::vector<std::string> offered;  // empty: the root carries the reason and no child
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class ShrinkChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ShrinkChoices, OfferTheTypesWhoseFloorLeavesADriveToRemove)
{
    const ChoiceCase& c = GetParam();
    Tree tree(c.dataDrives);
    if (c.mpgSupported)
        setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_MPG_SUPPORTED, ControllerNames::ATTR_VALUE_MPG_SUPPORTED_TRUE);
    // The 100 blocks on each drive are the same in all cases, so the total is what decides the
    // fit.
    tree.addLogicalDrive(0, c.raid, c.totalBlocks, 100, 0, c.parityGroups);
    Operations::WriteShrinkArray operation;
    const CapabilityPtr root = operation.GetCapability(tree.array);
    std::vector<std::string> offered;
    for (const CapabilityPtr& types : childrenOf(root)) {
        EXPECT_EQ(types->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME), ShrinkNames::ATTR_NAME_SHRINK_TYPE);
        for (const CapabilityPtr& instance : childrenOf(types))
            offered.push_back(describe(instance));
    }
    EXPECT_EQ(offered, c.offered);
    // A reason and an offer exclude each other: the root has the reason exactly when no type is
    // expected.
    if (c.offered.empty())
        EXPECT_EQ(root->GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON),
                  Reason::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED);
    else
        EXPECT_FALSE(root->HasAttribute(Unavailable::ATTR_NAME_UNAVAILABLE_REASON));
}

constexpr std::uint64_t ON_ONE_DRIVE = USABLE_BLOCKS;

// The floor is the number of drives whose usable blocks hold the total, raised to what the RAID
// level allows. RAID 10 with three drives' worth needs three, so four in pairs, and two of six
// leave; with one drive's worth two stay, so two or four leave. RAID 50 in three groups with eight
// drives' worth keeps nine, three in each group, so three leave. Taking out a whole group of four
// keeps eight, which still fits.
const ChoiceCase CHOICE_CASES[] = {
    {"Raid5FitsOnThreeOfFour", 4, DriveNames::ATTR_VALUE_RAID_5, nullptr, 2 * ON_ONE_DRIVE, false,
     {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL default 1/1/1 4 drives"}},
    {"Raid5OnThree", 3, DriveNames::ATTR_VALUE_RAID_5, nullptr, ON_ONE_DRIVE, false, {}},
    {"Raid5NeedsAllFour", 4, DriveNames::ATTR_VALUE_RAID_5, nullptr, 3 * ON_ONE_DRIVE + 1, false, {}},
    {"Raid10NeedsFourOfSix", 6, DriveNames::ATTR_VALUE_RAID_10, nullptr, 3 * ON_ONE_DRIVE, false,
     {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL default 2/2/2 6 drives"}},
    {"Raid10FitsOnTwoOfSix", 6, DriveNames::ATTR_VALUE_RAID_10, nullptr, ON_ONE_DRIVE, false,
     {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL default 2/4/2 6 drives"}},
    {"Raid50TwoGroupsOnEight", 8, DriveNames::ATTR_VALUE_RAID_50, "2", 6 * ON_ONE_DRIVE, true,
     {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL default 2/2/2 8 drives"}},
    {"Raid50ThreeGroupsOnTwelve", 12, DriveNames::ATTR_VALUE_RAID_50, "3", 8 * ON_ONE_DRIVE, true,
     {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL default 3/3/3 12 drives", "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS 4/4/4 12 drives"}},
    {"WholeGroupsNeedTheControllersSupport", 12, DriveNames::ATTR_VALUE_RAID_50, "3", 8 * ON_ONE_DRIVE, false,
     {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL default 3/3/3 12 drives"}},
    // Four drives must stay in each of three groups: only whole groups can leave.
    {"OnlyWholeGroupsCanLeave", 12, DriveNames::ATTR_VALUE_RAID_60, "3", 8 * ON_ONE_DRIVE, true,
     {"ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS default 4/4/4 12 drives"}},
    {"Raid1ECannotShrink", 6, DriveNames::ATTR_VALUE_RAID_1E, nullptr, ON_ONE_DRIVE, false, {}},
    {"Raid50WithoutGroupCount", 8, DriveNames::ATTR_VALUE_RAID_50, nullptr, ON_ONE_DRIVE, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShrinkChoices, ::testing::ValuesIn(CHOICE_CASES),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(ShrinkChoicesDrives, ListEveryDataDriveOfTheArrayInAssociationOrder)
{
    Tree tree(4);
    tree.addLogicalDrive(0, DriveNames::ATTR_VALUE_RAID_0, ON_ONE_DRIVE, 100);
    Operations::WriteShrinkArray operation;
    const std::vector<CapabilityPtr> types = childrenOf(operation.GetCapability(tree.array));
    ASSERT_EQ(types.size(), 1u);
    // Steps from the type to its drive class and on to the drives. The size check before it guards
    // the first index.
    const std::vector<CapabilityPtr> drives = childrenOf(childrenOf(childrenOf(types[0])[0])[0]);
    ASSERT_EQ(drives.size(), 4u);
    for (std::size_t index = 0; index < drives.size(); ++index)
        EXPECT_EQ(drives[index]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), tree.uniqueIdOf(*tree.drives[index]).c_str());
}

// With logical-drive alignment each drive that stays gives up blocks to it (7 here), so a
// logical drive that just fits on three drives no longer does.
TEST(ShrinkChoicesAlignment, CanTakeAwayTheLastOffer)
{
    // The flag is static and would carry over into later tests. The destructor clears it on each
    // way out of the test, including an early return or an exception.
    struct Restore {
        ~Restore() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
    } restore;
    for (const bool aligned : {false, true}) {
        SCOPED_TRACE(aligned);
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = aligned;
        Tree tree(4);
        // 4096 bytes are eight blocks of 512, so aligning can cost up to seven blocks on a drive.
        publish(*tree.array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, std::to_string(8 * 512).c_str());
        // Three drives hold this with 10 blocks to spare. When each gives up 7, they hold 21
        // fewer, which is 11 too few.
        tree.addLogicalDrive(0, DriveNames::ATTR_VALUE_RAID_5, 3 * ON_ONE_DRIVE - 10, 100);
        Operations::WriteShrinkArray operation;
        const CapabilityPtr root = operation.GetCapability(tree.array);
        // The root must be without children exactly in the aligned round.
        EXPECT_EQ(root->BeginCapability() == root->EndCapability(), aligned);
    }
}

}  // namespace
