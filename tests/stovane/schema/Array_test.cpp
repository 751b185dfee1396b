#include "OwnerTestDevices.h"
#include "common/List.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

namespace Names = Interface::StorageMod::Array;
using OwnerTest::LogicalMap;
using OwnerTest::PhysicalMap;
using OwnerTest::Tree;
using Schema::Array;

Array::VolumeRecordList Records(std::initializer_list<std::uint16_t> volumes)
{
    Array::VolumeRecordList records;
    for (std::uint16_t volume : volumes) {
        ArrayStringRecord record;
        record.volumeNumber = volume;
        record.accessName = "/dev/sda";
        records.push_back(record);
    }
    return records;
}

// An array over the given data drives; the other maps each mark one drive of their own.
Common::shared_ptr<Array> MakeArray(std::uint16_t number, const PhysicalDriveMap& data,
                                    std::uint32_t mode = Array::SPARE_REBUILD_MODE_DEDICATED,
                                    std::initializer_list<std::uint16_t> volumes = {0})
{
    return Common::shared_ptr<Array>(new Array(number, LogicalMap(4, {number}), data, PhysicalMap(16, {1}),
                                               PhysicalMap(16, {2}), PhysicalMap(16, {3}), PhysicalMap(16, {4}),
                                               Records(volumes), mode, false));
}

Array& AsArray(const Common::shared_ptr<Core::Device>& device)
{
    return dynamic_cast<Array&>(*device);
}

struct ModeCase {
    std::uint32_t mode;
    bool published;
    const char* value;
};

