#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "core/PrivateAttributeSource.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "schema/TapeDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using Schema::PhysicalDrive;
using DrivePtr = Common::shared_ptr<PhysicalDrive>;

constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;

DrivePtr makeDrive(std::uint16_t number, std::uint32_t type = PhysicalDrive::DRIVE_TYPE_DATA,
                   IMHandle handle = 0x42)
{
    return DrivePtr(new PhysicalDrive(handle, number, type));
}

std::string text(const Core::Device& device, const char* name)
{
    return device.GetValueFor(name).c_str();
}

std::string status(const Core::OperationReturn& result)
{
    return result.GetValueFor(ResultNames::ATTR_NAME_STATUS).c_str();
}

// --- construction and identity ------------------------------------------------------------

struct ConstructionCase {
    std::uint16_t number;
    std::uint32_t type;
    const char* numberText;
    const char* typeValue;  // null: not published
};

const ConstructionCase CONSTRUCTION_CASES[] = {
    {0, 0, "0", Names::ATTR_VALUE_DRIVE_TYPE_DATA},
    {7, 1, "7", Names::ATTR_VALUE_DRIVE_TYPE_SPARE},
    {300, 2, "300", Names::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {65535, 3, "65535", nullptr},
};

TEST(PhysicalDriveConstructionTest, PublishesTypeNumberAndKnownDriveType)
{
    for (const ConstructionCase& c : CONSTRUCTION_CASES) {
        DrivePtr drive = makeDrive(c.number, c.type);
        EXPECT_EQ(text(*drive, DeviceNames::ATTR_NAME_TYPE), Names::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        EXPECT_EQ(text(*drive, Names::ATTR_NAME_DEVICE_NUMBER), c.numberText);
        EXPECT_EQ(drive->HasAttribute(Names::ATTR_NAME_DRIVE_TYPE), c.typeValue != nullptr) << c.type;
        if (c.typeValue != nullptr) {
            EXPECT_EQ(text(*drive, Names::ATTR_NAME_DRIVE_TYPE), c.typeValue);
        }
        EXPECT_EQ(drive->getDeviceNumber(), c.number);
    }
}

TEST(PhysicalDriveIdentityTest, SameDeviceByNumberAmongDrivesOnly)
{
    DrivePtr drive = makeDrive(3);
    Common::shared_ptr<Schema::TapeDrive> tape(new Schema::TapeDrive(0x42, 3));

    EXPECT_TRUE(drive->IsSameDevice(makeDrive(3, PhysicalDrive::DRIVE_TYPE_SPARE, 0x99).get()));
    EXPECT_FALSE(drive->IsSameDevice(makeDrive(4).get()));
    EXPECT_FALSE(drive->IsSameDevice(tape.get()));
    EXPECT_FALSE(drive->IsSameDevice(nullptr));
}

TEST(PhysicalDriveIdentityTest, UniqueIdIsOwnerThenNumber)
{
    for (const OwnerTest::OwnerPlacement& place : OwnerTest::OWNER_PLACEMENTS) {
        OwnerTest::Tree tree = place.tree();
        auto drive = tree.attach(makeDrive(5));
        EXPECT_EQ(std::string(drive->GetUniqueID().c_str()), std::string(place.ownerId) + ",PD:5") << place.name;
    }
    EXPECT_EQ(std::string(makeDrive(0)->GetUniqueID().c_str()), ",PD:0");
}

TEST(PhysicalDriveIdentityTest, RediscoveryReplacesAttributesAndKeepsNode)
{
    OwnerTest::Tree tree({{OwnerTest::ARRAY_CONTROLLER, "AC:1"}});
    auto kept = tree.attach(makeDrive(8, PhysicalDrive::DRIVE_TYPE_SPARE, 0x11));
    kept->PublishAttribute(Core::Attribute(Common::string("ATTR_NAME_OLD"), Core::AttributeValue("old")));
    kept->PublishPrivateAttribute(Core::PrivateAttribute(Common::string("OLD"), Common::Any(Common::string("old"))));

    auto merged = tree.attach(makeDrive(8, PhysicalDrive::DRIVE_TYPE_DATA, 0x22));

    EXPECT_EQ(merged.get(), kept.get());
    EXPECT_FALSE(kept->HasAttribute("ATTR_NAME_OLD"));
    EXPECT_FALSE(kept->HasPrivateAttribute("OLD"));
    EXPECT_EQ(text(*kept, Names::ATTR_NAME_DRIVE_TYPE), Names::ATTR_VALUE_DRIVE_TYPE_DATA);
    EXPECT_EQ(dynamic_cast<PhysicalDrive&>(*kept).getHandle(), 0x11u);
}

TEST(PhysicalDriveIdentityTest, CloneKeepsNumberHandleAndAttributes)
{
    DrivePtr drive = makeDrive(12, PhysicalDrive::DRIVE_TYPE_UNASSIGNED, 0x55);
    Common::shared_ptr<Core::Device> copy = drive->Clone();
    auto* clone = dynamic_cast<PhysicalDrive*>(copy.get());

    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getDeviceNumber(), 12);
    EXPECT_EQ(clone->getHandle(), 0x55u);
    EXPECT_EQ(text(*clone, Names::ATTR_NAME_DRIVE_TYPE), Names::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

using DriveVisit = SchemaTest::VisitingOperation<PhysicalDrive, "VisitPhysicalDrive">;
using OtherVisit = SchemaTest::VisitingOperation<SchemaTest::Plain, "VisitPlain">;

TEST(PhysicalDriveIdentityTest, AcceptsOnlyPhysicalDriveVisitors)
{
    DrivePtr drive = makeDrive(1);
    DriveVisit visit;
    OtherVisit other;
    drive->Accept(&visit);
    EXPECT_EQ(visit.visits, 1);
    EXPECT_EQ(status(drive->Accept(&other)), ResultNames::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
}

// --- identify ------------------------------------------------------------------------------

constexpr std::size_t SAS_FEATURES_BYTE = 145;
constexpr std::uint8_t SAS_FEATURES_BIT = 0x20;

// An array controller below a root whose SAS-features flag is as asked, and a drive below it.
struct IdentifyFixture {
    explicit IdentifyFixture(bool sas)
    {
        controller = Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(0x70, 0, 32, 128, "KEY"));
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[SAS_FEATURES_BYTE] = sas ? SAS_FEATURES_BIT : 0;
        controller->setIdentifyFlags(identify);
        root->PublishDevice(controller);
        drive = makeDrive(3);
        controller->PublishDevice(drive);
    }

    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Common::shared_ptr<Schema::ArrayController> controller;
    DrivePtr drive;
    TestSupport::ScriptedTOLKDevice channel;
};

struct IndexCase {
    bool sas;
    std::uint16_t number;
    std::uint16_t index;
};

const IndexCase INDEX_CASES[] = {
    {false, 3, 131},
    {false, 65500, 92},
    {true, 3, 3},
    {true, 65500, 65500},
    {true, 387, 387},
};

TEST(PhysicalDriveIdentifyTest, IndexFollowsTheSASFeaturesOfTheController)
{
    for (const IndexCase& c : INDEX_CASES) {
        IdentifyFixture fixture(c.sas);
        Core::OperationReturn result(ResultNames::ATTR_VALUE_STATUS_FAILURE);
        PHYSICAL_DRIVE_STATUS reply{};

        PhysicalDrive::sendIdentifyPhysicalDrive(result, fixture.drive, &fixture.channel, c.number, reply);

        ASSERT_EQ(fixture.channel.sent.size(), 1u);
        const TolkRequest& sent = fixture.channel.sent[0].request;
        EXPECT_EQ(sent.opcode, IDENTIFY_PHYSICAL_DRIVE);
        EXPECT_EQ(sent.addressWord, static_cast<std::uint32_t>(c.index & 0xFF) << 24) << c.number;
        EXPECT_EQ(sent.indexByte, c.index >> 8) << c.number;
        EXPECT_EQ(sent.dataLength, 2048u);
        EXPECT_TRUE(result.IsSuccess());
    }
}

TEST(PhysicalDriveIdentifyTest, AddressWordReversedForAddressByte)
{
    IdentifyFixture fixture(true);
    fixture.channel.addressByte = 1;
    Core::OperationReturn result;
    PHYSICAL_DRIVE_STATUS reply{};

    PhysicalDrive::sendIdentifyPhysicalDrive(result, fixture.controller, &fixture.channel, 387, reply);

    ASSERT_EQ(fixture.channel.sent.size(), 1u);
    EXPECT_EQ(fixture.channel.sent[0].request.addressWord, 0x83u);
    EXPECT_EQ(fixture.channel.sent[0].request.indexByte, 1);
}

TEST(PhysicalDriveIdentifyTest, ReplyIsCopiedIntoTheRecord)
{
    IdentifyFixture fixture(true);
    std::vector<std::uint8_t> bytes(2048, 0);
    bytes[102] = 20;
    bytes[120] = 2;
    fixture.channel.script.add(TestSupport::ScriptedReply::withData(bytes));
    Core::OperationReturn result;
    PHYSICAL_DRIVE_STATUS reply;
    std::memset(&reply, 0xFF, sizeof reply);

    PhysicalDrive::sendIdentifyPhysicalDrive(result, fixture.drive, &fixture.channel, 3, reply);

    EXPECT_EQ(reply.bLastFailureReason, 20);
    EXPECT_EQ(reply.bDeviceType, 2);
    EXPECT_EQ(reply.dwRPM, 0u);
}

TEST(PhysicalDriveIdentifyTest, TransportFailureIsSignedAndWithoutSCSIFields)
{
    IdentifyFixture fixture(true);
    fixture.channel.script.add(TestSupport::ScriptedReply::transportFailure(0x8000000D));
    Core::OperationReturn result;
    PHYSICAL_DRIVE_STATUS reply;
    std::memset(&reply, 0xFF, sizeof reply);

    PhysicalDrive::sendIdentifyPhysicalDrive(result, fixture.drive, &fixture.channel, 3, reply);

    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(std::string(result.GetValueFor(ResultNames::ATTR_NAME_LOW_LEVEL_STATUS).c_str()), "-2147483635");
    EXPECT_FALSE(result.HasAttribute(ResultNames::ATTR_NAME_SCSI_STATUS));
    EXPECT_EQ(reply.bDeviceType, 0);
}

TEST(PhysicalDriveIdentifyTest, CheckConditionPublishesSCSIFields)
{
    IdentifyFixture fixture(true);
    fixture.channel.script.add(TestSupport::ScriptedReply::checkCondition(5, 0x24, 1));
    Core::OperationReturn result;
    PHYSICAL_DRIVE_STATUS reply{};

    PhysicalDrive::sendIdentifyPhysicalDrive(result, fixture.drive, &fixture.channel, 3, reply);

    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(std::string(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_STATUS).c_str()), "2");
    EXPECT_EQ(std::string(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY).c_str()), "5");
    EXPECT_EQ(std::string(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_ASC).c_str()), "36");
    EXPECT_EQ(std::string(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_ASCQ).c_str()), "1");
}

