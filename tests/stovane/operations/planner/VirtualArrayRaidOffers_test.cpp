#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualArray.h"
#include "tests/stovane/operations/DriveTree.h"

// What a plan learns of the RAID levels its controller offers: whether RAID 5 and RAID 6
// are offered, and the strip size each marks as default.
namespace {

using Operations::VirtualArray;

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace CapabilityNames = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Planner = Operations::Planner;
using ReadsTest::DriveBits;

using StripOffers = std::map<std::string, std::vector<std::pair<std::uint16_t, bool>>>;  // level: strip, default

Common::shared_ptr<Core::Capability> node(const char* name, const std::string& value)
{
    Common::shared_ptr<Core::Capability> made(new Core::Capability);
    made->PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str()))));
    return made;
}

// The controller's information read, reduced to its capability tree of RAID levels.
class RaidOfferRead : public Core::DeviceOperation {
public:
    explicit RaidOfferRead(StripOffers offers) : DeviceOperation(0), m_offers(std::move(offers)) {}

    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>&) override
    {
        Common::shared_ptr<Core::Capability> root(new Core::Capability);
        const auto raids = node(CapabilityNames::ATTR_NAME_ATTRIBUTE_NAME, DriveNames::ATTR_NAME_RAID);
        for (const auto& [level, strips] : m_offers) {
            const auto offer = node(DriveNames::ATTR_NAME_RAID, level);
            const auto stripClass = node(CapabilityNames::ATTR_NAME_ATTRIBUTE_NAME, DriveNames::ATTR_NAME_STRIPE_SIZE);
            for (const auto& [strip, isDefault] : strips) {
                const auto instance = node(DriveNames::ATTR_NAME_STRIPE_SIZE, std::to_string(strip));
                if (isDefault)
                    instance->PublishAttribute(Core::Attribute(Common::string(CapabilityNames::ATTR_NAME_DEFAULT_VALUE),
                                                               Core::AttributeValue(Common::string(CapabilityNames::ATTR_VALUE_DEFAULT_VALUE_TRUE))));
                stripClass->PublishCapability(instance);
            }
            offer->PublishCapability(stripClass);
            raids->PublishCapability(offer);
        }
        root->PublishCapability(raids);
        return root;
    }

protected:
    Common::string pNameImpl() const override { return Common::string(ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO); }
    int pTypeImpl() const override { return TYPE_READ; }

private:
    StripOffers m_offers;
};

class OfferingController : public Schema::ArrayController {
public:
    using Schema::ArrayController::ArrayController;

    Common::shared_ptr<Core::DeviceOperation> read;
    Common::shared_ptr<Core::DeviceOperation> GetOperation(const Common::string& name) override
    {
        return read && name == Common::string(ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO) ? read
                                                                                                    : Common::shared_ptr<Core::DeviceOperation>();
    }
};

TEST(PlannedRaidOffers, RaidFiveAndSixWithTheirDefaultStripSizes)
{
    const struct {
        const char* what;
        StripOffers offers;
        bool raid5;
        std::uint16_t raid5Strip;
        bool raid6;
        std::uint16_t raid6Strip;
    } cases[] = {
        {"RAID 5 offered, RAID 6 not",
         {{DriveNames::ATTR_VALUE_RAID_5, {{32, false}, {128, true}}}, {DriveNames::ATTR_VALUE_RAID_1, {{16, true}}}},
         true, 128, false, 0},
        {"both offered", {{DriveNames::ATTR_VALUE_RAID_5, {{64, true}}}, {DriveNames::ATTR_VALUE_RAID_6, {{256, true}}}}, true, 64, true, 256},
        {"RAID 6 without a default strip", {{DriveNames::ATTR_VALUE_RAID_6, {{256, false}}}}, false, 0, true, 0},
        {"nothing offered", {}, false, 0, false, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const auto root = SchemaTest::Make<SchemaTest::Plain>("root");
        const auto controller = SchemaTest::Attach(
            *root, Common::shared_ptr<OfferingController>(new OfferingController(ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        controller->read = Common::shared_ptr<Core::DeviceOperation>(new RaidOfferRead(item.offers));
        const auto physical = [](const std::vector<std::uint32_t>& drives) { return PhysicalDriveMap(DriveBits(32, drives)); };
        const auto array = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                               1, LogicalDriveMap(DriveBits(8, {})), physical({0, 1}), physical({}),
                                                               physical({}), physical({}), physical({}), {}, 0, false)));
        const VirtualArray plan(array);
        EXPECT_EQ(plan.m_raid5Supported, item.raid5);
        EXPECT_EQ(plan.m_raid5DefaultStripeSize, item.raid5Strip);
        EXPECT_EQ(plan.m_raid6Supported, item.raid6);
        EXPECT_EQ(plan.m_raid6DefaultStripeSize, item.raid6Strip);
        EXPECT_TRUE(plan.m_logicalDrives.empty());
        EXPECT_EQ(Planner::driveCount(plan.m_dataDriveMap), 2);
    }
}

} // namespace
