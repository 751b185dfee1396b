#include "transport/ConcreteC5PassThroughDevice.h"
#include "transport/ConcretePassThruDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "stovane/transport/RecordingRouter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using TestSupport::RecordingRouter;
using TestSupport::RoutedCall;

namespace {

constexpr IMHandle CONTROLLER = 0x31;
// The embedded SCSI record starts behind the 8-byte target address.
constexpr std::size_t EMBEDDED = 8;

class PassThroughTest : public ::testing::Test {
protected:
    ScsiRequest request(std::uint32_t direction)
    {
        ScsiRequest r;
        r.direction = direction;
        r.cdb = cdb.data();
        r.cdbLength = static_cast<std::uint8_t>(cdb.size());
        r.dataBuffer = data.data();
        r.dataLength = 36;
        r.timeout = 20;
        r.senseBuffer = sense.data();
        r.senseLength = 32;
        return r;
    }

    RecordingRouter router;
    std::array<std::uint8_t, 6> cdb{0x12, 0, 0, 0, 0x24, 0};
    std::array<std::uint8_t, 36> data{};
    std::array<std::uint8_t, 32> sense{};
};

TEST_F(PassThroughTest, PassThruPacksTheTargetAddressAndTheEmbeddedScsiRecord)
{
    ConcretePassThruDevice device({CONTROLLER, 0x44332211, 0x88776655});
    ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);

    EXPECT_TRUE(device.sendRequest(r));

    const RoutedCall& call = router.control();
    EXPECT_EQ(call.handle, CONTROLLER);
    EXPECT_EQ(call.code, 0x8005U);
    EXPECT_EQ(call.size, ReveVad::nativeOffset(48, 3));
    EXPECT_EQ(call.output, nullptr);
    TestSupport::expectRecordFields(call.bytes, {
        {"target address", 0, 0, 8, 0x8877665544332211},
        {"command block", EMBEDDED + 0, 0, 0, TestSupport::pointerValue(cdb.data())},
        {"command block length", EMBEDDED + 4, 1, 1, 6},
        {"data buffer", EMBEDDED + 8, 1, 0, TestSupport::pointerValue(data.data())},
        {"data length", EMBEDDED + 12, 2, 4, 36},
        {"time-out", EMBEDDED + 20, 2, 4, 20},
        {"sense buffer", EMBEDDED + 28, 2, 0, TestSupport::pointerValue(sense.data())},
        {"sense length", EMBEDDED + 32, 3, 4, 32},
    });
}

TEST_F(PassThroughTest, PassThruCopiesTheReplyFromTheEmbeddedRecord)
{
    router.controlReply = [](void* record) {
        auto& scsi = static_cast<ReveVad::REVEVAD_PASSTHRU_REQUEST*>(record)->scsiRequest;
        scsi.scsiStatus = 2;
        scsi.commandStatus = 0x0102;
        scsi.senseLength = 18;
    };
    ConcretePassThruDevice device({CONTROLLER, 1, 2});
    ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);

    EXPECT_FALSE(device.sendRequest(r));
    EXPECT_EQ(r.scsiStatus, 2);
    EXPECT_EQ(r.commandStatus, 0x0102);
    EXPECT_EQ(r.senseLength, 18U);
    EXPECT_EQ(r.lowLevelStatus, 0U);
}

TEST_F(PassThroughTest, PassThruRouterFailureLandsInTheLowLevelStatus)
{
    router.controlResult = 0x80000009;
    ConcretePassThruDevice device({CONTROLLER, 1, 2});
    ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);
    r.scsiStatus = 0x55;

    EXPECT_FALSE(device.sendRequest(r));
    EXPECT_EQ(r.lowLevelStatus, 0x80000009U);
    EXPECT_EQ(r.scsiStatus, 0x55);
}

TEST_F(PassThroughTest, WithoutControllerHandleNothingIsSentAndTheRequestIsUntouched)
{
    ConcretePassThruDevice byDefault;
    ConcretePassThruDevice withoutHandle({0, 1, 2});
    for (ConcretePassThruDevice* device : {&byDefault, &withoutHandle}) {
        ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);
        r.scsiStatus = 0x55;
        r.commandStatus = 0x66;
        r.lowLevelStatus = 0x77;

        EXPECT_FALSE(device->sendRequest(r));
        EXPECT_TRUE(router.calls.empty());
        EXPECT_EQ(r.scsiStatus, 0x55);
        EXPECT_EQ(r.commandStatus, 0x66);
        EXPECT_EQ(r.lowLevelStatus, 0x77U);
        EXPECT_EQ(r.senseLength, 32U);
    }
    EXPECT_EQ(byDefault.getPassThruAddress(), (ConcretePassThruDevice::Address{0, 0, 0}));
}

TEST_F(PassThroughTest, PassThruAddressIsReplacedAndReadAsOneBlock)
{
    ConcretePassThruDevice device;
    device.setPassThruAddress({CONTROLLER, 0x04030201, 0x0C0B0A09});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(device.getPassThruAddress().data());
    EXPECT_EQ(bytes[0], CONTROLLER);
    EXPECT_EQ(bytes[4], 0x01);
    EXPECT_EQ(bytes[10], 0x0B);
    EXPECT_EQ(bytes[11], 0x0C);

    ScsiRequest r = request(ScsiRequest::DIRECTION_NONE);
    device.sendRequest(r);
    EXPECT_EQ(router.control().handle, CONTROLLER);
    EXPECT_EQ(device.getMaxTransferLength(), 0U);
    EXPECT_FALSE(device.rescan());
}

struct PlainDirectionCase {
    std::uint32_t request;
    std::uint32_t sent;
};

