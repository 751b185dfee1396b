#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/MonitoringLayouts.h"
#include "interface/MAVEModNames.h"
#include "interface/MaintenanceWriteNames.h"
#include "operations/config_maintenance/WriteModifyRIS.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// Changing a physical drive's monitor-and-performance data: the statistics commands each
// choice sends, in order, with their parameter bytes and data, and what a failure leaves.
namespace {

namespace Names = Interface::ConfigMod::PhysicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::TolkSent;

constexpr std::uint8_t SENSE_OR_RESET = 0xA0;
constexpr std::uint8_t SET_STATISTICS = 0xF3;

// One command as the tables below name it: opcode and the two parameter bytes.
struct Sent {
    std::uint8_t opcode;
    std::uint8_t p1;
    std::uint8_t p2;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    return out << std::hex << "{" << unsigned(sent.opcode) << " " << unsigned(sent.p1) << " " << unsigned(sent.p2) << "}";
}

// A SAS controller with physical drive 5; the drive's statistics read back with a serial
// number and a predictive-failure count of 7.
class ModifyRIS : public ::testing::Test {
protected:
    void SetUp() override
    {
        drive = tree.addPhysicalDrive(5, 0x4300);
        SENSE_MNP_STATISTICS statistics{};
        std::memcpy(statistics.bSerialNumber, "SERIAL-5", 8);
        statistics.dwPredictiveFailureErrors = 7;
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_OR_RESET, ReadsTest::bytesOf(statistics));
    }

    Core::OperationReturn modify(const char* option)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteModifyRIS);
        if (option != nullptr) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_MODIFY_RIS_OPTIONS, option)));
        }
        return drive->PerformOperation(operation);
    }

    std::vector<Sent> sent() const
    {
        std::vector<Sent> commands;
        for (const TolkSent& command : stub.tolk) {
            commands.push_back({command.opcode, static_cast<std::uint8_t>(command.address >> 16), static_cast<std::uint8_t>(command.address >> 8)});
        }
        return commands;
    }

    static std::uint32_t predictiveFailures(const TolkSent& write)
    {
        std::uint32_t count = 0;
        std::memcpy(&count, write.data.data() + offsetof(SENSE_MNP_STATISTICS, dwPredictiveFailureErrors), sizeof count);
        return count;
    }

    ControllerStub stub;
    ReadsTest::DriveTree tree{true};
    Common::shared_ptr<Schema::PhysicalDrive> drive;
};

const std::vector<Sent> BOTH_SETS = {
    {SENSE_OR_RESET, 0, 2}, {SENSE_OR_RESET, 0, 2}, {SET_STATISTICS, 0, 8}, {SENSE_OR_RESET, 0, 8},
    {SENSE_OR_RESET, 1, 2}, {SENSE_OR_RESET, 1, 2}, {SET_STATISTICS, 1, 8}, {SENSE_OR_RESET, 1, 8},
};

TEST_F(ModifyRIS, EachChoiceSendsItsCommandsInOrder)
{
    const struct {
        const char* option;
        std::vector<Sent> commands;
    } cases[] = {
        {Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL, BOTH_SETS},
        {Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL, BOTH_SETS},
        {Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS, {{SENSE_OR_RESET, 0, 0x84}}},
        {Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA, {{SENSE_OR_RESET, 0, 0x10}}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.option);
        stub.tolk.clear();
        EXPECT_TRUE(modify(item.option).IsSuccess());
        EXPECT_EQ(sent(), item.commands);
    }
}

TEST_F(ModifyRIS, TheCountIsWrittenIntoBothSetsAndTheRestOfTheStatisticsKept)
{
    ASSERT_TRUE(modify(Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL).IsSuccess());
    const std::vector<TolkSent> writes = stub.sentWith(SET_STATISTICS);
    ASSERT_EQ(writes.size(), 2U);
    for (const TolkSent& write : writes) {
        EXPECT_EQ(predictiveFailures(write), 1U);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(write.data.data()), 8), "SERIAL-5");
    }
    stub.tolk.clear();
    ASSERT_TRUE(modify(Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL).IsSuccess());
    EXPECT_EQ(predictiveFailures(stub.sentWith(SET_STATISTICS).at(1)), 0U);
}

TEST_F(ModifyRIS, TheResetsCarryTheGuardTextOrZeros)
{
    ASSERT_TRUE(modify(Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS).IsSuccess());
    ASSERT_EQ(stub.tolk.size(), 1U);
    const Bytes& guard = stub.tolk[0].data;
    ASSERT_EQ(guard.size(), 512U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(guard.data())), Operations::WriteModifyRIS::RESET_GUARD_TEXT);
    EXPECT_EQ(std::strlen(Operations::WriteModifyRIS::RESET_GUARD_TEXT), 80U);
    EXPECT_TRUE(std::all_of(guard.begin() + 80, guard.end(), [](std::uint8_t b) { return b == 0; }));

    stub.tolk.clear();
    ASSERT_TRUE(modify(Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA).IsSuccess());
    EXPECT_EQ(stub.tolk.at(0).data, Bytes(512, 0));
}

