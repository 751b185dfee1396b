/*
 * Checks two results that depend on whether an array controller has the SAS features: the
 * availability filter and the drive number used for monitoring statistics. The filter is applied
 * to an array controller, to a storage system with a controller below it, and to devices without
 * any controller; the drive number is computed for drives of controllers with and without the
 * features.
 */
#include <gtest/gtest.h>

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/MNPDriveNumber.h"
#include "operations/framework/SharedFilters.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/DriveTree.h"

// Which controllers have the SAS features, and the number the monitoring statistics address
// a drive by.
namespace {

namespace Reason = Interface::MAVEMod::UnavailableOperationReason;

TEST(FilterSASControllerFeatures, TheFirstArrayControllerAtOrBelowTheDeviceDecides)
{
    struct Case {
        const char* name;
        bool sas;
        bool belowStorageSystem;
        bool available;
    };
    const Case cases[] = {
        {"SAS controller", true, false, true},
        {"controller without the features", false, false, false},
        {"storage system over a SAS controller", true, true, true},
        {"storage system over another controller", false, true, false},
    };
    for (const Case& c : cases) {
        ReadsTest::DriveTree tree(c.sas);
        Common::shared_ptr<Core::Device> start = tree.controller;
        // The storage system gets an inner controller of its own, so the filter has to look below
        // its starting device to reach a decision.
        if (c.belowStorageSystem) {
            Schema::StorageSystem::ControllerInfo first;
            first.handle = 0x4200;
            auto storageSystem = SchemaTest::Attach(*tree.root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                                                    first, 32, 128, "BOX1", "", "")));
            auto inner = SchemaTest::Attach(
                *storageSystem, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(0x4201, 0, 32, 128, "box")));
            IDENTIFY_CONTROLLER identify{};
            // The feature bit is set at its byte offset in an otherwise zero identify structure,
            // so it is the one thing that differs between the cases.
            reinterpret_cast<std::uint8_t*>(&identify)[ReadsTest::SAS_FEATURES_BYTE] = c.sas ? ReadsTest::SAS_FEATURES_BIT : 0;
            inner->setIdentifyFlags(identify);
            start = storageSystem;
        }
        Operations::FilterSASControllerFeatures filter;
        const Core::FilterReturn result = filter.Apply(start);
        EXPECT_EQ(result.m_available, c.available) << c.name;
        // A passing filter publishes no attributes at all; a refusing one must give the reason.
        if (c.available) {
            EXPECT_TRUE(result.BeginAttribute() == result.EndAttribute()) << c.name;
        } else {
            EXPECT_EQ(result.GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON),
                      Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SAS_FEATURES_NOT_SUPPORTED)
                << c.name;
        }
    }
}

TEST(FilterSASControllerFeatures, NoArrayControllerNeverPasses)
{
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    Operations::FilterSASControllerFeatures filter;
    // Neither a tree without an array controller nor a null device may pass, and the null device
    // must not crash the filter.
    EXPECT_FALSE(filter.Apply(root).m_available);
    EXPECT_FALSE(filter.Apply(Common::shared_ptr<Core::Device>()).m_available);
}

TEST(MNPDriveNumber, ADriveOfAControllerWithoutSASFeaturesCountsFrom128)
{
    // Without the features 128 is added in 16 bits: 5 becomes 133, and 0xFFC0 + 0x80 = 0x10040
    // wraps to 0x0040. With them the number stays as it is, even above 128, as 300 shows.
    const struct {
        bool sas;
        std::uint16_t device;
        std::uint16_t number;
    } cases[] = {{false, 5, 133}, {true, 5, 5}, {true, 300, 300}, {false, 0xFFC0, 0x0040}};
    for (const auto& c : cases) {
        ReadsTest::DriveTree tree(c.sas, 32, 512);
        auto drive = tree.addPhysicalDrive(c.device, 0x5000);
        EXPECT_EQ(Operations::mnpDriveNumber(*drive), c.number) << c.device;
    }
}

} // namespace
