#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "payload_layouts/ControllerLayouts.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/SASControllerFeatures.h"

#include <gtest/gtest.h>

namespace {

using SchemaTest::Attach;
using SchemaTest::Make;
using SchemaTest::Plain;

constexpr std::size_t SAS_FEATURES_BYTE = 145;
constexpr std::uint8_t SAS_FEATURES_BIT = 0x20;

// root > storage system > controller > cage > drive, the controller's SAS flag as asked; a
// second branch below the root without any controller.
struct Tree {
    explicit Tree(bool sas)
    {
        storageSystem = Attach(*root, Make<Plain>("SS"));
        storageSystem->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                        OwnerTest::STORAGE_SYSTEM));
        controller = Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(0x70, 1, 32, 128, "K"));
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[SAS_FEATURES_BYTE] = sas ? SAS_FEATURES_BIT : 0;
        controller->setIdentifyFlags(identify);
        Attach(*storageSystem, controller);
        cage = Attach(*controller, Make<Plain>("CAGE"));
        drive = Attach(*cage, Make<Plain>("PD"));
        stray = Attach(*root, Make<Plain>("STRAY"));
    }

    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Common::shared_ptr<Plain> storageSystem;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Plain> cage;
    Common::shared_ptr<Plain> drive;
    Common::shared_ptr<Plain> stray;
};

TEST(SASControllerFeaturesTest, AnsweredByTheControllerAtAboveOrBelowTheDevice)
{
    for (bool sas : {false, true}) {
        Tree tree(sas);
        EXPECT_EQ(Schema::hasSASControllerFeatures(tree.controller), sas);
        EXPECT_EQ(Schema::hasSASControllerFeatures(tree.drive), sas);
        EXPECT_EQ(Schema::hasSASControllerFeatures(tree.storageSystem), sas);
        EXPECT_FALSE(Schema::hasSASControllerFeatures(tree.stray));
    }
    EXPECT_FALSE(Schema::hasSASControllerFeatures(Common::shared_ptr<Core::Device>()));
}

}  // namespace
