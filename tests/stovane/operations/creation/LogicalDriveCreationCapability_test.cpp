#include "CreationTree.h"
#include "common/NumberParsing.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateLogicalDrive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using CreationTest::publish;
using CreationTest::publishPrivate;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// The controller's information read, whose capability lists the RAID levels given, each
// with the strip sizes 64, 128 (its default) and 256.
class RaidListing : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    explicit RaidListing(std::vector<std::string> levels) : DeviceOperation(0), m_levels(std::move(levels)) {}

    Core::OperationReturn visit(Schema::ArrayController&) override { return Core::OperationReturn(); }
    CapabilityPtr GetCapability(const Common::shared_ptr<Core::Device>&) override
    {
        const CapabilityPtr root(new Core::Capability);
        const CapabilityPtr raid = Operations::Creation::textClass(DriveNames::ATTR_NAME_RAID, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
        for (const std::string& level : m_levels) {
            const CapabilityPtr instance = Operations::Creation::instanceOf(Common::string(level.c_str()), false);
            const CapabilityPtr stripes =
                Operations::Creation::textClass(DriveNames::ATTR_NAME_STRIPE_SIZE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
            for (const char* size : {"64", "128", "256"})
                stripes->PublishCapability(Operations::Creation::instanceOf(Common::string(size), std::string(size) == "128"));
            instance->PublishCapability(stripes);
            raid->PublishCapability(instance);
        }
        root->PublishCapability(raid);
        return root;
    }

protected:
    Common::string pNameImpl() const override { return Common::string(ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO); }
    int pTypeImpl() const override { return TYPE_READ; }

private:
    std::vector<std::string> m_levels;
};

class ListingController : public Schema::ArrayController {
public:
    using Schema::ArrayController::ArrayController;
    Common::shared_ptr<Core::DeviceOperation> GetOperation(const Common::string& name) override
    {
        return name == ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO ? listing : Common::shared_ptr<Core::DeviceOperation>();
    }
    Common::shared_ptr<Core::DeviceOperation> listing;
};

// A controller listing the levels, with one array of the given drives and free blocks.
struct Listing {
    Listing(const std::vector<std::string>& levels, std::uint32_t drives, const char* freeBlocks)
    {
        controller = SchemaTest::Attach(*root, Common::shared_ptr<ListingController>(
                                                   new ListingController(ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        controller->listing = Common::shared_ptr<Core::DeviceOperation>(new RaidListing(levels));
        std::vector<std::uint32_t> members;
        for (std::uint32_t n = 0; n < drives; ++n)
            members.push_back(n);
        const auto map = [](const std::vector<std::uint32_t>& set) { return PhysicalDriveMap(ReadsTest::DriveBits(16, set)); };
        array = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                    0, LogicalDriveMap(ReadsTest::DriveBits(4, {})), map(members), map({}),
                                                    map({}), map({}), map({}), {}, 0, false)));
        publish(*array, ArrayNames::ATTR_NAME_FREE_BLOCKS, freeBlocks);
    }

    CapabilityPtr tree()
    {
        Operations::WriteCreateLogicalDrive operation;
        return operation.GetCapability(array);
    }

    ReadsTest::ControllerStub stub;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<ListingController> controller;
    Common::shared_ptr<Schema::Array> array;
};

// The values of a class as texts, a default one followed by "*".
std::vector<std::string> valuesOf(const CapabilityPtr& node, const char* name)
{
    std::vector<std::string> values;
    const CapabilityPtr found = Operations::Creation::findClass(node, name);
    if (!found)
        return values;
    for (auto it = found->BeginCapability(); it != found->EndCapability(); ++it)
        values.push_back(std::string((*it)->GetValueFor(name).c_str()) + (Operations::Creation::isDefault(**it) ? "*" : ""));
    return values;
}

CapabilityPtr instanceOf(const CapabilityPtr& node, const char* name, const char* value)
{
    const CapabilityPtr found = Operations::Creation::findClass(node, name);
    if (!found)
        return found;
    for (auto it = found->BeginCapability(); it != found->EndCapability(); ++it)
        if ((*it)->GetValueFor(name) == value)
            return *it;
    return CapabilityPtr();
}

constexpr const char* PLENTY = "20000000";

struct LevelCase {
    const char* name;
    std::vector<std::string> listed;
    std::uint32_t drives;
    std::vector<std::string> offered;
    const char* groupedLevel; // nullptr: no parity-group class looked at
    std::vector<std::string> groups;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

const LevelCase LEVEL_CASES[] = {
    {"OneDriveGetsOnlyRaid0", {DriveNames::ATTR_VALUE_RAID_0, DriveNames::ATTR_VALUE_RAID_1, DriveNames::ATTR_VALUE_RAID_5}, 1,
     {std::string(DriveNames::ATTR_VALUE_RAID_0) + "*"}, nullptr, {}},
    {"TwoDrivesGetRaid1Last", {DriveNames::ATTR_VALUE_RAID_0, DriveNames::ATTR_VALUE_RAID_1, DriveNames::ATTR_VALUE_RAID_5}, 2,
     {DriveNames::ATTR_VALUE_RAID_0, std::string(DriveNames::ATTR_VALUE_RAID_1) + "*"}, nullptr, {}},
    {"SixDrivesGetTwoGroupsOfRaid50", {DriveNames::ATTR_VALUE_RAID_50}, 6, {std::string(DriveNames::ATTR_VALUE_RAID_50) + "*"},
     DriveNames::ATTR_VALUE_RAID_50, {"2*"}},
    {"TwelveDrivesGetTwoOrThreeGroupsOfRaid60", {DriveNames::ATTR_VALUE_RAID_60}, 12,
     {std::string(DriveNames::ATTR_VALUE_RAID_60) + "*"}, DriveNames::ATTR_VALUE_RAID_60, {"2*", "3"}},
    {"Raid1EIsNeverOffered", {DriveNames::ATTR_VALUE_RAID_1E, DriveNames::ATTR_VALUE_RAID_0}, 4,
     {std::string(DriveNames::ATTR_VALUE_RAID_0) + "*"}, nullptr, {}},
};

struct Levels : ::testing::TestWithParam<LevelCase> {};

TEST_P(Levels, FollowTheDriveCount)
{
    const LevelCase& c = GetParam();
    Listing listing(c.listed, c.drives, PLENTY);
    const CapabilityPtr tree = listing.tree();
    EXPECT_EQ(valuesOf(tree, DriveNames::ATTR_NAME_RAID), c.offered);
    if (c.groupedLevel != nullptr) {
        EXPECT_EQ(valuesOf(instanceOf(tree, DriveNames::ATTR_NAME_RAID, c.groupedLevel), DriveNames::ATTR_NAME_PARITY_GROUP_COUNT),
                  c.groups);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Levels, ::testing::ValuesIn(LEVEL_CASES),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(CreationCapability, StripSizesKeepTheControllersDefault)
{
    Listing listing({DriveNames::ATTR_VALUE_RAID_5}, 3, PLENTY);
    const CapabilityPtr raid5 = instanceOf(listing.tree(), DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_5);
    EXPECT_EQ(valuesOf(raid5, DriveNames::ATTR_NAME_STRIPE_SIZE), (std::vector<std::string>{"64", "128*", "256"}));
}

TEST(CreationCapability, ASafeFullStripeLimitDropsWideStripsAndMovesTheDefault)
{
    Listing listing({DriveNames::ATTR_VALUE_RAID_5}, 3, PLENTY);
    listing.controller->PublishPrivateAttribute(Core::PrivateAttribute(
        Common::string(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE), Common::Any(std::uint64_t{64 * 3})));
    const CapabilityPtr raid5 = instanceOf(listing.tree(), DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_5);
    EXPECT_EQ(valuesOf(raid5, DriveNames::ATTR_NAME_STRIPE_SIZE), (std::vector<std::string>{"64*"}));
}

TEST(CreationCapability, Raid0IsLeftOutForRoamingSparesWithoutPredictiveRebuild)
{
    Listing listing({DriveNames::ATTR_VALUE_RAID_0, DriveNames::ATTR_VALUE_RAID_1}, 2, PLENTY);
    publishPrivate(*listing.controller, ControllerNames::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                   ControllerNames::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
    listing.array->setSpareRebuildMode(Schema::Array::SPARE_REBUILD_MODE_ROAMING);
    EXPECT_EQ(valuesOf(listing.tree(), DriveNames::ATTR_NAME_RAID),
              (std::vector<std::string>{std::string(DriveNames::ATTR_VALUE_RAID_1) + "*"}));
}

// Sectors per track by the largest size (RAID 0 on one drive: the free blocks, cut to whole
// cylinders).
struct SectorCase {
    const char* freeBlocks;
    std::vector<std::string> sectors;
};

TEST(CreationCapability, SectorsAreOfferedFromTheirMinimumSize)
{
    for (const SectorCase& c : {SectorCase{"32129", {}}, SectorCase{"32130", {"63*"}}, SectorCase{"32640", {"63", "32*"}}}) {
        Listing listing({DriveNames::ATTR_VALUE_RAID_0}, 1, c.freeBlocks);
        const CapabilityPtr tree = listing.tree();
        const CapabilityPtr stripe =
            instanceOf(instanceOf(tree, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0), DriveNames::ATTR_NAME_STRIPE_SIZE, "128");
        EXPECT_EQ(valuesOf(stripe, DriveNames::ATTR_NAME_SECTORS), c.sectors) << c.freeBlocks;
        if (c.sectors.empty()) {
            EXPECT_FALSE(Operations::Creation::findClass(tree, DriveNames::ATTR_NAME_RAID)) << "no level is left to offer";
        }
    }
}

// The volume maximum of 63 sectors on 100000 free blocks (largest size 96390): three
// volumes, unless the controller has fewer slots left; never below 0.
struct VolumeCase {
    const char* limit; // nullptr: none published
    const char* present;
    const char* maximum;
};

TEST(CreationCapability, TheVolumeMaximumIsBoundByTheFreeSlots)
{
    for (const VolumeCase& c : {VolumeCase{"64", "10", "3"}, VolumeCase{"64", "62", "2"}, VolumeCase{"64", "70", "0"},
                                VolumeCase{nullptr, "0", "0"}}) {
        Listing listing({DriveNames::ATTR_VALUE_RAID_0}, 1, "100000");
        if (c.limit != nullptr)
            listing.controller->PublishPrivateAttribute(
                Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_LOGICAL_VOLUMES),
                                       Common::Any(Common::toNumber<std::uint16_t>(Common::string(c.limit)))));
        publish(*listing.controller, ControllerNames::ATTR_NAME_LOGICAL_DRIVE_COUNT, c.present);
        const CapabilityPtr stripe = instanceOf(instanceOf(listing.tree(), DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0),
                                                DriveNames::ATTR_NAME_STRIPE_SIZE, "128");
        const CapabilityPtr volumes =
            Operations::Creation::findClass(instanceOf(stripe, DriveNames::ATTR_NAME_SECTORS, "63"), CreationNames::ATTR_NAME_VOLUMES_TO_CREATE);
        ASSERT_TRUE(volumes);
        EXPECT_EQ(volumes->GetValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE), c.maximum) << c.present;
    }
}

TEST(CreationCapability, AlignmentsBelowOneBlockCountAsOneBlock)
{
    Mask::m_EnableLDAlignmentSupport = true;
    Listing listing({DriveNames::ATTR_VALUE_RAID_0}, 1, "100000");
    publishPrivate(*listing.controller, ControllerNames::ATTR_NAME_MAX_LOGICAL_VOLUMES, "64");
    publish(*listing.array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "256");
    const CapabilityPtr stripe = instanceOf(instanceOf(listing.tree(), DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0),
                                            DriveNames::ATTR_NAME_STRIPE_SIZE, "128");
    Mask::m_EnableLDAlignmentSupport = false;
    const CapabilityPtr volumes =
        Operations::Creation::findClass(instanceOf(stripe, DriveNames::ATTR_NAME_SECTORS, "63"), CreationNames::ATTR_NAME_VOLUMES_TO_CREATE);
    ASSERT_TRUE(volumes);
    EXPECT_EQ(volumes->GetValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE), "3");
}

TEST(CreationCapability, MaskingLeavesOutTheTreeChoices)
{
    Mask::m_EnableZAMMasking = true;
    Listing listing({DriveNames::ATTR_VALUE_RAID_0}, 1, PLENTY);
    const CapabilityPtr tree = listing.tree();
    Mask::m_EnableZAMMasking = false;
    EXPECT_FALSE(Operations::Creation::findClass(tree, DriveNames::ATTR_NAME_AUTO_REENUMERATE));
    EXPECT_FALSE(Operations::Creation::findClass(tree, CreationNames::ATTR_NAME_VOLUME_VISIBLE));
    EXPECT_EQ(valuesOf(Listing({DriveNames::ATTR_VALUE_RAID_0}, 1, PLENTY).tree(), DriveNames::ATTR_NAME_AUTO_REENUMERATE),
              (std::vector<std::string>{"YES", "NO*"}));
}

TEST(CreationCapability, TheAcceleratorNeedsAUsableCache)
{
    struct Case {
        const char* board; // nullptr: not published
        const char* state;
        bool offered;
    };
    for (const Case& c : {Case{nullptr, nullptr, false}, Case{ControllerNames::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, nullptr, true},
                          Case{ControllerNames::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE,
                               ControllerNames::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, false}}) {
        Listing listing({DriveNames::ATTR_VALUE_RAID_0}, 1, PLENTY);
        if (c.board != nullptr)
            publish(*listing.controller, ControllerNames::ATTR_NAME_CACHE_BOARD_PRESENT, c.board);
        if (c.state != nullptr)
            publish(*listing.controller, ControllerNames::ATTR_NAME_CACHE_STATE, c.state);
        EXPECT_EQ(static_cast<bool>(Operations::Creation::findClass(listing.tree(), DriveNames::ATTR_NAME_ARRAY_ACCELERATOR)),
                  c.offered);
    }
}

}  // namespace
