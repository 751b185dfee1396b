/*
 * Checks the choices of WriteJoinArray on a SplitArrays fixture, in which logical drives 0 and 1
 * of the array pair with 10 and 11 of its partner. The tests first change published attributes,
 * then ask for the choices and walk them level by level: root, choice class, partner, pair, drive.
 * One group spoils a single attribute at a time and expects a root without children. The last
 * group leaves the tree of choices aside and calls isJoinablePair with two drives, to check levels
 * and sizes by themselves.
 */
#include "JoinTree.h"
#include "operations/transform/WriteJoinArray.h"

#include <gtest/gtest.h>

#include <functional>

// The join choices: which arrays are offered as partners, how their logical drives pair, and
// the choice to expose the joined volumes; and the levels and sizes that can become one
// mirror.
namespace {

using namespace JoinTest;
namespace Cap = Interface::MAVEMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// Copies the children into a vector so that a test can count and index them. The vector holds
// shared pointers, which keep the children alive even when the node passed in is a temporary, as
// in the nested calls below.
std::vector<CapabilityPtr> childrenOf(const CapabilityPtr& node)
{
    std::vector<CapabilityPtr> children;
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child)
        children.push_back(*child);
    return children;
}

bool isDefault(const CapabilityPtr& instance)
{
    return instance->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

// The operation is destroyed on return, while the tree of choices lives on through the returned
// pointer.
CapabilityPtr choicesOf(SplitArrays& tree)
{
    Operations::WriteJoinArray operation;
    return operation.GetCapability(tree.array);
}

TEST(JoinChoices, OfferThePartnerWithItsPairsAndTheExposeChoice)
{
    SplitArrays tree;
    // Searched in another order than their offsets, the drives still pair by offset.
    publish(*tree.drives[0], DriveNames::ATTR_NAME_DATA_OFFSET, "5000");
    // Both halves of the pair 0/10 move together, so their offsets still agree and the pair now
    // lies behind 1/11. Moving one half alone would disqualify the partner, as the DataOffset case
    // below shows.
    publish(*tree.drives[10], DriveNames::ATTR_NAME_DATA_OFFSET, "5000");
    const std::vector<CapabilityPtr> classes = childrenOf(choicesOf(tree));
    // The size is asserted, not just expected, because the indexing that follows would read past
    // the end of a shorter vector.
    ASSERT_EQ(classes.size(), 2u);
    const std::vector<CapabilityPtr> partners = childrenOf(classes[0]);
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_EQ(partners[0]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), tree.idOf(*tree.partner).c_str());
    EXPECT_TRUE(isDefault(partners[0]));
    const std::vector<CapabilityPtr> pairs = childrenOf(partners[0]);
    ASSERT_EQ(pairs.size(), 2u);
    // One row for each expected pair, the array's own drive first and the partner's second. The
    // pair 1/11 leads because 0/10 was moved to offset 5000.
    const std::uint16_t order[][2] = {{1, 11}, {0, 10}};
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        const std::vector<CapabilityPtr> drives = childrenOf(pairs[index]);
        ASSERT_EQ(drives.size(), 2u);
        EXPECT_EQ(drives[0]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), tree.idOf(*tree.drives[order[index][0]]).c_str());
        EXPECT_TRUE(isDefault(drives[0]));
        EXPECT_EQ(drives[1]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), tree.idOf(*tree.drives[order[index][1]]).c_str());
        EXPECT_FALSE(isDefault(drives[1]));
    }
    const std::vector<CapabilityPtr> expose = childrenOf(classes[1]);
    ASSERT_EQ(expose.size(), 2u);
    EXPECT_EQ(expose[0]->GetValueFor(ShrinkNames::ATTR_NAME_EXPOSE_JOIN_VOLUME), ShrinkNames::ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE);
    EXPECT_TRUE(isDefault(expose[0]));
    EXPECT_EQ(expose[1]->GetValueFor(ShrinkNames::ATTR_NAME_EXPOSE_JOIN_VOLUME), ShrinkNames::ATTR_VALUE_EXPOSE_JOIN_VOLUME_FALSE);
}

struct RejectCase {
    const char* name;
    std::function<void(SplitArrays&)> change;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name for a
// failing parameter instead of the bytes of the struct.
void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.name; }

class JoinPartnerRejected : public ::testing::TestWithParam<RejectCase> {};

// The root must come back even when nothing qualifies, since it is dereferenced here. Without a
// partner the expose choice is absent too.
TEST_P(JoinPartnerRejected, LeavesARootWithoutChild)
{
    SplitArrays tree;
    GetParam().change(tree);
    const CapabilityPtr root = choicesOf(tree);
    EXPECT_TRUE(root->BeginCapability() == root->EndCapability());
}

void changeDrive(SplitArrays& tree, std::uint16_t number, const char* name, const char* value)
{
    publish(*tree.drives[number], name, value);
}

