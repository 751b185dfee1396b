#include "OwnerTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/DriveCage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

namespace Names = Interface::StorageMod::DriveCage;
using OwnerTest::PhysicalMap;
using OwnerTest::Tree;
using Schema::DriveCage;

Common::shared_ptr<DriveCage> MakeCage(std::uint8_t bus, std::uint8_t box, const char* port,
                                       const PhysicalDriveMap& map = PhysicalMap(16, {0}))
{
    return Common::shared_ptr<DriveCage>(new DriveCage(bus, box, port, map));
}

DriveCage& AsCage(const Common::shared_ptr<Core::Device>& device)
{
    return dynamic_cast<DriveCage&>(*device);
}

TEST(DriveCageAttributes, TypeAndPortAndAccessors)
{
    auto cage = MakeCage(2, 1, "1E", PhysicalMap(16, {4, 5}));

    EXPECT_EQ(cage->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_DRIVE_CAGE);
    EXPECT_EQ(cage->GetValueFor(Names::ATTR_NAME_PORT), "1E");
    EXPECT_EQ(cage->getBusNumber(), 2);
    EXPECT_EQ(cage->getBoxNumber(), 1);
    EXPECT_EQ(cage->getPort(), "1E");
    EXPECT_TRUE(cage->getDriveMap().isDriveSet(5));

    auto unnamed = MakeCage(0, 0, "");
    EXPECT_TRUE(unnamed->HasAttribute(Names::ATTR_NAME_PORT));
    EXPECT_EQ(unnamed->GetValueFor(Names::ATTR_NAME_PORT), "");
}

TEST(DriveCageIdentity, BusBoxAndPortDecide)
{
    const struct {
        const char* name;
        std::uint8_t bus;
        std::uint8_t box;
        const char* port;
        PhysicalDriveMap map;
        bool same;
    } cases[] = {
        {"equal, other drive map", 2, 1, "1E", PhysicalMap(16, {9}), true},
        {"other port", 2, 1, "2E", PhysicalMap(16, {0}), false},
        {"other bus", 3, 1, "1E", PhysicalMap(16, {0}), false},
        {"other box", 2, 0, "1E", PhysicalMap(16, {0}), false},
        {"bus and box swapped", 1, 2, "1E", PhysicalMap(16, {0}), false},
    };
    auto cage = MakeCage(2, 1, "1E");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cage->IsSameDevice(MakeCage(c.bus, c.box, c.port, c.map).get()), c.same);
    }
    OwnerTest::StandIn other(Names::ATTR_VALUE_TYPE_DRIVE_CAGE, "X");
    EXPECT_FALSE(cage->IsSameDevice(&other));
    EXPECT_FALSE(cage->IsSameDevice(nullptr));
}

TEST(DriveCageUniqueID, PiecesAreSetApartSoCagesNeverShareAnID)
{
    const struct {
        std::uint8_t bus;
        std::uint8_t box;
        const char* port;
        const char* expected;
    } cases[] = {
        {2, 1, "1E", "AC:1,DC:2:1:1E"},
        {0, 0, "1I", "AC:1,DC:0:0:1I"},
        {1, 12, "", "AC:1,DC:1:12:"},
        {11, 2, "", "AC:1,DC:11:2:"},
        {1, 1, "2E", "AC:1,DC:1:1:2E"},
        {11, 2, "E", "AC:1,DC:11:2:E"},
        {255, 255, "", "AC:1,DC:255:255:"},
    };
    std::set<std::string> seen;
    for (const auto& c : cases) {
        Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}, {OwnerTest::ENCLOSURE, "AC:1,SE:x"}});
        Common::string id = tree.attach(MakeCage(c.bus, c.box, c.port))->GetUniqueID();
        EXPECT_EQ(id, c.expected);
        EXPECT_TRUE(seen.insert(std::string(id.c_str())).second) << c.expected;
    }
}

TEST(DriveCageUniqueID, StorageSystemOwnsWhenPresent)
{
    Tree tree({{OwnerTest::STORAGE_SYSTEM, "SS:7"}, {OwnerTest::ENCLOSURE, "SE"}});
    EXPECT_EQ(tree.attach(MakeCage(1, 2, "A"))->GetUniqueID(), "SS:7,DC:1:2:A");
    EXPECT_EQ(MakeCage(1, 2, "A")->GetUniqueID(), ",DC:1:2:A");
}

TEST(DriveCageRediscovery, TwinReplacesTheDriveMap)
{
    Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}});
    auto existing = tree.attach(MakeCage(2, 1, "1E", PhysicalMap(16, {0})));

    auto kept = tree.attach(MakeCage(2, 1, "1E", PhysicalMap(32, {130})));

    ASSERT_EQ(kept.get(), existing.get());
    EXPECT_EQ(AsCage(kept).getDriveMap().getByteCount(), 32u);
    EXPECT_TRUE(AsCage(kept).getDriveMap().isDriveSet(130));
    EXPECT_FALSE(AsCage(kept).getDriveMap().isDriveSet(0));
}

TEST(DriveCageClone, CopiesItsFieldsIntoItsOwnMap)
{
    auto cage = MakeCage(3, 4, "P", PhysicalMap(16, {7}));
    Common::shared_ptr<Core::Device> copy = cage->Clone();
    cage.reset();

    DriveCage& clone = AsCage(copy);
    EXPECT_EQ(clone.getBusNumber(), 3);
    EXPECT_EQ(clone.getBoxNumber(), 4);
    EXPECT_EQ(clone.getPort(), "P");
    EXPECT_TRUE(clone.getDriveMap().isDriveSet(7));
}

}  // namespace