TEST_F(ModifyRIS, AMissingArgumentSendsNothingUntilTheCapabilityFillsInTheDefault)
{
    const Core::OperationReturn missing = modify(nullptr);
    EXPECT_EQ(missing.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_FALSE(missing.HasAttribute(Result::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(stub.tolk.empty());

    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteModifyRIS);
    operation->CheckCapability(drive);
    EXPECT_TRUE(drive->PerformOperation(operation).IsSuccess());
    EXPECT_EQ(sent(), BOTH_SETS) << "the default clears the count";
    EXPECT_EQ(predictiveFailures(stub.sentWith(SET_STATISTICS).at(0)), 0U);
}

TEST_F(ModifyRIS, AnUnknownChoiceIsAnInvalidArgument)
{
    const Core::OperationReturn result = modify("ATTR_VALUE_MODIFY_RIS_OPTIONS_SOMETHING_ELSE");
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_ARGUMENT_NAME), Names::ATTR_NAME_MODIFY_RIS_OPTIONS);
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(ModifyRIS, AFailureEndsThePassAndSkipsTheSecondSet)
{
    const std::uint32_t driveByte = 5U << 24;
    const struct {
        const char* what;
        std::uint32_t failingAddress;
        std::uint8_t failingOpcode;
        std::vector<Sent> commands;
    } cases[] = {
        {"a failed read of the since-factory set", driveByte | 0 << 16 | 2 << 8, SENSE_OR_RESET,
         {{SENSE_OR_RESET, 0, 2}, {SENSE_OR_RESET, 0, 2}}},
        {"a failed write of the since-factory set", driveByte | 0 << 16 | 8 << 8, SET_STATISTICS,
         {{SENSE_OR_RESET, 0, 2}, {SENSE_OR_RESET, 0, 2}, {SET_STATISTICS, 0, 8}, {SENSE_OR_RESET, 0, 8}}},
        {"a failed write of the since-reset set", driveByte | 1 << 16 | 8 << 8, SET_STATISTICS, BOTH_SETS},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        ControllerStub failing;
        SENSE_MNP_STATISTICS statistics{};
        failing.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_OR_RESET, ReadsTest::bytesOf(statistics));
        failing.answer(ReadsTest::CONTROLLER_HANDLE, item.failingOpcode, ReadsTest::StubReply::checkCondition(5, 0x20),
                       ControllerStub::ANY, item.failingAddress);
        const Core::OperationReturn result = modify(Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
        EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_SCSI_SENSE_KEY)) << "the command's status is not published";
        std::vector<Sent> commands;
        for (const TolkSent& command : failing.tolk) {
            commands.push_back({command.opcode, static_cast<std::uint8_t>(command.address >> 16), static_cast<std::uint8_t>(command.address >> 8)});
        }
        EXPECT_EQ(commands, item.commands);
    }
}

TEST(ModifyRISAddressing, TheDriveNumberFollowsTheControllersFeatures)
{
    const struct {
        bool sas;
        std::uint16_t deviceNumber;
        std::uint8_t topByte;
        std::uint8_t unitByte;
    } cases[] = {
        {false, 5, 0x85, 0},
        {true, 5, 0x05, 0},
        {true, 300, 0x2C, 1},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.deviceNumber);
        ControllerStub stub;
        ReadsTest::DriveTree tree{item.sas, 32, 512};
        const auto drive = tree.addPhysicalDrive(item.deviceNumber, 0x4300);
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteModifyRIS);
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(Names::ATTR_NAME_MODIFY_RIS_OPTIONS, Names::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA)));
        ASSERT_TRUE(drive->PerformOperation(operation).IsSuccess());
        ASSERT_EQ(stub.tolk.size(), 1U);
        EXPECT_EQ(stub.tolk[0].address >> 24, item.topByte);
        EXPECT_EQ((stub.tolk[0].unit >> 8) & 0xFF, item.unitByte);
    }
}

TEST(ModifyRISFilter, NeverRefusesADrive)
{
    ReadsTest::DriveTree tree{false};
    const auto drive = tree.addPhysicalDrive(1, 0x4300);
    Operations::WriteModifyRIS operation;
    EXPECT_TRUE(operation.GetFilter()->Apply(drive).m_available);
}

} // namespace
