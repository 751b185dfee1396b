#include "transport/ConcreteTOLKDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "stovane/transport/RecordingRouter.h"

#include <gtest/gtest.h>

#include <array>

using TestSupport::RecordField;
using TestSupport::RecordingRouter;

namespace {

constexpr IMHandle HANDLE = 0x51;

class ConcreteTOLKDeviceTest : public ::testing::Test {
protected:
    RecordingRouter router;
    ConcreteTOLKDevice device{HANDLE, 0, 32, 128};
    std::array<std::uint8_t, 512> data{};
    std::array<std::uint8_t, 32> sense{};
};

TEST_F(ConcreteTOLKDeviceTest, PacksEveryFieldOfTheControllerRecord)
{
    TolkRequest request;
    request.direction = TolkRequest::DIRECTION_FROM_CONTROLLER;
    request.opcode = 0x26;
    request.addressWord = 0x11223344;
    request.setUnitField(0x0105);
    request.dataBuffer = data.data();
    request.dataLength = 512;
    request.timeout = 30;
    request.senseBuffer = sense.data();
    request.senseLength = 32;
    request.blockCount = 7;

    EXPECT_TRUE(device.sendRequest(request));

    const auto& call = router.control();
    EXPECT_EQ(call.handle, HANDLE);
    EXPECT_EQ(call.code, 0x8001U);
    EXPECT_EQ(call.size, ReveVad::nativeOffset(40, 2));
    EXPECT_EQ(call.output, nullptr);
    EXPECT_EQ(call.outputSize, 0U);
    TestSupport::expectRecordFields(call.bytes, {
        {"opcode", 0, 0, 1, 0x26},
        {"address", 4, 0, 4, 0x11223344},
        {"drive field", 8, 0, 2, 0x0105},
        {"data buffer", 12, 0, 0, TestSupport::pointerValue(data.data())},
        {"data length", 16, 1, 4, 512},
        {"time-out", 20, 1, 4, 30},
        {"sense buffer", 24, 1, 0, TestSupport::pointerValue(sense.data())},
        {"sense length", 28, 2, 4, 32},
        {"transfer length", 36, 2, 4, 7},
    });
}

TEST_F(ConcreteTOLKDeviceTest, MapsTheRequestDirection)
{
    const struct {
        std::uint32_t request;
        std::uint32_t sent;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {7, 3}};
    for (const auto& c : cases) {
        router.calls.clear();
        TolkRequest request;
        request.direction = c.request;
        device.sendRequest(request);
        EXPECT_EQ(router.control().direction, c.sent) << "request direction " << c.request;
    }
}

struct TolkReplyCase {
    std::uint8_t scsiStatus;
    std::uint16_t commandStatus;
    std::uint32_t senseLength;
    bool result;
};

TEST_F(ConcreteTOLKDeviceTest, CopiesTheReplyStatusAndAnswersGoodOnlyForScsiStatusZero)
{
    const TolkReplyCase cases[] = {{0, 0, 0, true}, {0, 3, 0, true}, {2, 0x1234, 18, false}, {8, 0, 0, false}};
    for (const TolkReplyCase& c : cases) {
        router.controlReply = [&c](void* record) {
            auto* tolk = static_cast<ReveVad::REVEVAD_TOLK_REQUEST*>(record);
            tolk->scsiStatus = c.scsiStatus;
            tolk->commandStatus = c.commandStatus;
            tolk->senseLength = c.senseLength;
        };
        TolkRequest request;
        request.senseLength = 32;
        EXPECT_EQ(device.sendRequest(request), c.result) << "SCSI status " << int{c.scsiStatus};
        EXPECT_EQ(request.scsiStatus, c.scsiStatus);
        EXPECT_EQ(request.commandStatus, c.commandStatus);
        EXPECT_EQ(request.senseLength, c.senseLength);
        EXPECT_EQ(request.lowLevelStatus, 0U);
    }
}

TEST_F(ConcreteTOLKDeviceTest, RouterFailureLandsInTheLowLevelStatusAndCopiesNothing)
{
    router.controlResult = 0x80000006;
    router.controlReply = [](void* record) {
        auto* tolk = static_cast<ReveVad::REVEVAD_TOLK_REQUEST*>(record);
        tolk->scsiStatus = 0;
        tolk->commandStatus = 9;
        tolk->senseLength = 0;
    };
    TolkRequest request;
    request.scsiStatus = 0x55;
    request.commandStatus = 0x66;
    request.senseLength = 32;

    EXPECT_FALSE(device.sendRequest(request));
    EXPECT_EQ(request.lowLevelStatus, 0x80000006U);
    EXPECT_EQ(request.scsiStatus, 0x55);
    EXPECT_EQ(request.commandStatus, 0x66);
    EXPECT_EQ(request.senseLength, 32U);
}

TEST_F(ConcreteTOLKDeviceTest, SendsToTheHandleSetLast)
{
    device.setHandle(0x99);
    TolkRequest request;
    device.sendRequest(request);
    EXPECT_EQ(device.getHandle(), 0x99U);
    EXPECT_EQ(router.control().handle, 0x99U);
}

TEST(ConcreteTOLKDevice, AnswersTheAddressValuesItWasBuiltWith)
{
    ConcreteTOLKDevice device(7, 1, 64, 256);
    EXPECT_EQ(device.getControllerLocation(), 1);
    EXPECT_EQ(device.getMaxLogicalDrives(), 64);
    EXPECT_EQ(device.getMaxPhysicalDrives(), 256);
    EXPECT_EQ(device.getHandle(), 7U);
}

TEST(ConcreteTOLKDevice, RemembersOneTransferSizePerOpcode)
{
    ConcreteTOLKDevice device(7, 0, 32, 128);
    const std::uint8_t identify = 0x11;
    const std::uint8_t status = 0x12;
    EXPECT_EQ(device.getTransferSize(identify), 0U);

    device.setTransferSize(identify, 1024);
    EXPECT_EQ(device.getTransferSize(identify), 1024U);
    EXPECT_EQ(device.getTransferSize(status), 0U);

    device.setTransferSize(identify, 2048);
    EXPECT_EQ(device.getTransferSize(identify), 2048U);
}

} // namespace
