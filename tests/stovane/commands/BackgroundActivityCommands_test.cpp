#include "commands/BackgroundActivityCommands.h"
#include "payload_layouts/LogicalDriveLayouts.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <cstring>

// What the pause, resume and change-configuration commands put into the controller request.
namespace {

using TestSupport::ScriptedReply;
using TestSupport::ScriptedTOLKDevice;

struct NoDataCase {
    const char* name;
    bool pause;
    std::uint8_t opcode;
    std::uint32_t addressWord;
};

void PrintTo(const NoDataCase& c, std::ostream* out) { *out << c.name; }

class BackgroundActivity : public ::testing::TestWithParam<NoDataCase> {};

TEST_P(BackgroundActivity, CarriesItsOpcodeAndAddressWordWithoutData)
{
    const NoDataCase& c = GetParam();
    ScriptedTOLKDevice device;
    device.addressByte = 3;
    PauseBackgroundActivity pause;
    ResumeBackgroundActivity resume;
    const bool sent = c.pause ? pause.execute(&device) : resume.execute(&device);
    ASSERT_TRUE(sent);
    ASSERT_EQ(device.sent.size(), 1u);
    const TolkRequest& request = device.sent[0].request;
    EXPECT_EQ(request.opcode, c.opcode);
    EXPECT_EQ(request.addressWord, c.addressWord);
    EXPECT_EQ(request.direction, TolkRequest::DIRECTION_NONE);
    EXPECT_EQ(request.dataLength, 0u);
    EXPECT_EQ(request.dataBuffer, nullptr);
    EXPECT_EQ(request.unitByte, 0) << "the controller's address byte is not put into the unit";
}

const NoDataCase NO_DATA_CASES[] = {
    {"Pause", true, 0x98, 1},
    {"Resume", false, 0x99, 0},
};

INSTANTIATE_TEST_SUITE_P(Commands, BackgroundActivity, ::testing::ValuesIn(NO_DATA_CASES),
                         [](const ::testing::TestParamInfo<NoDataCase>& info) { return std::string(info.param.name); });

TEST(BackgroundActivity, AFailedPauseIsToldByTheSendAlone)
{
    ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::transportFailure(7));
    PauseBackgroundActivity pause;
    EXPECT_FALSE(pause.execute(&device));
}

TEST(ChangeLogicalDriveConfigurationCommand, SendsTheWholeRecordToTheNamedLogicalDrive)
{
    ScriptedTOLKDevice device;
    ChangeLogicalDriveConfiguration change(sizeof(LOGICAL_DRIVE_CONFIG));
    LOGICAL_DRIVE_CONFIG record{};
    record.dwDataOffset = 0x01020304;
    record.wFaultToleranceMode = 3;
    std::memcpy(change.data(), &record, sizeof record);
    change.setLogicalDriveNumber(0x0107);
    ASSERT_TRUE(change.execute(&device));
    ASSERT_EQ(device.sent.size(), 1u);
    const ScriptedTOLKDevice::Sent& sent = device.sent[0];
    EXPECT_EQ(sent.request.opcode, 0x54);
    EXPECT_EQ(sent.request.addressWord, 0u);
    EXPECT_EQ(sent.request.unitByte, 0x07);
    EXPECT_EQ(sent.request.indexByte, 0x01);
    EXPECT_EQ(sent.request.direction, TolkRequest::DIRECTION_TO_CONTROLLER);
    ASSERT_EQ(sent.data.size(), sizeof record);
    LOGICAL_DRIVE_CONFIG received{};
    std::memcpy(&received, sent.data.data(), sizeof received);
    EXPECT_EQ(received.dwDataOffset, 0x01020304u) << "the controller takes the record in its own (little-endian) order";
    EXPECT_EQ(received.wFaultToleranceMode, 3);
}

}  // namespace