TEST(PhysicalDriveIdentifyTest, WithoutChannelNothingIsSentAndTheResultFails)
{
    IdentifyFixture fixture(true);
    Core::OperationReturn result;
    PHYSICAL_DRIVE_STATUS reply;
    std::memset(&reply, 0xFF, sizeof reply);

    PhysicalDrive::sendIdentifyPhysicalDrive(result, fixture.drive, nullptr, 3, reply);

    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(reply.bDeviceType, 0);
}

// --- decoders ------------------------------------------------------------------------------

struct InterfaceCase {
    std::uint8_t deviceType;
    std::uint32_t rpm;
    std::uint16_t extraFlags;
    const char* expected;
};

const InterfaceCase INTERFACE_CASES[] = {
    {2, 15000, 0, Names::ATTR_VALUE_INTERFACE_SAS},
    {2, 1, 0, Names::ATTR_VALUE_INTERFACE_SAS_SSD},
    {4, 0, 0x20, Names::ATTR_VALUE_INTERFACE_SAS_SSD},
    {1, 1, 0, Names::ATTR_VALUE_INTERFACE_SATA_SSD},
    {3, 7200, 0x20, Names::ATTR_VALUE_INTERFACE_SATA_SSD},
    {5, 1, 0, Names::ATTR_VALUE_INTERFACE_EXPANDER},
    {0, 0, 0, Names::ATTR_VALUE_INTERFACE_PARALLEL},
    {8, 0, 0, Names::ATTR_VALUE_INTERFACE_SMP},
    {9, 0, 0, Names::ATTR_VALUE_INTERFACE_UNKNOWN},
    {254, 0, 0, Names::ATTR_VALUE_INTERFACE_UNKNOWN},
    {255, 1, 0, Names::ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
};

TEST(PhysicalDriveDecoderTest, InterfaceWithSolidStateRefinement)
{
    for (const InterfaceCase& c : INTERFACE_CASES) {
        PHYSICAL_DRIVE_STATUS reply{};
        reply.bDeviceType = c.deviceType;
        reply.dwRPM = c.rpm;
        reply.wExtraDeviceFlags = c.extraFlags;
        EXPECT_EQ(std::string(PhysicalDrive::getInterface(reply).c_str()), c.expected) << int{c.deviceType};
    }
}

struct FailureCase {
    std::uint8_t code;
    const char* expected;
};

const FailureCase FAILURE_CASES[] = {
    {0, Names::ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
    {43, Names::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
    {44, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    {47, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    {48, Names::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH},
    {56, Names::ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED},
    {57, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    {64, Names::ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE},
    {66, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
    {67, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    {127, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    {128, Names::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE},
    {131, Names::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
    {132, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    {255, Names::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
};

TEST(PhysicalDriveDecoderTest, LastFailureReason)
{
    for (const FailureCase& c : FAILURE_CASES)
        EXPECT_EQ(std::string(PhysicalDrive::decodeLastFailureReason(c.code).c_str()), c.expected) << int{c.code};
}

}  // namespace
