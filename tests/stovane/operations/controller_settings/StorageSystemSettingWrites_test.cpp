#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_settings/WriteManageBoxName.h"
#include "operations/controller_settings/WriteSetAsymmetricalActiveActiveSubmode.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"
#include "tests/stovane/operations/controller_settings/SettingWriteSupport.h"

namespace {

namespace Box = Interface::StorageMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
using Operations::WriteManageBoxName;
using Operations::WriteSetAsymmetricalActiveActiveSubmode;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;
using SettingWriteTest::capabilityText;
using SettingWriteTest::operationWith;

constexpr IMHandle BOX = 0x71;
constexpr std::uint8_t SENSE_PARAMETERS = 0x64;
constexpr std::uint8_t SET_PARAMETERS = 0x63;
constexpr std::uint8_t SENSE_REDUNDANT = 0x82;
constexpr std::uint8_t SET_REDUNDANT = 0x81;
constexpr std::size_t NAME_FIELD = offsetof(CONTROLLER_PARAMETERS, sHardwareName);
constexpr std::size_t SLOT_FLAGS = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags);
constexpr std::size_t MORE_SLOT_FLAGS = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wMoreSlotControlFlags);
constexpr std::size_t TOTAL_LENGTH = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, dwTotalStructureLength);

// A record of the given size whose every byte differs from its neighbours', so a byte that
// moves or changes shows.
Bytes patterned(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// A storage system below a root; with configure(), one controller in good status, a
// logical drive and an OK drive, so that the shared filters pass.
struct StorageSystemTree {
    StorageSystemTree()
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX;
        storageSystem = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                                      path, 32, 128, "CHASSIS7", "MALVORTH 2000   ", "")));
    }

    void configure()
    {
        ReadsTest::publish(*storageSystem, Box::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        auto controller = SchemaTest::Attach(*storageSystem, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                                 BOX, 0, 32, 128, "controller")));
        ReadsTest::publish(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        auto drive = SchemaTest::Attach(*storageSystem, SchemaTest::Make<SchemaTest::PlainLeaf>("drive"));
        ReadsTest::publish(*drive, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                           Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        ReadsTest::publish(*drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_STATUS,
                           Interface::StorageMod::PhysicalDrive::ATTR_VALUE_STATUS_OK);
    }

    template <class Operation>
    std::string availability()
    {
        Operation operation;
        const Core::FilterReturn answer = operation.GetFilter()->Apply(storageSystem);
        return answer.m_available ? "available"
                                  : std::string(answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str());
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> storageSystem;
};

std::string statusOf(const Core::OperationReturn& result)
{
    return result.GetValueFor(Status::ATTR_NAME_STATUS).c_str();
}

// ---- The box name.

struct NameCase {
    const char* what;
    bool given;
    std::string name;
    std::string stored; // the 32 bytes of the field, up to the zero padding
};

TEST(WriteManageBoxName, StoresAtMostTwentyCharactersAndKeepsTheRestOfTheRecord)
{
    const NameCase cases[] = {
        {"a short name", true, "Rack1", "Rack1"},
        {"twenty characters", true, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"a longer name keeps its first twenty", true, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {"an empty name clears the field", true, "", ""},
        {"no name at all clears it too", false, "", ""},
    };
    for (const NameCase& item : cases) {
        ControllerStub stub;
        StorageSystemTree tree;
        const Bytes record = patterned(512);
        stub.answer(BOX, SENSE_PARAMETERS, record);
        SettingWriteTest::Arguments arguments;
        if (item.given)
            arguments.push_back({Box::ATTR_NAME_BOX_NAME, item.name});
        const Core::OperationReturn result = tree.storageSystem->PerformOperation(operationWith<WriteManageBoxName>(arguments));
        EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_SUCCESS) << item.what;
        ASSERT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_PARAMETERS, SET_PARAMETERS})) << item.what;
        const Bytes written = stub.sentWith(SET_PARAMETERS).at(0).data;
        ASSERT_EQ(written.size(), record.size()) << item.what;
        Bytes expected = record;
        std::fill_n(expected.begin() + NAME_FIELD, 32, std::uint8_t{0});
        std::memcpy(expected.data() + NAME_FIELD, item.stored.data(), item.stored.size());
        EXPECT_EQ(written, expected) << item.what;
    }
}

TEST(WriteManageBoxName, AFailedReadWritesNothing)
{
    ControllerStub stub;
    StorageSystemTree tree;
    stub.fail(BOX, SENSE_PARAMETERS);
    const Core::OperationReturn result =
        tree.storageSystem->PerformOperation(operationWith<WriteManageBoxName>({{Box::ATTR_NAME_BOX_NAME, "Rack1"}}));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(result.HasAttribute(Status::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_PARAMETERS}));
}