constexpr PlainDirectionCase PLAIN_DIRECTIONS[] = {{0, 1}, {1, 3}, {2, 2}, {3, 3}, {4, 3}};

TEST_F(PassThroughTest, BothPassThroughFormsSendPlainDirectionsWithoutAskingForMessageSupport)
{
    ConcretePassThruDevice passThru({CONTROLLER, 1, 2});
    ConcreteC5PassThroughDevice c5(CONTROLLER, 5);
    for (SCSIDevice* device : std::initializer_list<SCSIDevice*>{&passThru, &c5}) {
        for (const PlainDirectionCase& c : PLAIN_DIRECTIONS) {
            router.calls.clear();
            router.objectInfoCapabilities = 0;
            ScsiRequest r = request(c.request);
            device->sendRequest(r);
            EXPECT_EQ(router.control().direction, c.sent) << "request direction " << c.request;
            EXPECT_EQ(router.count(RoutedCall::Kind::GetInfo), 0U);
        }
    }
}

TEST_F(PassThroughTest, C5SendsTheWrappedBlockOfSixteenBytes)
{
    std::vector<std::uint8_t> seen;
    router.controlReply = [&seen](void* record) {
        const auto* scsi = static_cast<const ReveVad::REVEVAD_SCSI_REQUEST*>(record);
        seen.assign(scsi->cdb, scsi->cdb + scsi->cdbLength);
    };
    ConcreteC5PassThroughDevice device(CONTROLLER, 5);
    ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);

    device.sendRequest(r);

    const std::vector<std::uint8_t> expected{0xC5, 0x05, 0x00, 0x12, 0x00, 0x00, 0x00, 0x24,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(seen, expected);
    // The request keeps its own command block.
    EXPECT_EQ(r.cdb, cdb.data());
    EXPECT_EQ(r.cdbLength, 6);

    const RoutedCall& call = router.control();
    EXPECT_EQ(call.handle, CONTROLLER);
    EXPECT_EQ(call.code, 0x8002U);
    EXPECT_EQ(call.size, ReveVad::nativeOffset(40, 3));
    const std::uint64_t wrappedBlock = TestSupport::readLittleEndian(call.bytes, 0, sizeof(void*));
    EXPECT_NE(wrappedBlock, TestSupport::pointerValue(cdb.data()));
    TestSupport::expectRecordFields(call.bytes, {
        {"command block", 0, 0, 0, wrappedBlock},
        {"command block length", 4, 1, 1, 16},
        {"data buffer", 8, 1, 0, TestSupport::pointerValue(data.data())},
        {"data length", 12, 2, 4, 36},
        {"time-out", 20, 2, 4, 20},
        {"sense buffer", 28, 2, 0, TestSupport::pointerValue(sense.data())},
        {"sense length", 32, 3, 4, 32},
    });
}

TEST_F(PassThroughTest, C5RefusesACommandBlockThatDoesNotFitTheWrapper)
{
    const struct {
        std::uint8_t length;
        bool sent;
    } cases[] = {{0, true}, {13, true}, {14, false}, {16, false}};
    std::array<std::uint8_t, 16> longCdb{};
    longCdb.fill(0xAB);
    ConcreteC5PassThroughDevice device(CONTROLLER, 5);
    for (const auto& c : cases) {
        router.calls.clear();
        ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);
        r.cdb = longCdb.data();
        r.cdbLength = c.length;
        EXPECT_EQ(device.sendRequest(r), c.sent) << "length " << int{c.length};
        EXPECT_EQ(router.count(RoutedCall::Kind::Control), c.sent ? 1U : 0U);
        EXPECT_EQ(r.lowLevelStatus, c.sent ? 0U : 0x80000005U);
    }
}

TEST_F(PassThroughTest, C5CopiesTheReplyAndReportsRouterFailures)
{
    router.controlReply = [](void* record) {
        auto* scsi = static_cast<ReveVad::REVEVAD_SCSI_REQUEST*>(record);
        scsi->scsiStatus = 2;
        scsi->commandStatus = 4;
        scsi->senseLength = 14;
    };
    ConcreteC5PassThroughDevice device(CONTROLLER, 5);
    ScsiRequest r = request(ScsiRequest::DIRECTION_TO_DEVICE);
    EXPECT_FALSE(device.sendRequest(r));
    EXPECT_EQ(r.scsiStatus, 2);
    EXPECT_EQ(r.commandStatus, 4);
    EXPECT_EQ(r.senseLength, 14U);

    router.controlResult = 0x80000006;
    ScsiRequest failed = request(ScsiRequest::DIRECTION_TO_DEVICE);
    EXPECT_FALSE(device.sendRequest(failed));
    EXPECT_EQ(failed.lowLevelStatus, 0x80000006U);
    EXPECT_EQ(failed.scsiStatus, 0);
}

TEST_F(PassThroughTest, C5CarriesNoControllerCommands)
{
    ConcreteC5PassThroughDevice device(CONTROLLER, 5);
    TOLKDevice& tolk = device;
    EXPECT_EQ(tolk.getControllerLocation(), 0);
    EXPECT_EQ(tolk.getMaxLogicalDrives(), 0);
    EXPECT_EQ(tolk.getMaxPhysicalDrives(), 0);
    const std::uint8_t opcode = 0x11;
    tolk.setTransferSize(opcode, 1024);
    EXPECT_EQ(tolk.getTransferSize(opcode), 0U);
    TolkRequest request;
    EXPECT_FALSE(tolk.sendRequest(request));
    EXPECT_TRUE(router.calls.empty());
    EXPECT_EQ(device.getMaxTransferLength(), 0U);
    EXPECT_FALSE(device.rescan());
    EXPECT_EQ(device.getHandle(), CONTROLLER);
}

} // namespace