TEST(ArrayAttributes, PublishesTypeNumberAndKnownRebuildModes)
{
    const ModeCase cases[] = {
        {0, true, Names::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
        {1, true, Names::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
        {2, false, ""},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        auto array = MakeArray(7, PhysicalMap(16, {0}), c.mode);

        EXPECT_EQ(array->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_ARRAY);
        EXPECT_EQ(array->GetValueFor(Names::ATTR_NAME_ARRAY_NUMBER), "7");
        EXPECT_EQ(array->HasAttribute(Names::ATTR_NAME_SPARE_REBUILD_MODE), c.published);
        EXPECT_EQ(array->GetValueFor(Names::ATTR_NAME_SPARE_REBUILD_MODE), c.value);
        EXPECT_EQ(array->getSpareRebuildMode(), c.mode);
    }
}

TEST(ArrayAttributes, RebuildModeSetterLeavesTheAttribute)
{
    auto array = MakeArray(0, PhysicalMap(16, {0}));
    array->setSpareRebuildMode(Array::SPARE_REBUILD_MODE_ROAMING);

    EXPECT_EQ(array->getSpareRebuildMode(), Array::SPARE_REBUILD_MODE_ROAMING);
    EXPECT_EQ(array->GetValueFor(Names::ATTR_NAME_SPARE_REBUILD_MODE), Names::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED);
}

TEST(ArrayMaps, EachGetterAnswersItsOwnMap)
{
    auto array = MakeArray(3, PhysicalMap(16, {0}));

    EXPECT_TRUE(array->getLogicalDriveMap().isDriveSet(3));
    EXPECT_TRUE(array->getDataDriveMap().isDriveSet(0));
    EXPECT_TRUE(array->getTransientDataDriveMap().isDriveSet(1));
    EXPECT_TRUE(array->getSpareDriveMap().isDriveSet(2));
    EXPECT_TRUE(array->getActiveSpareDriveMap().isDriveSet(3));
    EXPECT_TRUE(array->getFailedDriveMap().isDriveSet(4));
    EXPECT_FALSE(array->getSpareDriveMap().isDriveSet(0));

    array->setSpareDriveMap(PhysicalMap(32, {200}));
    EXPECT_EQ(array->getSpareDriveMap().getByteCount(), 32u);
    EXPECT_TRUE(array->getSpareDriveMap().isDriveSet(200));
    EXPECT_FALSE(array->getSpareDriveMap().isDriveSet(2));
}

struct LogicalDriveCase {
    std::uint16_t drive;
    std::uint32_t byte;
    std::uint8_t bits;  // byte `byte` of the map after adding the drive
};

TEST(ArrayMaps, LogicalDrivesInsideAFourByteMapOnly)
{
    const LogicalDriveCase cases[] = {
        {0, 0, 0x01}, {9, 1, 0x02}, {31, 3, 0x80}, {32, 3, 0x00}, {0xFFFF, 0, 0x00},
    };
    for (const LogicalDriveCase& c : cases) {
        SCOPED_TRACE(c.drive);
        Array array(0, LogicalMap(4), PhysicalMap(16), PhysicalMap(16), PhysicalMap(16), PhysicalMap(16),
                    PhysicalMap(16), Array::VolumeRecordList(), 0, false);

        array.addLogicalDrive(c.drive);
        ASSERT_EQ(array.getLogicalDriveMap().bytes().size(), 4u);
        EXPECT_EQ(array.getLogicalDriveMap().bytes()[c.byte], c.bits);

        array.removeLogicalDrive(c.drive);
        EXPECT_EQ(array.getLogicalDriveMap().bytes(), LogicalMap(4).bytes());
    }
}

TEST(ArrayFlags, DeletionMarkAndIOBypass)
{
    auto array = MakeArray(0, PhysicalMap(16, {0}));
    EXPECT_FALSE(array->isMarkedForDeletion());
    EXPECT_FALSE(array->isIOBypassEnabled());

    array->setMarkedForDeletion(true);
    array->setIOBypassEnabled(true);

    EXPECT_TRUE(array->isMarkedForDeletion());
    EXPECT_TRUE(array->isIOBypassEnabled());
}

struct IdentityCase {
    const char* name;
    std::uint16_t number;
    PhysicalDriveMap data;
    std::uint16_t otherNumber;
    PhysicalDriveMap otherData;
    bool same;
};

TEST(ArrayIdentity, DataDrivesAloneDecide)
{
    const IdentityCase cases[] = {
        {"renumbered", 1, PhysicalMap(16, {0, 5}), 2, PhysicalMap(16, {0, 5}), true},
        {"other drives", 1, PhysicalMap(16, {0, 5}), 1, PhysicalMap(16, {0, 6}), false},
        {"same drives, longer map", 1, PhysicalMap(16, {0}), 1, PhysicalMap(32, {0}), false},
        {"both empty", 1, PhysicalMap(0), 2, PhysicalMap(0), true},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto array = MakeArray(c.number, c.data);
        auto other = MakeArray(c.otherNumber, c.otherData, Array::SPARE_REBUILD_MODE_ROAMING);

        EXPECT_EQ(array->IsSameDevice(other.get()), c.same);
        EXPECT_EQ(other->IsSameDevice(array.get()), c.same);
    }
}

TEST(ArrayIdentity, OtherClassesAndNullAreOtherDevices)
{
    auto array = MakeArray(1, PhysicalMap(0));
    OwnerTest::StandIn standIn(Names::ATTR_VALUE_TYPE_ARRAY, "AC:1,A:1");

    EXPECT_FALSE(array->IsSameDevice(&standIn));
    EXPECT_FALSE(array->IsSameDevice(nullptr));
    EXPECT_TRUE(array->IsSameDevice(array.get()));
}

struct UniqueIDCase {
    const char* name;
    Tree tree;
    const char* expected;
};

TEST(ArrayUniqueID, OwningControllerOfTheParentThenNumber)
{
    UniqueIDCase cases[] = {
        {"local controller", Tree({{OwnerTest::ARRAY_CONTROLLER, "AC:K1"}}), "AC:K1,A:4"},
        {"controller in a storage system",
         Tree({{OwnerTest::STORAGE_SYSTEM, "SS:9"}, {OwnerTest::ARRAY_CONTROLLER, "AC:K1"}}), "SS:9,A:4"},
        {"no controller above", Tree({{OwnerTest::ENCLOSURE, "X"}}), ",A:4"},
    };
    for (UniqueIDCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto array = c.tree.attach(MakeArray(4, PhysicalMap(16, {0})));

        EXPECT_EQ(array->GetUniqueID(), c.expected);
        EXPECT_EQ(array->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), c.expected);
    }
}

TEST(ArrayRediscovery, TwinTakesOverEverythingButTheDeletionMark)
{
    Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:K1"}});
    auto existing = tree.attach(MakeArray(1, PhysicalMap(16, {0, 1}), Array::SPARE_REBUILD_MODE_DEDICATED, {5}));
    AsArray(existing).setMarkedForDeletion(true);
    existing->PublishAttribute(Core::Attribute("ATTR_NAME_STALE", "kept"));

    auto twin = Common::shared_ptr<Array>(new Array(2, LogicalMap(4, {2, 3}), PhysicalMap(16, {0, 1}),
                                                    PhysicalMap(16, {7}), PhysicalMap(16, {8}), PhysicalMap(16, {9}),
                                                    PhysicalMap(16, {10}), Records({6, 7}), 1, true));
    twin->setMarkedForDeletion(true);
    auto kept = tree.attach(twin);

    ASSERT_EQ(kept.get(), existing.get());
    const Array& array = AsArray(kept);
    EXPECT_EQ(array.getArrayNumber(), 2);
    EXPECT_EQ(array.getLogicalDriveMap().bytes(), LogicalMap(4, {2, 3}).bytes());
    EXPECT_EQ(array.getTransientDataDriveMap().bytes(), PhysicalMap(16, {7}).bytes());
    EXPECT_EQ(array.getSpareDriveMap().bytes(), PhysicalMap(16, {8}).bytes());
    EXPECT_EQ(array.getActiveSpareDriveMap().bytes(), PhysicalMap(16, {9}).bytes());
    EXPECT_EQ(array.getFailedDriveMap().bytes(), PhysicalMap(16, {10}).bytes());
    EXPECT_EQ(array.getSpareRebuildMode(), 1u);
    EXPECT_TRUE(array.isIOBypassEnabled());
    EXPECT_FALSE(array.isMarkedForDeletion());
    ASSERT_EQ(array.getVolumeRecords().size(), 2u);
    EXPECT_EQ(array.getVolumeRecords().begin()->volumeNumber, 6);

    EXPECT_EQ(kept->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "AC:K1,A:2");
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_ARRAY_NUMBER), "2");
    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_SPARE_REBUILD_MODE), Names::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
    EXPECT_EQ(kept->GetValueFor("ATTR_NAME_STALE"), "kept");
}

