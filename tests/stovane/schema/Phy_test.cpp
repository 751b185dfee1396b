#include "OwnerTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Phy.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace Names = Interface::StorageMod::Phy;
using OwnerTest::Tree;
using Schema::Phy;

Common::shared_ptr<Phy> MakePhy(std::uint16_t number)
{
    return Common::shared_ptr<Phy>(new Phy(number));
}

TEST(PhyAttributes, TypeAndPhyNumberHeldAsANumber)
{
    auto phy = MakePhy(12);

    EXPECT_EQ(phy->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_PHY);
    Core::AttributeValue number = phy->GetValue(Names::ATTR_NAME_PHY_NUMBER);
    ASSERT_NE(number.GetAs<std::uint16_t>(), nullptr);
    EXPECT_EQ(*number.GetAs<std::uint16_t>(), 12);
    EXPECT_EQ(number.toString(), "12");
    EXPECT_EQ(phy->getPhyNumber(), 12);
}

TEST(PhyIdentity, PhyNumberAloneDecides)
{
    auto phy = MakePhy(3);
    OwnerTest::StandIn other(Names::ATTR_VALUE_TYPE_PHY, "X");

    EXPECT_TRUE(phy->IsSameDevice(MakePhy(3).get()));
    EXPECT_FALSE(phy->IsSameDevice(MakePhy(4).get()));
    EXPECT_FALSE(phy->IsSameDevice(&other));
    EXPECT_FALSE(phy->IsSameDevice(nullptr));
}

TEST(PhyUniqueID, ParentIDThenNumber)
{
    const struct {
        std::uint16_t number;
        const char* expected;
    } cases[] = {{0, "D,PY:0"}, {1, "D,PY:1"}, {10, "D,PY:10"}, {65535, "D,PY:65535"}};
    for (const auto& c : cases) {
        Tree tree({{Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "D"}});
        EXPECT_EQ(tree.attach(MakePhy(c.number))->GetUniqueID(), c.expected);
    }
    Tree other({{Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER, "E"}});
    EXPECT_EQ(other.attach(MakePhy(2))->GetUniqueID(), "E,PY:2");
    EXPECT_EQ(MakePhy(2)->GetUniqueID(), ",PY:2");
}

TEST(PhyRediscovery, NewerAttributesWinAndUnrepublishedOnesStay)
{
    Tree tree({{Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "D"}});
    auto first = MakePhy(1);
    first->PublishAttribute(Core::Attribute(Names::ATTR_NAME_NEGOTIATED_LINK_RATE, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS));
    first->PublishPrivateAttribute(Core::PrivateAttribute("ATTACHED_TYPE", Common::Any(Common::string("drive"))));
    first->PublishPrivateAttribute(Core::PrivateAttribute("ATTACHED_INDEX", Common::Any(Common::string("4"))));
    auto existing = tree.attach(first);

    auto second = MakePhy(1);
    second->PublishAttribute(Core::Attribute(Names::ATTR_NAME_NEGOTIATED_LINK_RATE, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS));
    second->PublishPrivateAttribute(Core::PrivateAttribute("ATTACHED_TYPE", Common::Any(Common::string("expander"))));
    auto kept = tree.attach(second);

    ASSERT_EQ(kept.get(), existing.get());
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_NEGOTIATED_LINK_RATE), Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS);
    EXPECT_TRUE(kept->HasPrivateAttributeAndIs("ATTACHED_TYPE", "expander"));
    EXPECT_TRUE(kept->HasPrivateAttributeAndIs("ATTACHED_INDEX", "4"));
}

TEST(PhyClone, KeepsTheNumber)
{
    Common::shared_ptr<Core::Device> clone = MakePhy(5)->Clone();
    EXPECT_EQ(dynamic_cast<Phy&>(*clone).getPhyNumber(), 5);
    EXPECT_TRUE(clone->IsSameDevice(MakePhy(5).get()));
}

TEST(PhyDecode, NegotiatedLinkRate)
{
    const struct {
        std::uint8_t code;
        const char* value;
    } cases[] = {
        {0, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN},
        {1, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_PHY_DISABLED},
        {2, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_NEGOTIATION_FAILED},
        {3, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD},
        {4, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN},
        {7, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN},
        {8, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS},
        {9, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS},
        {10, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS},
        {11, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN},
        {255, Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Phy::decodeNegotiatedLinkRate(c.code), c.value) << int(c.code);
    }
}

}  // namespace