TEST(WriteManageBoxName, AFailedWriteIsTheOutcome)
{
    ControllerStub stub;
    StorageSystemTree tree;
    stub.fail(BOX, SET_PARAMETERS);
    const Core::OperationReturn result =
        tree.storageSystem->PerformOperation(operationWith<WriteManageBoxName>({{Box::ATTR_NAME_BOX_NAME, "Rack1"}}));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_PARAMETERS, SET_PARAMETERS}));
}

struct NameCapabilityCase {
    const char* what;
    const char* boxName;
    const char* serialNumber;
    std::string choices;
};

TEST(WriteManageBoxName, OffersTheCurrentNameAndTheSerialNumberAsDefault)
{
    const NameCapabilityCase cases[] = {
        {"a name of its own", "Rack1", "CHASSIS7", "ATTR_NAME_BOX_NAME: Rack1(current) CHASSIS7(default)\n"},
        {"the name is the serial number", "CHASSIS7", "CHASSIS7", "ATTR_NAME_BOX_NAME: CHASSIS7(current)(default)\n"},
        {"no serial number", "Rack1", nullptr, "ATTR_NAME_BOX_NAME: Rack1(current)(default)\n"},
        {"no name yet", nullptr, "CHASSIS7", "ATTR_NAME_BOX_NAME: (current) CHASSIS7(default)\n"},
    };
    for (const NameCapabilityCase& item : cases) {
        StorageSystemTree tree;
        if (item.boxName != nullptr)
            ReadsTest::publish(*tree.storageSystem, Box::ATTR_NAME_BOX_NAME, item.boxName);
        if (item.serialNumber != nullptr)
            ReadsTest::publish(*tree.storageSystem, Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, item.serialNumber);
        else
            Operations::Publish::unpublish(*tree.storageSystem, {Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER});
        WriteManageBoxName operation;
        const auto root = operation.GetCapability(tree.storageSystem);
        EXPECT_EQ(capabilityText(root), item.choices) << item.what;
        const auto nameClass = *root->BeginCapability();
        EXPECT_EQ(std::string(nameClass->GetValueFor(Interface::MAVEMod::Capability::ATTR_NAME_MAXIMUM_VALUE).c_str()), "20");
        EXPECT_EQ(std::string(nameClass->GetValueFor(Interface::MAVEMod::Capability::ATTR_NAME_MINIMUM_VALUE).c_str()), "0");
    }
}

