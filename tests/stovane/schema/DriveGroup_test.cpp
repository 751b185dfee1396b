#include "OwnerTestDevices.h"
#include "interface/MAVEModNames.h"
#include "schema/MirrorGroup.h"
#include "schema/ParityGroup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using Interface::MAVEMod::Device::ATTR_NAME_TYPE;
using OwnerTest::Tree;
using Schema::DeviceNumberList;
using Schema::MirrorGroup;
using Schema::ParityGroup;

DeviceNumberList Numbers(std::initializer_list<std::uint16_t> numbers)
{
    DeviceNumberList list;
    for (std::uint16_t number : numbers) {
        list.push_back(number);
    }
    return list;
}

std::vector<std::uint16_t> AsVector(const DeviceNumberList& list)
{
    return std::vector<std::uint16_t>(list.begin(), list.end());
}

// Each group class with its names and the other class, so that both twins run every test.
template <class G, class Other, class Names>
struct GroupKind {
    using Group = G;
    using OtherGroup = Other;
    static constexpr const char* TYPE = Names::TYPE;
    static constexpr const char* NUMBER = Names::NUMBER;
    static constexpr const char* TAG = Names::UNIQUE_ID_TAG;
};

template <class Kind>
class DriveGroupTest : public testing::Test {
protected:
    using Group = typename Kind::Group;
    using OtherGroup = typename Kind::OtherGroup;

    static Common::shared_ptr<Group> Make(std::uint8_t number, std::initializer_list<std::uint16_t> drives = {})
    {
        return Common::shared_ptr<Group>(new Group(number, Numbers(drives)));
    }
};

using Kinds = testing::Types<GroupKind<MirrorGroup, ParityGroup, Schema::MirrorGroupNames>,
                             GroupKind<ParityGroup, MirrorGroup, Schema::ParityGroupNames>>;
TYPED_TEST_SUITE(DriveGroupTest, Kinds);

TYPED_TEST(DriveGroupTest, PublishesTypeAndNumberAndKeepsTheListAsGiven)
{
    const struct {
        std::uint8_t number;
        std::vector<std::uint16_t> drives;
        const char* text;
    } cases[] = {{0, {3, 5}, "0"}, {7, {}, "7"}, {255, {9, 2, 9}, "255"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DeviceNumberList list;
        for (std::uint16_t drive : c.drives) {
            list.push_back(drive);
        }
        typename TypeParam::Group group(c.number, list);

        EXPECT_EQ(group.GetValueFor(ATTR_NAME_TYPE), TypeParam::TYPE);
        EXPECT_EQ(group.GetValueFor(TypeParam::NUMBER), c.text);
        EXPECT_EQ(AsVector(group.getDeviceNumbers()), c.drives);
    }
}

TYPED_TEST(DriveGroupTest, TypeAndNumberDecideWhateverTheLists)
{
    auto group = this->Make(1, {3, 5});

    EXPECT_TRUE(group->IsSameDevice(this->Make(1, {8}).get()));
    EXPECT_FALSE(group->IsSameDevice(this->Make(0, {3, 5}).get()));
    EXPECT_FALSE(group->IsSameDevice(nullptr));

    typename TypeParam::OtherGroup other(1, Numbers({3, 5}));
    EXPECT_FALSE(group->IsSameDevice(&other));
    EXPECT_FALSE(other.IsSameDevice(group.get()));

    OwnerTest::StandIn lookalike(TypeParam::TYPE, "X");
    lookalike.PublishAttribute(Core::Attribute(TypeParam::NUMBER, "1"));
    EXPECT_TRUE(group->IsSameDevice(&lookalike));
    OwnerTest::StandIn numberless(TypeParam::TYPE, "X");
    EXPECT_FALSE(group->IsSameDevice(&numberless));
}

TYPED_TEST(DriveGroupTest, UniqueIDExtendsTheParents)
{
    Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}, {OwnerTest::LOGICAL_DRIVE, "AC:1,LD:0"}});
    auto group = tree.attach(this->Make(2));

    EXPECT_EQ(group->GetUniqueID(), Common::string("AC:1,LD:0") + TypeParam::TAG + "2");

    group->UnpublishAttribute(TypeParam::NUMBER);
    EXPECT_EQ(group->GetUniqueID(), Common::string("AC:1,LD:0") + TypeParam::TAG);
}

TYPED_TEST(DriveGroupTest, RediscoveryTakesOverTheListOfItsOwnClassOnly)
{
    Tree tree({{OwnerTest::LOGICAL_DRIVE, "LD"}});
    auto existing = tree.attach(this->Make(1, {3, 5}));
    auto& group = dynamic_cast<typename TypeParam::Group&>(*existing);

    ASSERT_EQ(tree.attach(this->Make(1, {4, 6})).get(), existing.get());
    EXPECT_EQ(AsVector(group.getDeviceNumbers()), (std::vector<std::uint16_t>{4, 6}));
    EXPECT_EQ(group.GetValueFor(TypeParam::NUMBER), "1");

    group.UpdateFrom(Common::shared_ptr<Core::Device>(new typename TypeParam::OtherGroup(1, Numbers({7}))));
    group.UpdateFrom(Common::shared_ptr<Core::Device>());
    EXPECT_EQ(AsVector(group.getDeviceNumbers()), (std::vector<std::uint16_t>{4, 6}));
}

TYPED_TEST(DriveGroupTest, CloneHasItsOwnEqualList)
{
    auto group = this->Make(2, {1, 2});
    Common::shared_ptr<Core::Device> copy = group->Clone();
    auto& clone = dynamic_cast<typename TypeParam::Group&>(*copy);

    group->UpdateFrom(this->Make(2, {9}));

    EXPECT_EQ(AsVector(clone.getDeviceNumbers()), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(clone.GetValueFor(TypeParam::NUMBER), "2");
    EXPECT_TRUE(clone.IsSameDevice(group.get()));
}

}  // namespace
