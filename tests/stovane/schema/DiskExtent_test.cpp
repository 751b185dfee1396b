#include "OwnerTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/DiskExtent.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace Names = Interface::StorageMod::DiskExtent;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;
using OwnerTest::StandIn;
using OwnerTest::Tree;
using Schema::DiskExtent;

Common::shared_ptr<DiskExtent> MakeExtent(std::uint32_t number, std::uint64_t start = 0, std::uint64_t size = 0,
                                          const char* mountPoint = "")
{
    return Common::shared_ptr<DiskExtent>(new DiskExtent(number, start, size, mountPoint));
}

TEST(DiskExtentAttributes, NumbersAsDecimalTextAndMountPointWhenGiven)
{
    const struct {
        std::uint32_t number;
        std::uint64_t start;
        std::uint64_t size;
        const char* mountPoint;
        const char* numberText;
        const char* startText;
        const char* sizeText;
    } cases[] = {
        {3, 2048, 4096, "/data", "3", "2048", "4096"},
        {0, 0, 0, "", "0", "0", "0"},
        {4294967295u, 36028797018963967ull, 18446744073709551615ull, "C:", "4294967295", "36028797018963967",
         "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numberText);
        auto extent = MakeExtent(c.number, c.start, c.size, c.mountPoint);

        EXPECT_EQ(extent->GetValueFor(ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_DISK_EXTENT);
        EXPECT_EQ(extent->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_NUMBER), c.numberText);
        EXPECT_EQ(extent->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_OFFSET), c.startText);
        EXPECT_EQ(extent->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_SIZE), c.sizeText);
        EXPECT_EQ(extent->HasAttribute(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT), c.mountPoint[0] != '\0');
        EXPECT_EQ(extent->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT), c.mountPoint);
    }
}

// A device of another class that carries what the identity test reads.
StandIn Impostor(const char* type, const char* number)
{
    StandIn device(type, "X");
    if (number != nullptr) {
        device.PublishAttribute(Core::Attribute(Names::ATTR_NAME_DISK_EXTENT_NUMBER, number));
    }
    return device;
}

TEST(DiskExtentIdentity, TypeAndNumberAttributesOfAnyDevice)
{
    auto extent = MakeExtent(3, 10, 20, "/a");
    const struct {
        const char* name;
        const char* type;
        const char* number;
        bool same;
    } cases[] = {
        {"other class with extent type and number", Names::ATTR_VALUE_TYPE_DISK_EXTENT, "3", true},
        {"other number", Names::ATTR_VALUE_TYPE_DISK_EXTENT, "4", false},
        {"physical drive type", Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "3", false},
        {"no number", Names::ATTR_VALUE_TYPE_DISK_EXTENT, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn other = Impostor(c.type, c.number);
        EXPECT_EQ(extent->IsSameDevice(&other), c.same);
    }
    EXPECT_FALSE(extent->IsSameDevice(nullptr));
    EXPECT_TRUE(extent->IsSameDevice(MakeExtent(3, 99, 99).get()));
    EXPECT_FALSE(extent->IsSameDevice(MakeExtent(30).get()));
}

TEST(DiskExtentUniqueID, NearestLogicalDriveThenNumber)
{
    const struct {
        const char* name;
        Tree tree;
        const char* expected;
    } cases[] = {
        {"below its logical drive", Tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}, {OwnerTest::LOGICAL_DRIVE, "AC:1,LD:2"}}),
         "AC:1,LD:2,DE:3"},
        {"below another logical drive", Tree({{OwnerTest::LOGICAL_DRIVE, "AC:1,LD:5"}}), "AC:1,LD:5,DE:3"},
        {"logical drive further up", Tree({{OwnerTest::LOGICAL_DRIVE, "AC:1,LD:2"}, {OwnerTest::ENCLOSURE, "E"}}),
         "AC:1,LD:2,DE:3"},
        {"no logical drive above", Tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}}), ",DE:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree = c.tree;
        EXPECT_EQ(tree.attach(MakeExtent(3))->GetUniqueID(), c.expected);
    }
    EXPECT_EQ(MakeExtent(3)->GetUniqueID(), ",DE:3");
}

TEST(DiskExtentRediscovery, NewPlaceReachesTheKeptNodeThroughItsAttributes)
{
    Tree tree({{OwnerTest::LOGICAL_DRIVE, "LD"}});
    auto existing = tree.attach(MakeExtent(1, 100, 200, "/old"));

    auto kept = tree.attach(MakeExtent(1, 300, 400));

    ASSERT_EQ(kept.get(), existing.get());
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_OFFSET), "300");
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_SIZE), "400");
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT), "/old");
}

TEST(DiskExtentClone, CarriesTheAttributes)
{
    auto extent = MakeExtent(2, 8, 16, "/m");
    Common::shared_ptr<Core::Device> clone = extent->Clone();
    extent.reset();

    EXPECT_EQ(clone->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_NUMBER), "2");
    EXPECT_EQ(clone->GetValueFor(Names::ATTR_NAME_DISK_EXTENT_MOUNT_POINT), "/m");
    EXPECT_NE(dynamic_cast<DiskExtent*>(clone.get()), nullptr);
}

}  // namespace