TEST(ArrayClone, KeepsTheDeletionMarkAndOwnsItsMaps)
{
    auto array = MakeArray(3, PhysicalMap(16, {0}), Array::SPARE_REBUILD_MODE_DEDICATED, {1, 2});
    array->setMarkedForDeletion(true);

    Common::shared_ptr<Core::Device> copy = array->Clone();
    Array& clone = AsArray(copy);
    array->addLogicalDrive(9);
    array.reset();

    EXPECT_TRUE(clone.isMarkedForDeletion());
    EXPECT_EQ(clone.getArrayNumber(), 3);
    EXPECT_FALSE(clone.getLogicalDriveMap().isDriveSet(9));
    EXPECT_EQ(clone.getDataDriveMap().bytes(), PhysicalMap(16, {0}).bytes());
    EXPECT_EQ(clone.getVolumeRecords().size(), 2u);
    EXPECT_FALSE(clone.HasParent());
}

TEST(ArrayDecode, DriveTypeMixing)
{
    const struct {
        std::uint8_t code;
        const char* value;
    } cases[] = {
        {0, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED}, {1, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION},
        {2, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY},    {3, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY},
        {7, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED}, {255, Names::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Array::decodeDriveTypeMixing(c.code), c.value) << int(c.code);
    }
}

}  // namespace
