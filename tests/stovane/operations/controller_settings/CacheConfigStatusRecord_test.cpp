#include "operations/controller_settings/CacheConfigStatusRecord.h"

#include "payload_layouts/ControllerLayouts.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;

constexpr std::size_t EXTENDED_OFFSET_FIELD = 9;

std::uint32_t legacyMap(const CommandBuffer& record)
{
    std::uint32_t map = 0;
    std::memcpy(&map, record.data(), sizeof map);
    return map;
}

void setExtendedOffset(CommandBuffer& record, std::uint16_t offset)
{
    std::memcpy(record.data() + EXTENDED_OFFSET_FIELD, &offset, sizeof offset);
}

std::uint16_t extendedOffset(const CommandBuffer& record)
{
    std::uint16_t offset = 0;
    std::memcpy(&offset, record.data() + EXTENDED_OFFSET_FIELD, sizeof offset);
    return offset;
}

class StoreEnabledMap : public ::testing::Test {
protected:
    Operations::AcceleratorMap map() { return Operations::emptyAcceleratorMap(controller, record); }

    TestSupport::ScriptedTOLKDevice controller;
    CommandBuffer record = CommandBuffer(sizeof(CACHE_CONFIG_STATUS), 0);
};

TEST_F(StoreEnabledMap, LegacyMapHoldsTheDrivesWhoseCacheIsOff)
{
    Operations::AcceleratorMap enabled = map();
    enabled.setDrive(0);
    enabled.setDrive(2);
    record[8] = 1;
    ASSERT_TRUE(Operations::storeEnabledMap(controller, record, enabled));
    EXPECT_EQ(legacyMap(record), 0xFFFFFFFAu);
    EXPECT_EQ(record[8], 0) << "the cache is on again";
}

TEST_F(StoreEnabledMap, NoDriveLeftDisablesTheWholeCache)
{
    ASSERT_TRUE(Operations::storeEnabledMap(controller, record, map()));
    EXPECT_EQ(legacyMap(record), 0xFFFFFFFFu);
    EXPECT_EQ(record[8], 1);
}

TEST_F(StoreEnabledMap, LegacyFormDropsAStaleExtendedOffset)
{
    setExtendedOffset(record, 300);
    ASSERT_TRUE(Operations::storeEnabledMap(controller, record, map()));
    EXPECT_EQ(extendedOffset(record), 0);
}

TEST_F(StoreEnabledMap, ExtendedFormGoesToTheOffsetAndClearsTheLegacyMap)
{
    controller.logicalDriveLimit = 64;
    setExtendedOffset(record, 300);
    std::memset(record.data(), 0x5A, 4);
    Operations::AcceleratorMap enabled = map();
    ASSERT_EQ(enabled.getByteCount(), 8u);
    enabled.setDrive(40);
    ASSERT_TRUE(Operations::storeEnabledMap(controller, record, enabled));
    EXPECT_EQ(legacyMap(record), 0u);
    const CommandBuffer expected = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF};
    EXPECT_EQ(CommandBuffer(record.begin() + 300, record.begin() + 308), expected);
    EXPECT_EQ(extendedOffset(record), 300);
}

// An extended map that would reach past the record, or has no place, changes nothing.
TEST_F(StoreEnabledMap, ExtendedMapOutsideTheRecordIsRefused)
{
    controller.logicalDriveLimit = 64;
    for (const std::uint16_t offset : {std::uint16_t{0}, std::uint16_t{505}, std::uint16_t{0xFFFF}}) {
        setExtendedOffset(record, offset);
        const CommandBuffer before = record;
        EXPECT_FALSE(Operations::storeEnabledMap(controller, record, map())) << offset;
        EXPECT_EQ(record, before) << offset;
    }
}

TEST(CollectAcceleratorEnabledLogicalDrives, AddsTheDrivesWhoseAcceleratorIsOn)
{
    auto controller = SchemaTest::Make<SchemaTest::Plain>("ctrl");
    struct Volume {
        const char* number;
        const char* accelerator;
    };
    for (const Volume volume : {Volume{"1", Drive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED},
                                Volume{"3", Drive::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED},
                                Volume{"5", Drive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED},
                                Volume{"40", Drive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED}}) {
        auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>(volume.number);
        drive->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        drive->PublishAttribute(Core::Attribute(Drive::ATTR_NAME_DRIVE_NUMBER, volume.number));
        drive->PublishAttribute(Core::Attribute(Drive::ATTR_NAME_ARRAY_ACCELERATOR, volume.accelerator));
        SchemaTest::Attach(*controller, drive);
    }
    TestSupport::ScriptedTOLKDevice channel;
    Operations::AcceleratorMap map = Operations::emptyAcceleratorMap(channel, CommandBuffer(512, 0));
    map.setDrive(7);
    Operations::collectAcceleratorEnabledLogicalDrives(controller, map);
    for (std::uint32_t drive = 0; drive < 32; ++drive) {
        EXPECT_EQ(map.isDriveSet(drive), drive == 1 || drive == 5 || drive == 7) << drive;
    }
}

} // namespace
