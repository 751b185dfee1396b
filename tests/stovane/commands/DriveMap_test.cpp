#include "commands/DriveMapTemplates.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct IdentifyControllerTag;
struct LogicalDriveStatusTag;
struct MaintenanceTag;
struct ReorderTag;
struct EraseStateTag;

// The drive-present map of the identify-controller reply.
using DrivePresentMap = PhysicalDriveDriveMapTemplate3<IdentifyControllerTag, 18, 4, 54, 16, 162, 2>;
using ZonedInMap = PhysicalDriveDriveMapTemplate1<IdentifyControllerTag, 238, 2>;
using MaintenanceFlags = PhysicalDriveByteArrayTemplate2<MaintenanceTag, 8, 256, 264, 2>;
using UnitNumbers = LogicalDriveByteWordArrayTemplate2<ReorderTag, 0, 32, 32, 2>;
using EraseState = PhysicalDriveWordArrayTemplate1<EraseStateTag, 0, 4>;

constexpr std::uint32_t PAYLOAD_SIZE = 1024;
constexpr std::uint16_t EXTENDED_AT = 600;

class DriveMapTest : public ::testing::Test {
protected:
    DriveMapTest() { std::memcpy(payload.data() + 162, &EXTENDED_AT, sizeof EXTENDED_AT); }

    TestSupport::ScriptedTOLKDevice controller;
    std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(PAYLOAD_SIZE, 0);
};

TEST_F(DriveMapTest, ControllerLimitChoosesThePlace)
{
    controller.physicalDriveLimit = 128;
    DrivePresentMap direct(controller, payload);
    EXPECT_EQ(direct.getLocation(), 54u);
    EXPECT_EQ(direct.getByteCount(), 16u);
    EXPECT_EQ(direct.getMaxDrives(), 128u);

    controller.physicalDriveLimit = 129;
    DrivePresentMap extended(controller, payload);
    EXPECT_EQ(extended.getLocation(), 162u);
    EXPECT_EQ(extended.getLocationFieldWidth(), 2);
    EXPECT_EQ(extended.getByteCount(), 17u);
}

TEST_F(DriveMapTest, LoadsFromTheResolvedPosition)
{
    controller.physicalDriveLimit = 200;
    payload[EXTENDED_AT + 16] = 0x01; // drive 128
    DrivePresentMap map(controller, payload);
    EXPECT_TRUE(map.isDriveSet(128));
    EXPECT_FALSE(map.isDriveSet(0));
}

