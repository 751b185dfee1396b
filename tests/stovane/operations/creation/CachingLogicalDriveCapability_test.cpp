#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/Any.h"
#include "core/Capability.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "tests/stovane/operations/creation/CachingTree.h"

namespace {

using namespace CachingTest;
using Operations::WriteCreateCachingLogicalDrive;
namespace Cap = Interface::MAVEMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// The RAID levels of the controller and their stripe sizes.
using RaidLevels = std::vector<std::pair<const char*, std::vector<const char*>>>;

// Builds the class nodes for the RAID levels and the stripe sizes, which differ in nothing but the
// name.
CapabilityPtr stringClass(const char* name)
{
    return CapabilityPtr(new CapabilityClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                             Cap::ATTR_VALUE_ACTION_NONE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// The information read of the controller, offering the RAID levels.
class InformationRead : public Core::DeviceOperation {
public:
    // Keeps its own copy of the levels, so changing the controller's list later doesn't affect a
    // read already handed out.
    explicit InformationRead(const RaidLevels& levels) : DeviceOperation(0), m_levels(levels) {}

    // Nests the stripe sizes below their level: root, RAID class, one instance per level, stripe
    // size class, one instance per size. The device is ignored, since the answer depends on the
    // levels alone.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>&) override
    {
        CapabilityPtr root(new Core::Capability);
        const CapabilityPtr raid = stringClass(DriveNames::ATTR_NAME_RAID);
        for (const auto& [level, stripes] : m_levels) {
            const CapabilityPtr instance(new CapabilityInstance(level, false, false));
            const CapabilityPtr sizes = stringClass(DriveNames::ATTR_NAME_STRIPE_SIZE);
            for (const char* stripe : stripes)
                sizes->PublishCapability(CapabilityPtr(new CapabilityInstance(stripe, false, false)));
            instance->PublishCapability(sizes);
            raid->PublishCapability(instance);
        }
        root->PublishCapability(raid);
        return root;
    }

protected:
    Common::string pNameImpl() const override { return Common::string(ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO); }
    int pTypeImpl() const override { return TYPE_READ; }

private:
    RaidLevels m_levels;
};

// Has the information read as its one operation. GetOperation builds a new read from the current
// levels each time, so a test may replace levels after the fixture is built, and any other name
// gets a null pointer.
class OfferingController : public Schema::ArrayController {
public:
    using ArrayController::ArrayController;

    bool HasOperation(const Common::string& name) override { return name == ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO; }
    Common::shared_ptr<Core::DeviceOperation> GetOperation(const Common::string& name) override
    {
        if (!HasOperation(name))
            return {};
        return Common::shared_ptr<Core::DeviceOperation>(new InformationRead(levels));
    }

    // Each level offers 128, the stripe size without which a level gets no sizes. RAID 5 and RAID
    // 1 ADM are on the list so that the tests can see them left out for a two-drive caching array.
    RaidLevels levels = {{DriveNames::ATTR_VALUE_RAID_0, {"64", "128"}},
                         {DriveNames::ATTR_VALUE_RAID_1, {"128"}},
                         {DriveNames::ATTR_VALUE_RAID_5, {"128"}},
                         {DriveNames::ATTR_VALUE_RAID_1ADM, {"128"}}};
};

// A controller with a data array of data logical drives and a caching array of two drives;
// its cache volumes may be 2^30 blocks a line, 100 lines.
struct Capabilities : ::testing::Test {
    Capabilities()
    {
        // The figures are kept outside the fixture, so those of an earlier test would otherwise be
        // used in place of the reply scripted below.
        Operations::CachingMemory::clearCachingMemoryInfo();
        controller = SchemaTest::Attach(*root, Common::shared_ptr<OfferingController>(new OfferingController(
                                                   CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        publish(*controller, ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_LOCAL);
        dataArray = addArray(0, {0, 1}, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        cachingArray = addArray(1, {4, 5}, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
        // Far more free space than the drives used here need, so it limits nothing until a test
        // lowers it.
        publish(*cachingArray, ArrayNames::ATTR_NAME_FREE_BLOCKS, "10000000000");
        answerMemory(30, 30);
    }
    // Undoes what outlives the fixture: the kept memory figures and the static alignment switch,
    // which one test turns on.
    ~Capabilities() override
    {
        Operations::CachingMemory::clearCachingMemoryInfo();
        Mask::m_EnableLDAlignmentSupport = false;
    }

    // The given drives go into the first of the five physical drive maps and the other four stay
    // empty, as does the map of logical drives. The array type is published after attaching, so a
    // test can change an array's role later by publishing another type.
    Common::shared_ptr<Schema::Array> addArray(std::uint16_t number, const std::vector<std::uint32_t>& drives, const char* type)
    {
        const auto physical = [](const std::vector<std::uint32_t>& set) { return PhysicalDriveMap(ReadsTest::DriveBits(32, set)); };
        auto array = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                         number, LogicalDriveMap(ReadsTest::DriveBits(8, {})), physical(drives),
                                                         physical({}), physical({}), physical({}), physical({}), {}, 0, false)));
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, type);
        return array;
    }

    // Makes a healthy data drive without a cache, the kind the operation accepts as a candidate.
    // It lands in the data array, and the number must differ between drives because the last
    // identifying value, 0x5000 + number, is derived from it.
    Common::shared_ptr<Schema::LogicalDrive> addDataDrive(std::uint16_t number, std::uint64_t useableBlocks)
    {
        auto drive = SchemaTest::Attach(*dataArray, Common::shared_ptr<Schema::LogicalDrive>(new Schema::LogicalDrive(
                                                        number, "0", "0", "0", "0", 0x5000 + number, false, "")));
        publish(*drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        publish(*drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(useableBlocks).c_str());
        return drive;
    }

    // Scripts the memory reply with 100 lines. The bit counts are exponents: cacheBits of 10
    // limits a cache volume to 2^10 * 100 = 102400 blocks. A second call replaces the reply, which
    // helps only before the first request for a tree, as the figures are kept after that.
    void answerMemory(std::uint8_t cacheBits, std::uint8_t dataBits)
    {
        stub.answer(CONTROLLER_HANDLE, CACHE_SENSE, ramInfo(100, {{1, 1, 0, cacheBits, dataBits}}), ReadsTest::ControllerStub::ANY,
                    RAM_INFO_ADDRESS);
    }

    // Publishes a private controller attribute as a Common::string inside Any, which the test for
    // refused pairs uses to switch one RAID level off.
    void refusePair(const char* name, const char* value)
    {
        controller->PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
    }

    CapabilityPtr capabilityFor(const Common::shared_ptr<Core::Device>& device)
    {
        WriteCreateCachingLogicalDrive operation;
        return operation.GetCapability(device);
    }

    // Copies the children into a vector so that tests can count and index them.
    static std::vector<CapabilityPtr> children(const CapabilityPtr& node)
    {
        return std::vector<CapabilityPtr>(node->BeginCapability(), node->EndCapability());
    }

    static std::string text(const CapabilityPtr& node, const char* name)
    {
        return node->GetValueFor(Common::string(name)).c_str();
    }

    // Level to (maximum, minimum, default) of its size class; empty texts without one.
    struct Sizes {
        std::string maximum;
        std::string minimum;
        std::string defaultSize;
        // Lets a whole map of levels be compared in one expectation.
        bool operator==(const Sizes&) const = default;
    };
    // Walks from parent through its RAID class to the levels and their size classes, skipping
    // classes of other names. It works for the tree of a data drive and for a single candidate
    // below a caching array. The defaultLevel text is left alone when no level is marked, and the
    // last marked level wins if there are several.
    static std::map<std::string, Sizes> levelsOf(const CapabilityPtr& parent, std::string* defaultLevel = nullptr)
    {
        std::map<std::string, Sizes> levels;
        for (const CapabilityPtr& raidClass : children(parent)) {
            if (text(raidClass, Cap::ATTR_NAME_ATTRIBUTE_NAME) != DriveNames::ATTR_NAME_RAID)
                continue;
            for (const CapabilityPtr& level : children(raidClass)) {
                // Starts empty for each level, so a level without a size class yields three empty
                // texts and doesn't inherit those of the level before.
                Sizes sizes;
                for (const CapabilityPtr& sizeClass : children(level)) {
                    sizes.maximum = text(sizeClass, Cap::ATTR_NAME_MAXIMUM_VALUE);
                    sizes.minimum = text(sizeClass, Cap::ATTR_NAME_MINIMUM_VALUE);
                    for (const CapabilityPtr& size : children(sizeClass))
                        sizes.defaultSize = text(size, DriveNames::ATTR_NAME_USEABLE_BLOCKS);
                }
                const std::string name = text(level, DriveNames::ATTR_NAME_RAID);
                levels[name] = sizes;
                if (defaultLevel != nullptr && level->HasAttribute(Common::string(Cap::ATTR_NAME_DEFAULT_VALUE)))
                    *defaultLevel = name;
            }
        }
        return levels;
    }

    // The first member, so it outlives the devices declared after it.
    ReadsTest::ControllerStub stub;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<OfferingController> controller;
    Common::shared_ptr<Schema::Array> dataArray;
    Common::shared_ptr<Schema::Array> cachingArray;
};

TEST_F(Capabilities, ADataDriveGetsTheLevelsTheCachingArrayCanHoldTheLastOneDefault)
{
    auto drive = addDataDrive(0, 30000000);
    std::string defaultLevel;
    const auto levels = levelsOf(capabilityFor(drive), &defaultLevel);
    // The maximum is the data drive's own size and the default a tenth of it, 30000000 / 10 =
    // 3000000, which lies above the least size of 2097152 blocks (2^21).
    const Sizes sizes{"30000000", "2097152", "3000000"};
    EXPECT_EQ(levels, (std::map<std::string, Sizes>{{DriveNames::ATTR_VALUE_RAID_0, sizes}, {DriveNames::ATTR_VALUE_RAID_1, sizes}}))
        << "RAID 5 needs three drives; RAID 1 ADM is not offered for a cache";
    EXPECT_EQ(defaultLevel, DriveNames::ATTR_VALUE_RAID_1);
}

// The maximum and default of the size class, for data drives and memory limits.
struct SizeCase {
    // Becomes part of the test name, so it may contain only letters and digits.
    const char* name;
    std::uint64_t useable;
    std::uint8_t cacheBits;
    const char* maximum;
    const char* defaultSize;
};

// GoogleTest finds this overload through the namespace of SizeCase and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// Tenths are 3000000, 1000000, 1000000 and 6000000. The first stands; the second is raised to
// 2097152. In the third, the cache volume limit of 2^10 * 100 = 102400 overrides even that least
// size. In the fourth, 2^15 * 100 = 3276800 cuts the tenth and the maximum alike.
const SizeCase SIZE_CASES[] = {
    {"ATenthOfTheDataDrive", 30000000, 30, "30000000", "3000000"},
    {"ATenthRaisedToTheLeast", 10000000, 30, "10000000", "2097152"},
    {"TheCacheVolumeLimitBelowTheLeast", 10000000, 10, "102400", "102400"},
    {"TheCacheVolumeLimitBelowTheTenth", 60000000, 15, "3276800", "3276800"},
};

// Adds the parameter through WithParamInterface because Capabilities is already a Test;
// TestWithParam would bring in a second Test base.
struct SizeClasses : Capabilities, ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeClasses, TakeTheSmallestLimit)
{
    const SizeCase& c = GetParam();
    // Replaces the fixture's reply before the tree is first requested, so these are the figures
    // the operation reads.
    answerMemory(c.cacheBits, 30);
    auto drive = addDataDrive(0, c.useable);
    const auto levels = levelsOf(capabilityFor(drive));
    ASSERT_EQ(levels.count(DriveNames::ATTR_VALUE_RAID_0), 1u);
    // The minimum stays at 2097152 even when the maximum falls below it, as in the case with a
    // limit of 102400.
    EXPECT_EQ(levels.at(DriveNames::ATTR_VALUE_RAID_0), (Sizes{c.maximum, "2097152", c.defaultSize}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeClasses, ::testing::ValuesIn(SIZE_CASES),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(Capabilities, TooLittleFreeSpaceLeavesTheLevelWithoutSizes)
{
    // The level is still listed, since at() would throw if it were absent; it just has no size
    // class.
    publish(*cachingArray, ArrayNames::ATTR_NAME_FREE_BLOCKS, "32000");
    auto drive = addDataDrive(0, 30000000);
    EXPECT_EQ(levelsOf(capabilityFor(drive)).at(DriveNames::ATTR_VALUE_RAID_0), Sizes{});
    publish(*cachingArray, ArrayNames::ATTR_NAME_FREE_BLOCKS, "40000");
    // Not all of the 40000 free blocks can be used: the maximum is 32640, which is 255 stripes of
    // 128 blocks.
    EXPECT_EQ(levelsOf(capabilityFor(drive)).at(DriveNames::ATTR_VALUE_RAID_0).maximum, "32640");
}

TEST_F(Capabilities, AlignmentAsLargeAsTheFreeSpaceLeavesNoSizes)
{
    Mask::m_EnableLDAlignmentSupport = true;
    // Equal to the free space the fixture publishes, so nothing remains once the alignment blocks
    // are taken off.
    publish(*cachingArray, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "10000000000");
    auto drive = addDataDrive(0, 30000000);
    EXPECT_EQ(levelsOf(capabilityFor(drive)).at(DriveNames::ATTR_VALUE_RAID_0), Sizes{});
}

TEST_F(Capabilities, ALevelWithoutTheCacheStripeSizeHasNoSizes)
{
    // Offers a smaller and a larger stripe size but not 128. The level must stay in the tree
    // without sizes; another stripe size is no substitute.
    controller->levels = {{DriveNames::ATTR_VALUE_RAID_0, {"64", "256"}}};
    auto drive = addDataDrive(0, 30000000);
    EXPECT_EQ(levelsOf(capabilityFor(drive)), (std::map<std::string, Sizes>{{DriveNames::ATTR_VALUE_RAID_0, Sizes{}}}));
}

TEST_F(Capabilities, ARefusedPairIsLeftOut)
{
    refusePair(ControllerNames::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED,
               ControllerNames::ATTR_VALUE_SSD_CACHING_RAID1_RAID10_ENABLED_FALSE);
    auto drive = addDataDrive(0, 30000000);
    std::string defaultLevel;
    const auto levels = levelsOf(capabilityFor(drive), &defaultLevel);
    // A refused level is missing from the tree, unlike one with too little space, which stays
    // without sizes. The default then moves to RAID 0, the last level left.
    EXPECT_EQ(levels.count(DriveNames::ATTR_VALUE_RAID_1), 0u);
    EXPECT_EQ(defaultLevel, DriveNames::ATTR_VALUE_RAID_0);
}

TEST_F(Capabilities, TheFullStripeLimitBindsParityLevels)
{
    // Three drives, so that RAID 5 is offered and the stripe limit has a parity level to act on.
    auto threeDrives = addArray(2, {8, 9, 10}, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
    // Turns the fixture's caching array into a data array, which leaves the new one as the sole
    // caching array.
    publish(*cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
    publish(*threeDrives, ArrayNames::ATTR_NAME_FREE_BLOCKS, "10000000000");
    // A full stripe over three drives is 3 * 128 = 384 blocks, and the limit of 383 is one below
    // it. RAID 5 therefore loses its sizes, while RAID 0 on the same drives keeps its full
    // maximum.
    controller->PublishPrivateAttribute(Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE),
                                                               Common::Any(std::uint64_t{3 * 128 - 1})));
    auto drive = addDataDrive(0, 30000000);
    const auto levels = levelsOf(capabilityFor(drive));
    EXPECT_EQ(levels.at(DriveNames::ATTR_VALUE_RAID_5), Sizes{});
    EXPECT_EQ(levels.at(DriveNames::ATTR_VALUE_RAID_0).maximum, "30000000");
}

TEST_F(Capabilities, TheCachingArrayOffersItsCacheableDataDrivesTheFirstDefault)
{
    // 0x1FFFFF is 2097151, one block short of the least size, so this drive must not appear among
    // the candidates.
    addDataDrive(0, 0x1FFFFF);
    auto first = addDataDrive(1, 30000000);
    auto second = addDataDrive(2, 20000000);
    const std::vector<CapabilityPtr> classes = children(capabilityFor(cachingArray));
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(text(classes[0], Cap::ATTR_NAME_ATTRIBUTE_NAME), DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    const std::vector<CapabilityPtr> candidates = children(classes[0]);
    ASSERT_EQ(candidates.size(), 2u);
    const Common::string uniqueId(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    EXPECT_EQ(text(candidates[0], DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE), first->GetValueFor(uniqueId).c_str());
    EXPECT_EQ(text(candidates[1], DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE), second->GetValueFor(uniqueId).c_str());
    EXPECT_TRUE(candidates[0]->HasAttribute(Common::string(Cap::ATTR_NAME_DEFAULT_VALUE)));
    EXPECT_FALSE(candidates[1]->HasAttribute(Common::string(Cap::ATTR_NAME_DEFAULT_VALUE)));
    // Each candidate carries its own levels. A tenth of this drive is 2000000 blocks, so its
    // default is raised to 2097152; the first drive's would be 3000000.
    EXPECT_EQ(levelsOf(candidates[1]).at(DriveNames::ATTR_VALUE_RAID_0).defaultSize, "2097152");
}

TEST_F(Capabilities, WithoutFiguresTheCachingArrayOffersNothing)
{
    // Replaces the good memory reply with an error. The constructor cleared the kept figures, so
    // the operation has none to fall back on.
    stub.answer(CONTROLLER_HANDLE, CACHE_SENSE, ReadsTest::StubReply::checkCondition(5, 0x24), ReadsTest::ControllerStub::ANY,
                RAM_INFO_ADDRESS);
    addDataDrive(1, 30000000);
    // Even the class of candidates is missing, although a suitable data drive exists.
    EXPECT_TRUE(children(capabilityFor(cachingArray)).empty());
}

TEST_F(Capabilities, OtherDevicesGetAnEmptyTree)
{
    // The controller is neither a data drive nor a caching array, so it has nothing to choose
    // from, despite having both arrays below it.
    EXPECT_TRUE(children(capabilityFor(controller)).empty());
}

} // namespace