TEST(WriteManageBoxName, NeedsAConfiguredStorageSystemInGoodStatus)
{
    StorageSystemTree tree;
    EXPECT_EQ(tree.availability<WriteManageBoxName>(), StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    tree.configure();
    EXPECT_EQ(tree.availability<WriteManageBoxName>(), "available");
    ReadsTest::publish(*tree.storageSystem, Box::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0");
    EXPECT_EQ(tree.availability<WriteManageBoxName>(), StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
}

// ---- The active-active submode.

struct SubmodeCase {
    const char* what;
    const char* submode;
    std::uint16_t moreFlagsRead;
    std::uint8_t slotFlagsRead;
    std::uint16_t moreFlagsWritten;
    std::uint8_t slotFlagsWritten;
};

TEST(WriteSetAsymmetricalActiveActiveSubmode, ChangesOnlyTheSubmodeBitAndPutsTheFlagsInForce)
{
    const SubmodeCase cases[] = {
        {"explicit", Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT, 0x0002, 0x01, 0x0003, 0x81},
        {"implicit", Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT, 0x0003, 0x81, 0x0002, 0x81},
        {"explicit again", Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT, 0xFFFF, 0x00, 0xFFFF, 0x80},
    };
    for (const SubmodeCase& item : cases) {
        ControllerStub stub;
        StorageSystemTree tree;
        Bytes record = patterned(512);
        std::memset(record.data() + TOTAL_LENGTH, 0, 4);
        record[SLOT_FLAGS] = item.slotFlagsRead;
        std::memcpy(record.data() + MORE_SLOT_FLAGS, &item.moreFlagsRead, 2);
        stub.answer(BOX, SENSE_REDUNDANT, record);
        const Core::OperationReturn result = tree.storageSystem->PerformOperation(
            operationWith<WriteSetAsymmetricalActiveActiveSubmode>({{Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, item.submode}}));
        EXPECT_TRUE(result.IsSuccess()) << item.what;
        const std::vector<ReadsTest::TolkSent> sets = stub.sentWith(SET_REDUNDANT);
        ASSERT_EQ(sets.size(), 1U) << item.what;
        Bytes expected = record;
        expected[SLOT_FLAGS] = item.slotFlagsWritten;
        std::memcpy(expected.data() + MORE_SLOT_FLAGS, &item.moreFlagsWritten, 2);
        EXPECT_EQ(sets[0].data, expected) << item.what;
    }
}

// An absent or unknown value sends nothing at all.
TEST(WriteSetAsymmetricalActiveActiveSubmode, RefusesAMissingOrUnknownValue)
{
    struct Case {
        const char* what;
        SettingWriteTest::Arguments arguments;
        const char* status;
    };
    const Case cases[] = {
        {"no value", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"an empty value", {{Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, ""}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"another text", {{Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, "manual"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& item : cases) {
        ControllerStub stub;
        StorageSystemTree tree;
        const Core::OperationReturn result =
            tree.storageSystem->PerformOperation(operationWith<WriteSetAsymmetricalActiveActiveSubmode>(item.arguments));
        EXPECT_EQ(statusOf(result), item.status) << item.what;
        EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()),
                  Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE)
            << item.what;
        EXPECT_TRUE(stub.tolk.empty()) << item.what;
    }
}

// A controller that reports a longer record: the first read learns its length, the write
// carries the whole of it, and the next read asks for that length at once.
TEST(WriteSetAsymmetricalActiveActiveSubmode, ALongerRecordGoesBackWhole)
{
    ControllerStub stub;
    StorageSystemTree tree;
    Bytes record = patterned(600);
    const std::uint32_t length = 600;
    std::memcpy(record.data() + TOTAL_LENGTH, &length, 4);
    stub.answer(BOX, SENSE_REDUNDANT, record);
    const auto perform = [&] {
        return tree.storageSystem->PerformOperation(operationWith<WriteSetAsymmetricalActiveActiveSubmode>(
            {{Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT}}));
    };
    EXPECT_TRUE(perform().IsSuccess());
    const std::vector<ReadsTest::TolkSent> reads = stub.sentWith(SENSE_REDUNDANT);
    ASSERT_EQ(reads.size(), 2U);
    EXPECT_EQ(reads[0].length, 512U);
    EXPECT_EQ(reads[1].length, 600U);
    EXPECT_EQ(stub.sentWith(SET_REDUNDANT).at(0).length, 600U);
    stub.tolk.clear();
    EXPECT_TRUE(perform().IsSuccess());
    EXPECT_EQ(stub.sentWith(SENSE_REDUNDANT).size(), 1U);
    EXPECT_EQ(stub.sentWith(SENSE_REDUNDANT).at(0).length, 600U);
}

// A length past what a transfer may hold is not believed: the record stays at 512 bytes.
TEST(WriteSetAsymmetricalActiveActiveSubmode, AnImplausibleLengthIsNotBelieved)
{
    for (const std::uint32_t length : {0U, 200U, 0x7FFFFFFFU}) {
        ControllerStub stub;
        StorageSystemTree tree;
        Bytes record = patterned(512);
        std::memcpy(record.data() + TOTAL_LENGTH, &length, 4);
        stub.answer(BOX, SENSE_REDUNDANT, record);
        EXPECT_TRUE(tree.storageSystem
                        ->PerformOperation(operationWith<WriteSetAsymmetricalActiveActiveSubmode>(
                            {{Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT}}))
                        .IsSuccess())
            << length;
        EXPECT_EQ(stub.sentWith(SENSE_REDUNDANT).size(), 1U) << length;
        EXPECT_EQ(stub.sentWith(SET_REDUNDANT).at(0).length, 512U) << length;
    }
}

TEST(WriteSetAsymmetricalActiveActiveSubmode, AFailedReadWritesNothing)
{
    ControllerStub stub;
    StorageSystemTree tree;
    stub.fail(BOX, SENSE_REDUNDANT);
    const Core::OperationReturn result = tree.storageSystem->PerformOperation(operationWith<WriteSetAsymmetricalActiveActiveSubmode>(
        {{Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT}}));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(stub.sentWith(SET_REDUNDANT).empty());
}

TEST(WriteSetAsymmetricalActiveActiveSubmode, IsOfferedWhereTheStorageSystemReportsASubmode)
{
    StorageSystemTree tree;
    EXPECT_EQ(tree.availability<WriteSetAsymmetricalActiveActiveSubmode>(),
              StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    tree.configure();
    EXPECT_EQ(tree.availability<WriteSetAsymmetricalActiveActiveSubmode>(),
              Reason::ATTR_VALUE_UNAVAILABLE_REASON_REDUNDANCY_MODE_NOT_ASYMMETRICAL_ACTIVE_ACTIVE);
    ReadsTest::publish(*tree.storageSystem, Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
                       Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT);
    EXPECT_EQ(tree.availability<WriteSetAsymmetricalActiveActiveSubmode>(), "available");
}

TEST(WriteSetAsymmetricalActiveActiveSubmode, MarksTheCurrentSubmode)
{
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, "ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE: ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT "
                  "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT(default)\n"},
        {Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT,
         "ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE: ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT(current) "
         "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT(default)\n"},
        {Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT,
         "ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE: ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT "
         "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT(current)(default)\n"},
    };
    for (const auto& [submode, choices] : cases) {
        StorageSystemTree tree;
        if (submode != nullptr)
            ReadsTest::publish(*tree.storageSystem, Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, submode);
        WriteSetAsymmetricalActiveActiveSubmode operation;
        EXPECT_EQ(capabilityText(operation.GetCapability(tree.storageSystem)), choices);
    }
}

} // namespace
