#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "interface/MaintenanceWriteNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/ZELRModeWrites.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "schema/TapeDrive.h"
#include "tests/stovane/operations/ControllerStub.h"

// Switching a tape drive's disaster-recovery mode off and on: when each switch is offered, the
// one MODE SELECT (6) it sends, and how switching one drive on first switches the others off.
namespace {

namespace Tape = Interface::StorageMod::TapeDrive;
namespace Names = Interface::ConfigMod::TapeDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;

constexpr IMHandle CONTROLLER_HANDLE = 0x4100;
const Bytes MODE_SELECT_CDB = {0x15, 0, 0, 0, 8, 0};
const Bytes MODE_OFF = {0, 0, 0, 0, 0x3E, 0x02, 0x00, 0};
const Bytes MODE_ON = {0, 0, 0, 0, 0x3E, 0x02, 0x01, 0};

// A root with one controller and its tape drives, each at its own handle, with the mode each
// reports (nullptr: no mode attribute); the drives offer the two switches as their filters
// allow.
class ZELRModeWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry().clear();
        registry().push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteDisableZELRMode));
        registry().push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteEnableZELRMode));
        controller = Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(CONTROLLER_HANDLE, 0, 32, 128, "slot 1"));
        root->PublishDevice(controller);
    }
    void TearDown() override { registry().clear(); }

    static DeviceOperationList& registry() { return DeviceOperationRegistry<Schema::TapeDrive>::sm_operations; }

    Common::shared_ptr<Schema::TapeDrive> addTape(IMHandle handle, const char* mode)
    {
        Common::shared_ptr<Schema::TapeDrive> tape(new Schema::TapeDrive(handle, static_cast<std::uint16_t>(handle & 0xFF)));
        if (mode != nullptr) {
            tape->PublishAttribute(Core::Attribute(Tape::ATTR_NAME_ZELR_MODE, mode));
        }
        controller->PublishDevice(tape);
        Core::Device::ReenumeratePredicate every;
        Core::OperationReturnList results;
        tape->pLoadOperationsTree(tape, every, results);
        return tape;
    }

    static Core::OperationReturn perform(Core::Device& device, const char* name)
    {
        return device.PerformOperation(device.GetOperation(name));
    }

    // The handles the MODE SELECT commands went to, and their parameter lists.
    std::vector<IMHandle> selectsSent() const
    {
        std::vector<IMHandle> handles;
        for (const ReadsTest::ScsiSent& sent : stub.scsiSent) {
            EXPECT_EQ(sent.cdb, MODE_SELECT_CDB);
            handles.push_back(sent.handle);
        }
        return handles;
    }

    ControllerStub stub;
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Common::shared_ptr<Schema::ArrayController> controller;
};

TEST_F(ZELRModeWrites, EachSwitchIsOfferedOnlyFromTheOtherState)
{
    const struct {
        const char* mode;
        std::optional<const char*> disableReason;
        std::optional<const char*> enableReason;
    } cases[] = {
        {nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_NOT_SUPPORTED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_NOT_SUPPORTED},
        {Tape::ATTR_VALUE_ZELR_MODE_NOT_SUPPORTED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_IS_DISABLED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_NOT_SUPPORTED},
        {Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_DISABLED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_IS_DISABLED, std::nullopt},
        {Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED, std::nullopt, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ZELR_IS_ENABLED},
    };
    const auto check = [](const Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& tape,
                          const std::optional<const char*>& reason) {
        const Core::FilterReturn answer = operation.GetFilter()->Apply(tape);
        EXPECT_EQ(answer.m_available, !reason.has_value());
        if (reason) {
            EXPECT_EQ(answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON), *reason);
        }
    };
    IMHandle handle = 0x5001;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.mode != nullptr ? item.mode : "no mode attribute");
        const Common::shared_ptr<Core::Device> tape = addTape(handle++, item.mode);
        check(Operations::WriteDisableZELRMode(), tape, item.disableReason);
        check(Operations::WriteEnableZELRMode(), tape, item.enableReason);
    }
    EXPECT_TRUE(stub.scsiSent.empty()) << "the filters send nothing";
}

