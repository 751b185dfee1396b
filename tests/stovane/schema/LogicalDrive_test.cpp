#include "LogicalDriveTestTree.h"
#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/LogicalDrive.h"
#include "support/ScriptedCommandRouter.h"
#include "transport/CommandRouter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using Schema::LogicalDrive;
using StateList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;
using DrivePtr = Common::shared_ptr<LogicalDrive>;

constexpr IMHandle VOLUME_HANDLE = 0x1234;

DrivePtr makeDrive(std::uint16_t number, bool inUse = false, const char* accessName = "",
                   IMHandle handle = VOLUME_HANDLE)
{
    return DrivePtr(new LogicalDrive(number, "1", "2", "3", "disk7", handle, inUse, accessName));
}

std::string text(const Core::Device& device, const char* name)
{
    return device.GetValueFor(name).c_str();
}

void publish(Core::Device& device, const char* name, const char* value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

// --- construction and identity ------------------------------------------------------------

struct ConstructionCase {
    const char* name;
    bool inUse;
    const char* accessName;
    const char* inUseValue;
    bool publishesAccessName;
};

void PrintTo(const ConstructionCase& c, std::ostream* out) { *out << c.name; }

const ConstructionCase CONSTRUCTION_CASES[] = {
    {"InUseWithAccessName", true, "/dev/sda", Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE, true},
    {"NotInUseWithoutAccessName", false, "", Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE, false},
};

class LogicalDriveConstructionTest : public testing::TestWithParam<ConstructionCase> {};

TEST_P(LogicalDriveConstructionTest, PublishesIdentityAttributes)
{
    const ConstructionCase& c = GetParam();
    DrivePtr drive = makeDrive(12, c.inUse, c.accessName);

    EXPECT_EQ(text(*drive, DeviceNames::ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    EXPECT_EQ(text(*drive, Names::ATTR_NAME_DRIVE_NUMBER), "12");
    EXPECT_EQ(text(*drive, Names::ATTR_NAME_VOLUME_BUS_ID), "1");
    EXPECT_EQ(text(*drive, Names::ATTR_NAME_VOLUME_TARGET_ID), "2");
    EXPECT_EQ(text(*drive, Names::ATTR_NAME_VOLUME_LUN_ID), "3");
    EXPECT_EQ(text(*drive, Names::ATTR_NAME_VOLUME_DISK_ID), "disk7");
    EXPECT_EQ(text(*drive, Names::ATTR_NAME_DRIVE_IN_USE_BY_OS), c.inUseValue);
    EXPECT_EQ(drive->isDriveInUseByOS(), c.inUse);
    EXPECT_EQ(drive->HasAttribute(Names::ATTR_NAME_DRIVE_ACCESS_NAME), c.publishesAccessName);
    EXPECT_EQ(drive->getHandle(), VOLUME_HANDLE);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogicalDriveConstructionTest, testing::ValuesIn(CONSTRUCTION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogicalDriveIdentityTest, SameDeviceByTypeAndNumberText)
{
    DrivePtr drive = makeDrive(4);
    auto twinByAttributes = SchemaTest::Make<SchemaTest::Plain>("other");
    publish(*twinByAttributes, DeviceNames::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    publish(*twinByAttributes, Names::ATTR_NAME_DRIVE_NUMBER, "4");
    auto otherType = SchemaTest::Make<SchemaTest::Plain>("other");
    publish(*otherType, DeviceNames::ATTR_NAME_TYPE, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    publish(*otherType, Names::ATTR_NAME_DRIVE_NUMBER, "4");

    EXPECT_TRUE(drive->IsSameDevice(makeDrive(4, true, "x", 0x99).get()));
    EXPECT_FALSE(drive->IsSameDevice(makeDrive(5).get()));
    EXPECT_TRUE(drive->IsSameDevice(twinByAttributes.get()));
    EXPECT_FALSE(drive->IsSameDevice(otherType.get()));
    EXPECT_FALSE(drive->IsSameDevice(nullptr));
}

TEST(LogicalDriveIdentityTest, UniqueIdIsOwnerThenNumberWhateverTheArray)
{
    LogicalDriveTest::Tree tree;
    auto firstArray = tree.addArray("A1");
    auto secondArray = tree.addArray("A2");
    DrivePtr zero = SchemaTest::Attach(*firstArray, makeDrive(0));
    DrivePtr two = SchemaTest::Attach(*secondArray, makeDrive(2));

    const std::string owner = tree.controller->GetUniqueID().c_str();
    EXPECT_EQ(std::string(zero->GetUniqueID().c_str()), owner + ",LD:0");
    EXPECT_EQ(std::string(two->GetUniqueID().c_str()), owner + ",LD:2");
    EXPECT_EQ(std::string(makeDrive(3)->GetUniqueID().c_str()), ",LD:3");
}

TEST(LogicalDriveIdentityTest, CloneKeepsAttributesAndHandle)
{
    DrivePtr drive = makeDrive(6, true, "/dev/sdb", 0x77);
    Common::shared_ptr<Core::Device> copy = drive->Clone();
    auto* clone = dynamic_cast<LogicalDrive*>(copy.get());

    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getHandle(), 0x77u);
    EXPECT_EQ(text(*clone, Names::ATTR_NAME_DRIVE_ACCESS_NAME), "/dev/sdb");
    EXPECT_FALSE(clone->HasParent());
}

TEST(LogicalDriveIdentityTest, RediscoveryKeepsNodeAndOldAttributes)
{
    LogicalDriveTest::Tree tree;
    auto array = tree.addArray("A1");
    DrivePtr kept = SchemaTest::Attach(*array, makeDrive(1, false, "", 0x10));
    publish(*kept, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK);

    array->PublishDevice(makeDrive(1, true, "", 0x20));

    ASSERT_EQ(std::distance(array->BeginChild(), array->EndChild()), 1);
    EXPECT_EQ(array->BeginChild()->get(), kept.get());
    EXPECT_TRUE(kept->isDriveInUseByOS());
    EXPECT_EQ(text(*kept, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(kept->getHandle(), 0x10u);
}

using LogicalDriveVisit = SchemaTest::VisitingOperation<LogicalDrive, "VisitLogicalDrive">;
using OtherVisit = SchemaTest::VisitingOperation<SchemaTest::Plain, "VisitPlain">;

TEST(LogicalDriveIdentityTest, AcceptsOnlyLogicalDriveVisitors)
{
    DrivePtr drive = makeDrive(1);
    LogicalDriveVisit visit;
    OtherVisit other;

    drive->Accept(&visit);
    EXPECT_EQ(visit.visits, 1);
    EXPECT_EQ(std::string(drive->Accept(&other).GetValueFor(ResultNames::ATTR_NAME_STATUS).c_str()),
              ResultNames::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
}

// --- accessors -----------------------------------------------------------------------------

struct AccessibleCase {
    const char* status;  // null: no status published
    bool accessible;
};

const AccessibleCase ACCESSIBLE_CASES[] = {
    {nullptr, true},
    {Names::ATTR_VALUE_STATUS_OK, true},
    {Names::ATTR_VALUE_STATUS_RECOVERING, true},
    {Names::ATTR_VALUE_STATUS_FAILED, false},
    {Names::ATTR_VALUE_STATUS_NOT_CONFIGURED, false},
    {Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, false},
    {Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, false},
};

TEST(LogicalDriveAccessorTest, AccessibleUnlessStatusSaysUnreachable)
{
    for (const AccessibleCase& c : ACCESSIBLE_CASES) {
        DrivePtr drive = makeDrive(1);
        if (c.status != nullptr)
            publish(*drive, Names::ATTR_NAME_STATUS, c.status);
        EXPECT_EQ(drive->isAccessible(), c.accessible) << (c.status ? c.status : "no status");
    }
}

TEST(LogicalDriveAccessorTest, DriveNumberFromAttributeAndZeroWithout)
{
    DrivePtr drive = makeDrive(65535);
    EXPECT_EQ(drive->getDriveNumber(), 65535);
    drive->UnpublishAttribute(Names::ATTR_NAME_DRIVE_NUMBER);
    EXPECT_EQ(drive->getDriveNumber(), 0);
}

std::vector<std::string> states(const LogicalDrive& drive)
{
    std::vector<std::string> found;
    const Core::AttributeValue value = drive.GetValue(Names::ATTR_NAME_STATE);
    if (const StateList* list = value.GetAs<StateList>())
        for (const Core::AttributeValue& element : *list)
            found.push_back(element.toString().c_str());
    return found;
}

TEST(LogicalDriveAccessorTest, AddStateAppendsDuplicatesAndDropsForeignValue)
{
    DrivePtr drive = makeDrive(1);
    drive->addState("S1");
    EXPECT_EQ(states(*drive), std::vector<std::string>{"S1"});
    drive->addState("S1");
    drive->addState("S2");
    EXPECT_EQ(states(*drive), (std::vector<std::string>{"S1", "S1", "S2"}));

    publish(*drive, Names::ATTR_NAME_STATE, "not a list");
    drive->addState("S3");
    EXPECT_EQ(states(*drive), std::vector<std::string>{"S3"});
}

// --- decoders ------------------------------------------------------------------------------

struct StatusCase {
    std::uint8_t unitStatus;
    std::uint8_t unitFlags;
    const char* expected;
};

const StatusCase STATUS_CASES[] = {
    {0, 0, Names::ATTR_VALUE_STATUS_OK},
    {0, 0x80, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
    {1, 0x80, Names::ATTR_VALUE_STATUS_FAILED},
    {13, 0, Names::ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT},
    {15, 0, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
    {16, 0, Names::ATTR_VALUE_STATUS_UNKNOWN},
    {17, 0, Names::ATTR_VALUE_STATUS_UNKNOWN},
    {18, 0, Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS},
    {24, 0, Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF},
    {25, 0, Names::ATTR_VALUE_STATUS_UNKNOWN},
    {255, 0x80, Names::ATTR_VALUE_STATUS_UNKNOWN},
};

TEST(LogicalDriveDecoderTest, Status)
{
    for (const StatusCase& c : STATUS_CASES) {
        LOGICAL_DRIVE_STATUS status{};
        status.bUnitStatus = c.unitStatus;
        status.bUnitFlags = c.unitFlags;
        EXPECT_EQ(std::string(LogicalDrive::decodeStatus(status).c_str()), c.expected) << int{c.unitStatus};
    }
}

struct CodeCase {
    std::uint8_t code;
    const char* expected;
};

TEST(LogicalDriveDecoderTest, ExpandFailureReason)
{
    const CodeCase cases[] = {
        {0, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS},
        {1, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
        {128, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
        {129, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING},
        {133, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR},
        {134, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(std::string(LogicalDrive::decodeExpandFailureReason(c.code).c_str()), c.expected) << int{c.code};
}

TEST(LogicalDriveDecoderTest, DataDistributionMode)
{
    const CodeCase cases[] = {
        {0, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING},
        {7, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING},
        {8, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
        {9, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
        {10, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING},
        {11, Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(std::string(LogicalDrive::decodeDataDistributionMode(c.code).c_str()), c.expected) << int{c.code};
}

TEST(LogicalDriveDecoderTest, TransformationCapabilityStatus)
{
    const CodeCase cases[] = {
        {0, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
        {3, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS},
        {4, Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(std::string(LogicalDrive::decodeTransformationCapabilityStatus(c.code).c_str()), c.expected);
}

TEST(LogicalDriveDecoderTest, FaultToleranceForwardsTheSharedTable)
{
    EXPECT_EQ(std::string(LogicalDrive::decodeFaultTolerance(6, 7, 2).c_str()), "");
    EXPECT_EQ(std::string(LogicalDrive::decodeFaultTolerance(6, 2, 3).c_str()), Names::ATTR_VALUE_RAID_10ADM);
    EXPECT_EQ(std::string(LogicalDrive::decodeFaultTolerance(2, 0, 1).c_str()), Names::ATTR_VALUE_RAID_1);
}

// --- clock values --------------------------------------------------------------------------

std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

TEST(LogicalDriveClockTest, BackupTimestampPacksDateAndMinute)
{
    EXPECT_EQ(LogicalDrive::backupTimestampAt(at(2013, 12, 31, 23, 59, 58)),
              (2013u << 20) + (12u << 16) + (31u << 11) + (23u << 6) + 59u);
}

TEST(LogicalDriveClockTest, SignatureHasFixedTopBitsAndUnhalvedSeconds)
{
    // date16 = (33 << 9) + (11 << 5) + 31, time16 = (23 << 11) + (59 << 5) + (58 & 31)
    const std::uint32_t date16 = (33u << 9) + (11u << 5) + 31u;
    const std::uint32_t time16 = (23u << 11) + (59u << 5) + 26u;
    EXPECT_EQ(LogicalDrive::signatureAt(at(2013, 12, 31, 23, 59, 58)),
              (((date16 << 16) + time16 + 1) & 0x0FFFFFFFu) | 0xA0000000u);

    std::uint32_t signature = 0;
    LogicalDrive::generateSignature(signature);
    EXPECT_EQ(signature >> 28, 0xAu);
}

// --- SSD-cache teardown --------------------------------------------------------------------

struct DestroyCase {
    const char* name;
    const char* association;  // null: none
    const char* cacheLun;     // null: not published
    bool forced;
    bool sends;
    std::uint32_t address;
    bool result;
};

void PrintTo(const DestroyCase& c, std::ostream* out) { *out << c.name; }

const DestroyCase DESTROY_CASES[] = {
    {"NoCachePair", nullptr, nullptr, true, false, 0, false},
    {"CacheDriveForced", Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN, nullptr, true, true, (2u << 16) | 5u, false},
    {"DataDriveSafe", Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, "7", false, true, (3u << 16) | 7u, true},
};

class LogicalDriveDestroyTest : public testing::TestWithParam<DestroyCase> {};

TEST_P(LogicalDriveDestroyTest, SendsDestroyForThePair)
{
    const DestroyCase& c = GetParam();
    LogicalDriveTest::Tree tree;
    auto array = tree.addArray("A1");
    DrivePtr drive = SchemaTest::Attach(*array, makeDrive(5));
    if (c.association != nullptr)
        publish(*drive, Names::ATTR_NAME_CACHING_ASSOCIATION, c.association);
    if (c.cacheLun != nullptr)
        publish(*drive, Names::ATTR_NAME_CACHE_LUN, c.cacheLun);

    EXPECT_EQ(drive->destroySSDCache(c.forced), c.result);

    const auto sent = tree.channel().sentWith(LogicalDriveTest::SSD_CACHE);
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
    ASSERT_EQ(tree.channel().sent.size(), sent.size());
    if (c.sends) {
        EXPECT_EQ(sent[0].request.addressWord, c.address);
        EXPECT_EQ(sent[0].request.unitByte, 1);
        EXPECT_EQ(sent[0].request.direction, TolkRequest::DIRECTION_TO_CONTROLLER);
        EXPECT_EQ(sent[0].data.size(), 512u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LogicalDriveDestroyTest, testing::ValuesIn(DESTROY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogicalDriveDestroyFailureTest, FailedDestroyIsNotReported)
{
    LogicalDriveTest::Tree tree;
    auto array = tree.addArray("A1");
    DrivePtr drive = SchemaTest::Attach(*array, makeDrive(2));
    publish(*drive, Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    publish(*drive, Names::ATTR_NAME_CACHE_LUN, "9");
    tree.channel().failing.insert({LogicalDriveTest::SSD_CACHE, 9});

    EXPECT_TRUE(drive->destroySSDCache(true));
    EXPECT_EQ(tree.channel().sentWith(LogicalDriveTest::SSD_CACHE).size(), 1u);
}

// --- deletion through the class -----------------------------------------------------------

constexpr std::uint32_t DEREGISTER_DISK = 0x6002;

TEST(LogicalDriveDeletionTest, WithdrawsTheDiskOfEveryDriveButCacheDrives)
{
    TestSupport::ScriptedCommandRouter router;
    LogicalDriveTest::Tree tree;
    auto array = tree.addArray("A1");
    DrivePtr data = SchemaTest::Attach(*array, makeDrive(1, false, "", 0x101));
    DrivePtr cache = SchemaTest::Attach(*array, makeDrive(2, false, "", 0x102));
    publish(*cache, Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);

    const Core::OperationReturn result = LogicalDrive::deleteLogicalDrives(*array, true, false);

    EXPECT_TRUE(result.IsSuccess());
    ASSERT_EQ(router.setInfoCalls.size(), 1u);
    EXPECT_EQ(router.setInfoCalls[0].handle, 0x101u);
    EXPECT_EQ(router.setInfoCalls[0].setCode, DEREGISTER_DISK);
    EXPECT_EQ(router.setInfoCalls[0].subCode, 0u);
    EXPECT_EQ(router.setInfoCalls[0].size, 2u);
    EXPECT_EQ(tree.channel().sentWith(LogicalDriveTest::WRITE_CONFIGURATION).size(), 2u);
}

TEST(LogicalDriveDeletionTest, DeleteConfigurationClearsAssignedDrives)
{
    LogicalDriveTest::Tree tree;
    auto array = tree.addArray("A1");
    DrivePtr drive = SchemaTest::Attach(*array, makeDrive(3));
    CommandBuffer record(512, 0);
    record[10] = 0x0F;
    record[20] = 0x5A;
    tree.channel().configurations[3] = record;

    EXPECT_TRUE(LogicalDrive::deleteConfiguration(*drive).IsSuccess());

    const CommandBuffer& written = tree.channel().configurations[3];
    ASSERT_EQ(written.size(), 512u);
    EXPECT_EQ(written[10], 0);
    EXPECT_EQ(written[20], 0x5A);
}

TEST(LogicalDriveDeletionTest, LabelRoutinesReachTheControllerThroughTheDrive)
{
    LogicalDriveTest::Tree tree;
    auto array = tree.addArray("A1");
    DrivePtr drive = SchemaTest::Attach(*array, makeDrive(4));
    CommandBuffer boot(512, 0);
    boot[510] = 0x55;
    boot[511] = 0xAA;
    tree.channel().blocks[{4, 0}] = boot;

    LogicalDrive::invalidateMasterBootRecord(*drive);

    const CommandBuffer& written = tree.channel().blocks[{4, 0}];
    EXPECT_EQ(written[510], 0xDE);
    EXPECT_EQ(written[511], 0xAD);
}

}  // namespace