TEST_F(DriveMapTest, WriteBackWithTheDirectPlaceClearsTheLegacyPlace)
{
    controller.physicalDriveLimit = 128;
    std::memset(payload.data() + 18, 0xFF, 4);
    DrivePresentMap map(controller, payload);
    map.setDrive(9);
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(std::vector<std::uint8_t>(payload.begin() + 18, payload.begin() + 22), std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(payload[54], 0);
    EXPECT_EQ(payload[54 + 1], 0x02);
}

TEST_F(DriveMapTest, WriteBackWithTheExtendedAreaClearsBothShortPlaces)
{
    controller.physicalDriveLimit = 200;
    std::memset(payload.data() + 18, 0xFF, 4);
    std::memset(payload.data() + 54, 0xFF, 16);
    DrivePresentMap map(controller, payload);
    EXPECT_EQ(map.getByteCount(), 25u);
    map.setDrive(199);
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(payload[18], 0);
    EXPECT_EQ(payload[54 + 15], 0);
    EXPECT_EQ(payload[EXTENDED_AT + 24], 0x80);
}

TEST_F(DriveMapTest, OnePairMapIsEmptyOnSmallControllers)
{
    ZonedInMap map(controller, payload);
    EXPECT_TRUE(map.isUnbound());
    EXPECT_EQ(map.getMaxDrives(), 0u);
    EXPECT_FALSE(map.setDrive(0));
    const std::vector<std::uint8_t> before = payload;
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(payload, before);
}

TEST_F(DriveMapTest, BitsOutsideTheMapAreRefused)
{
    DrivePresentMap map(controller, payload);
    EXPECT_TRUE(map.setDrive(0));
    EXPECT_EQ(map.bytes()[0], 0x01);
    EXPECT_TRUE(map.setDrive(9));
    EXPECT_EQ(map.bytes()[1], 0x02);
    EXPECT_FALSE(map.setDrive(128));
    EXPECT_FALSE(map.isDriveSet(128));
    EXPECT_FALSE(map.clearDrive(5000));
    std::uint64_t value;
    EXPECT_FALSE(map.getEntry(0, value));
}

TEST_F(DriveMapTest, ArrayEntriesFollowThePlaceSize)
{
    controller.logicalDriveLimit = 32;
    UnitNumbers direct(controller, payload);
    EXPECT_EQ(direct.getMaxDrives(), 32u);
    EXPECT_TRUE(direct.setEntry(31, 0x1FF));
    std::uint64_t value;
    EXPECT_TRUE(direct.getEntry(31, value));
    EXPECT_EQ(value, 0xFFu);
    EXPECT_FALSE(direct.setEntry(32, 1));

    std::vector<std::uint8_t> big(PAYLOAD_SIZE, 0);
    const std::uint16_t at = 100;
    std::memcpy(big.data() + 32, &at, sizeof at);
    controller.logicalDriveLimit = 64;
    UnitNumbers extended(controller, big);
    EXPECT_EQ(extended.getByteCount(), 128u);
    EXPECT_EQ(extended.getMaxDrives(), 64u);
    EXPECT_TRUE(extended.setEntry(63, 0x1234));
    EXPECT_TRUE(extended.writeBack(big));
    EXPECT_EQ(big[100 + 126], 0x34);
    EXPECT_EQ(big[100 + 127], 0x12);
}

TEST_F(DriveMapTest, AnExtendedPlaceOutsideThePayloadIsNeitherReadNorWritten)
{
    struct Case {
        const char* name;
        std::uint16_t location;
    };
    for (const Case& c : {Case{"zero", 0}, Case{"past the end", 1020}, Case{"far beyond", 0xFFFF}}) {
        std::vector<std::uint8_t> bytes(PAYLOAD_SIZE, 0x77);
        std::memcpy(bytes.data() + 162, &c.location, sizeof c.location);
        controller.physicalDriveLimit = 200;
        DrivePresentMap map(controller, bytes);
        EXPECT_FALSE(map.isDriveSet(0)) << c.name;
        map.setDrive(0);
        EXPECT_FALSE(map.store(bytes.data(), PAYLOAD_SIZE)) << c.name;
        EXPECT_EQ(bytes[0], 0x77) << c.name;
    }
}

TEST_F(DriveMapTest, LocationFieldsBeyondTheEndOfAShortPayloadAreRefused)
{
    std::vector<std::uint8_t> shortPayload(100, 0);
    controller.physicalDriveLimit = 200;
    DrivePresentMap map(controller, shortPayload);
    EXPECT_FALSE(map.writeBack(shortPayload));
    EXPECT_EQ(shortPayload, std::vector<std::uint8_t>(100, 0));
}

TEST_F(DriveMapTest, ByteArrayTemplate2ClearsTheExtendedAreaWhenWritingDirect)
{
    const std::uint16_t extendedAt = 700;
    std::memcpy(payload.data() + 264, &extendedAt, sizeof extendedAt);
    std::memset(payload.data() + extendedAt, 0xEE, 256);
    MaintenanceFlags map(controller, payload);
    EXPECT_TRUE(map.setEntry(3, 1));
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(payload[8 + 3], 1);
    EXPECT_EQ(payload[extendedAt], 0);
    EXPECT_EQ(payload[extendedAt + 255], 0);
}

TEST_F(DriveMapTest, ExtendedOnlyArraysBindOnBigControllers)
{
    std::vector<std::uint8_t> erase(PAYLOAD_SIZE, 0);
    const std::uint32_t at = 16;
    std::memcpy(erase.data(), &at, sizeof at);
    erase[16 + 2 * 130] = 0x42;
    controller.physicalDriveLimit = 256;
    EraseState map(controller, erase);
    std::uint64_t value;
    EXPECT_TRUE(map.getEntry(130, value));
    EXPECT_EQ(value, 0x42u);
    EXPECT_EQ(map.getMaxDrives(), 256u);
}

TEST_F(DriveMapTest, CopiesAreIndependent)
{
    DrivePresentMap map(controller, payload);
    map.setDrive(3);
    PhysicalDriveMap copy(map);
    map.clearDrive(3);
    EXPECT_TRUE(copy.isDriveSet(3));
    EXPECT_EQ(copy.getLocation(), map.getLocation());
    EXPECT_EQ(copy.getByteCount(), map.getByteCount());
}

} // namespace
