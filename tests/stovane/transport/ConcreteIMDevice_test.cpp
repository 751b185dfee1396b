#include "transport/ConcreteIMDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "stovane/transport/RecordingRouter.h"

#include <gtest/gtest.h>

#include <array>

using TestSupport::RecordingRouter;

namespace {

constexpr IMHandle HANDLE = 0x3C;

class ConcreteIMDeviceTest : public ::testing::Test {
protected:
    RecordingRouter router;
    ConcreteIMDevice device{HANDLE};
    std::array<std::uint8_t, 512> data{};
};

TEST_F(ConcreteIMDeviceTest, PacksTheAtaCommandBlockWithoutSenseBuffer)
{
    IMRequest request;
    request.commandBlock[0] = 0x85;
    request.commandBlock[14] = 0xEC;
    request.dataBuffer = data.data();
    request.dataLength = 512;
    request.timeout = 10;

    EXPECT_TRUE(device.sendRequest(request));

    const auto& call = router.control();
    EXPECT_EQ(call.handle, HANDLE);
    EXPECT_EQ(call.code, 0x8002U);
    EXPECT_EQ(call.size, ReveVad::nativeOffset(40, 3));
    EXPECT_EQ(call.output, nullptr);
    TestSupport::expectRecordFields(call.bytes, {
        {"command block", 0, 0, 0, TestSupport::pointerValue(request.commandBlock.data())},
        {"command block length", 4, 1, 1, 16},
        {"data buffer", 8, 1, 0, TestSupport::pointerValue(data.data())},
        {"data length", 12, 2, 4, 512},
        {"time-out", 20, 2, 4, 10},
    });
}

TEST_F(ConcreteIMDeviceTest, MapsTheRequestDirection)
{
    const struct {
        std::uint32_t request;
        std::uint32_t sent;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {5, 3}};
    for (const auto& c : cases) {
        router.calls.clear();
        IMRequest request;
        request.direction = c.request;
        device.sendRequest(request);
        EXPECT_EQ(router.control().direction, c.sent) << "request direction " << c.request;
    }
}

TEST_F(ConcreteIMDeviceTest, CopiesTheStatusesAndTheResultWord)
{
    const struct {
        std::uint8_t scsiStatus;
        std::uint16_t commandStatus;
        std::uint32_t resultWord;
        bool result;
    } cases[] = {{0, 0, 0, true}, {2, 0x51, 0x04, false}, {0, 1, 9, true}};
    for (const auto& c : cases) {
        router.controlReply = [&c](void* record) {
            auto* scsi = static_cast<ReveVad::REVEVAD_SCSI_REQUEST*>(record);
            scsi->scsiStatus = c.scsiStatus;
            scsi->commandStatus = c.commandStatus;
            scsi->senseLength = c.resultWord;
        };
        IMRequest request;
        EXPECT_EQ(device.sendRequest(request), c.result) << "SCSI status " << int{c.scsiStatus};
        EXPECT_EQ(request.scsiStatus, c.scsiStatus);
        EXPECT_EQ(request.commandStatus, c.commandStatus);
        EXPECT_EQ(request.resultWord, c.resultWord);
        EXPECT_EQ(request.lowLevelStatus, 0U);
    }
}

TEST_F(ConcreteIMDeviceTest, RouterFailureLandsInTheLowLevelStatusAndCopiesNothing)
{
    router.controlResult = 0x80000004;
    IMRequest request;
    request.scsiStatus = 0x55;
    request.resultWord = 0x66;

    EXPECT_FALSE(device.sendRequest(request));
    EXPECT_EQ(request.lowLevelStatus, 0x80000004U);
    EXPECT_EQ(request.scsiStatus, 0x55);
    EXPECT_EQ(request.resultWord, 0x66U);
}

TEST_F(ConcreteIMDeviceTest, SendsToTheHandleSetLast)
{
    device.setHandle(0x12);
    IMRequest request;
    device.sendRequest(request);
    EXPECT_EQ(device.getHandle(), 0x12U);
    EXPECT_EQ(router.control().handle, 0x12U);
}

} // namespace
