#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/PairedController.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

namespace Names = Interface::StorageMod::PairedController;
using Common::shared_ptr;
using Schema::PairedController;

constexpr const char* PRIVATE_NOTE = "PRIVATE_NOTE";

// A partner as its discovery hands it over: the pairing status, and the serial number only
// when paired.
shared_ptr<PairedController> Discovered(const char* status, const char* serial = nullptr)
{
    shared_ptr<PairedController> partner(new PairedController);
    partner->PublishAttribute(Core::Attribute(Names::ATTR_NAME_PAIRING_STATUS, status));
    if (serial != nullptr) {
        partner->PublishAttribute(Core::Attribute(Names::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER, serial));
    }
    return partner;
}

std::size_t ChildCount(Core::Device& device)
{
    std::size_t count = 0;
    for (auto child = device.BeginChild(); child != device.EndChild(); ++child) {
        ++count;
    }
    return count;
}

TEST(PairedControllerUniqueID, IsTheParentsIDAndTheFixedSuffix)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto partner = SchemaTest::Attach(tree.bottom(), Discovered(Names::ATTR_VALUE_PAIRING_STATUS_PAIRED, "P1"));

    EXPECT_EQ(partner->GetUniqueID(), "AC:1,PC:0");
    EXPECT_EQ(PairedController().GetUniqueID(), ",PC:0");
}

TEST(PairedControllerSameDevice, AnyTwoPartnersAreTheSameDevice)
{
    auto first = Discovered(Names::ATTR_VALUE_PAIRING_STATUS_PAIRED, "P1");
    auto second = Discovered(Names::ATTR_VALUE_PAIRING_STATUS_PAIRED, "P2");

    EXPECT_TRUE(first->IsSameDevice(second.get()));
}

TEST(PairedControllerRediscovery, KeptNodeShowsExactlyTheNewAttributes)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto kept = SchemaTest::Attach(tree.bottom(), Discovered(Names::ATTR_VALUE_PAIRING_STATUS_PAIRED, "P1"));
    kept->PublishPrivateAttribute(Core::PrivateAttribute(PRIVATE_NOTE, Common::Any(Common::string("kept"))));

    EXPECT_FALSE(tree.bottom().PublishDevice(Discovered(Names::ATTR_VALUE_PAIRING_STATUS_FAIL_NOT_INSTALLED)));

    EXPECT_EQ(ChildCount(tree.bottom()), 1u);
    EXPECT_EQ(tree.bottom().BeginChild()->get(), kept.get());
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_PAIRING_STATUS), Names::ATTR_VALUE_PAIRING_STATUS_FAIL_NOT_INSTALLED);
    EXPECT_FALSE(kept->HasAttribute(Names::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER));
    EXPECT_EQ(kept->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_PAIRED_CONTROLLER);
    EXPECT_EQ(kept->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "AC:1,PC:0");
    EXPECT_TRUE(kept->HasPrivateAttribute(PRIVATE_NOTE));
}

}  // namespace