// Each entry changes one attribute of a tree that otherwise qualifies, so a rejection can be
// traced to that attribute. Several entries touch drive 11 alone: the pair 0/10 still matches
// there, and one bad pair is enough to drop the whole partner. ArrayAccelerator, Raid5 and
// NoArrayNumber spoil the array's own side instead.
const RejectCase REJECT_CASES[] = {
    {"OtherInterface", [](SplitArrays& tree) { publish(*tree.partner, ArrayNames::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"); }},
    {"NoInterface", [](SplitArrays& tree) { tree.partner->UnpublishAttribute(Common::string(ArrayNames::ATTR_NAME_INTERFACE)); }},
    {"SignatureOfTheSecondPair", [](SplitArrays& tree) { changeDrive(tree, 11, DriveNames::ATTR_NAME_SIGNATURE_OTHER, "0x1"); }},
    {"StatusOfAPartnerDrive", [](SplitArrays& tree) { changeDrive(tree, 10, DriveNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); }},
    {"StripeSize", [](SplitArrays& tree) { changeDrive(tree, 11, DriveNames::ATTR_NAME_STRIPE_SIZE, "256"); }},
    {"Sectors", [](SplitArrays& tree) { changeDrive(tree, 11, DriveNames::ATTR_NAME_SECTORS, "63"); }},
    {"ArrayAccelerator",
     [](SplitArrays& tree) { changeDrive(tree, 1, DriveNames::ATTR_NAME_ARRAY_ACCELERATOR, DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED); }},
    {"DataOffset", [](SplitArrays& tree) { changeDrive(tree, 11, DriveNames::ATTR_NAME_DATA_OFFSET, "1001"); }},
    {"Size", [](SplitArrays& tree) { changeDrive(tree, 11, DriveNames::ATTR_NAME_TOTAL_BLOCKS, "999"); }},
    {"Raid5", [](SplitArrays& tree) { changeDrive(tree, 0, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_5); }},
    {"SameArrayNumber", [](SplitArrays& tree) { publish(*tree.partner, ArrayNames::ATTR_NAME_ARRAY_NUMBER, "1"); }},
    {"NoArrayNumber", [](SplitArrays& tree) { tree.array->UnpublishAttribute(Common::string(ArrayNames::ATTR_NAME_ARRAY_NUMBER)); }},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JoinPartnerRejected, ::testing::ValuesIn(REJECT_CASES),
                         [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

TEST(JoinChoices, ASecondQualifyingPartnerIsOfferedWithoutTheDefault)
{
    SplitArrays tree;
    auto third = tree.addArray(3, {4, 5}, 2, 20);
    // Makes the third array's drives point at the array's drives. For n = 0, drive 20 gets
    // signature 0x200 and names 0x100 as its other half; for n = 1, drive 21 gets 0x201 and 0x101.
    for (std::uint16_t n = 0; n < 2; ++n) {
        publish(*tree.drives[20 + n], DriveNames::ATTR_NAME_SIGNATURE, ("0x" + std::to_string(200 + n)).c_str());
        publish(*tree.drives[20 + n], DriveNames::ATTR_NAME_SIGNATURE_OTHER, ("0x" + std::to_string(100 + n)).c_str());
    }
    // Index 0 is the partner class. It exists here because a partner qualifies; with none the root
    // would have no child to index.
    const std::vector<CapabilityPtr> partners = childrenOf(childrenOf(choicesOf(tree))[0]);
    ASSERT_EQ(partners.size(), 2u);
    EXPECT_TRUE(isDefault(partners[0]));
    EXPECT_FALSE(isDefault(partners[1]));
    EXPECT_EQ(partners[1]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), tree.idOf(*third).c_str());
}

// Level and block count of two drives, whether the controller has N-way mirroring, and the
// expected answer. The block counts are text because they are published as attribute values.
struct PairCase {
    const char* name;
    const char* firstRaid;
    const char* firstBlocks;
    const char* secondRaid;
    const char* secondBlocks;
    bool nWay;
    bool joinable;
};

void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class JoinablePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(JoinablePair, FollowsTheLevelsAndTheSizePerCopy)
{
    const PairCase& c = GetParam();
    SplitArrays tree;
    if (c.nWay)
        setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, ControllerNames::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
    changeDrive(tree, 0, DriveNames::ATTR_NAME_RAID, c.firstRaid);
    changeDrive(tree, 0, DriveNames::ATTR_NAME_TOTAL_BLOCKS, c.firstBlocks);
    changeDrive(tree, 10, DriveNames::ATTR_NAME_RAID, c.secondRaid);
    changeDrive(tree, 10, DriveNames::ATTR_NAME_TOTAL_BLOCKS, c.secondBlocks);
    // Drives 0 and 10 go in as first and second, so the table can also test that a mirror may
    // stand on either side.
    EXPECT_EQ(Operations::WriteJoinArray::isJoinablePair(tree.tree.controller, tree.drives[0], tree.drives[10]), c.joinable);
}

// Sizes are compared per copy: a RAID 1 drive of 2000 blocks holds 2000 / 2 = 1000 per copy and
// matches a RAID 0 drive of 1000. An odd 2001 also gives 1000, as the division drops the
// remainder. Two mirrors are refused in spite of equal sizes and N-way mirroring, and RAID 5 is
// refused on either side.
const PairCase PAIR_CASES[] = {
    {"Raid0Pair", DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_0, "1000", false, true},
    {"Raid0PairOfTwoSizes", DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_0, "1001", false, false},
    {"Raid0AndRaid1WithoutNWay", DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_1, "2000", false, false},
    {"Raid0AndRaid1", DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_1, "2000", true, true},
    {"Raid0AndRaid1OddBlocks", DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_1, "2001", true, true},
    {"Raid10AndRaid0", DriveNames::ATTR_VALUE_RAID_10, "2000", DriveNames::ATTR_VALUE_RAID_0, "1000", true, true},
    {"TwoMirrors", DriveNames::ATTR_VALUE_RAID_1, "2000", DriveNames::ATTR_VALUE_RAID_1, "2000", true, false},
    {"Raid5", DriveNames::ATTR_VALUE_RAID_5, "1000", DriveNames::ATTR_VALUE_RAID_0, "1000", true, false},
    {"Raid0AndRaid5", DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_5, "1000", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, JoinablePair, ::testing::ValuesIn(PAIR_CASES),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

}  // namespace