TEST_F(ZELRModeWrites, DisablingSendsOneModeSelectWithTheModeOff)
{
    const auto tape = addTape(0x5001, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    const Core::OperationReturn result = perform(*tape, Names::OPERATION_WRITE_DISABLE_ZELR_MODE);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(selectsSent(), std::vector<IMHandle>{0x5001});
    ASSERT_EQ(stub.scsiSent.size(), 1U);
    EXPECT_EQ(stub.scsiSent[0].data, MODE_OFF);
    EXPECT_EQ(tape->GetValueFor(Tape::ATTR_NAME_ZELR_MODE), Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED)
        << "the mode shows changed only after the next discovery";
}

TEST_F(ZELRModeWrites, ARefusedPageIsTheResultWithItsSenseData)
{
    const auto tape = addTape(0x5001, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    stub.scsi = [](IMHandle, const Bytes&) { return std::optional<StubReply>(StubReply::checkCondition(5, 0x26)); };
    const Core::OperationReturn result = perform(*tape, Names::OPERATION_WRITE_DISABLE_ZELR_MODE);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_STATUS), "2");
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_ASC), "38");
    EXPECT_EQ(stub.scsiSent.size(), 1U) << "nothing is retried";
}

TEST_F(ZELRModeWrites, EnablingSwitchesTheOtherDrivesOffInTreeOrderFirst)
{
    addTape(0x5001, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    addTape(0x5002, Tape::ATTR_VALUE_ZELR_MODE_NOT_SUPPORTED);
    addTape(0x5003, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    const auto target = addTape(0x5004, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_DISABLED);
    const Core::OperationReturn result = perform(*target, Names::OPERATION_WRITE_ENABLE_ZELR_MODE);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(selectsSent(), (std::vector<IMHandle>{0x5001, 0x5003, 0x5004}));
    ASSERT_EQ(stub.scsiSent.size(), 3U);
    EXPECT_EQ(stub.scsiSent[0].data, MODE_OFF);
    EXPECT_EQ(stub.scsiSent[1].data, MODE_OFF);
    EXPECT_EQ(stub.scsiSent[2].data, MODE_ON);
}

TEST_F(ZELRModeWrites, AFailedDisableOfAnotherDriveEndsTheRunWithItsResult)
{
    addTape(0x5001, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    addTape(0x5002, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    const auto target = addTape(0x5003, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_DISABLED);
    stub.scsi = [](IMHandle handle, const Bytes&) {
        return handle == 0x5001 ? std::optional<StubReply>(StubReply::checkCondition(5, 0x26)) : std::nullopt;
    };
    const Core::OperationReturn result = perform(*target, Names::OPERATION_WRITE_ENABLE_ZELR_MODE);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(selectsSent(), std::vector<IMHandle>{0x5001}) << "neither the second drive nor the target is touched";
}

TEST_F(ZELRModeWrites, PerformedOnADriveWhoseModeIsOnItIsSwitchedOffThenOnAgain)
{
    const auto tape = addTape(0x5001, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED);
    const Core::OperationReturn result =
        tape->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteEnableZELRMode));
    EXPECT_TRUE(result.IsSuccess());
    ASSERT_EQ(stub.scsiSent.size(), 2U);
    EXPECT_EQ(stub.scsiSent[0].data, MODE_OFF);
    EXPECT_EQ(stub.scsiSent[1].data, MODE_ON);
}

TEST_F(ZELRModeWrites, OnAnythingButATapeDriveTheSwitchesAreNotReachable)
{
    for (const auto& operation : {Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteDisableZELRMode),
                                  Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteEnableZELRMode)}) {
        const Core::OperationReturn result = controller->PerformOperation(operation);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }
    EXPECT_TRUE(stub.scsiSent.empty());
}

} // namespace
