#include "transport/ConcreteSCSIDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "stovane/common/FakeSynchronizationClock.h"
#include "stovane/transport/RecordingRouter.h"
#include "transport/ControllerScan.h"

#include <gtest/gtest.h>

#include <array>

using TestSupport::RecordingRouter;
using TestSupport::RoutedCall;

namespace {

constexpr IMHandle HANDLE = 0x2A;

void writeScsiReply(void* record, std::uint8_t scsiStatus, std::uint16_t commandStatus, std::uint32_t senseLength)
{
    auto* scsi = static_cast<ReveVad::REVEVAD_SCSI_REQUEST*>(record);
    scsi->scsiStatus = scsiStatus;
    scsi->commandStatus = commandStatus;
    scsi->senseLength = senseLength;
}

class ConcreteSCSIDeviceTest : public ::testing::Test {
protected:
    ScsiRequest request(std::uint32_t direction)
    {
        ScsiRequest r;
        r.direction = direction;
        r.cdb = cdb.data();
        r.cdbLength = static_cast<std::uint8_t>(cdb.size());
        r.senseBuffer = sense.data();
        r.senseLength = 32;
        return r;
    }

    RecordingRouter router;
    ConcreteSCSIDevice device{HANDLE};
    std::array<std::uint8_t, 6> cdb{0x12, 0, 0, 0, 0x24, 0};
    std::array<std::uint8_t, 36> data{};
    std::array<std::uint8_t, 32> sense{};
};

TEST_F(ConcreteSCSIDeviceTest, PacksEveryFieldOfTheScsiRecord)
{
    ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);
    r.dataBuffer = data.data();
    r.dataLength = 36;
    r.timeout = 45;

    EXPECT_TRUE(device.sendRequest(r));

    const RoutedCall& call = router.control();
    EXPECT_EQ(call.handle, HANDLE);
    EXPECT_EQ(call.code, 0x8002U);
    EXPECT_EQ(call.size, ReveVad::nativeOffset(40, 3));
    EXPECT_EQ(call.output, nullptr);
    EXPECT_EQ(call.outputSize, 0U);
    TestSupport::expectRecordFields(call.bytes, {
        {"command block", 0, 0, 0, TestSupport::pointerValue(cdb.data())},
        {"command block length", 4, 1, 1, 6},
        {"data buffer", 8, 1, 0, TestSupport::pointerValue(data.data())},
        {"data length", 12, 2, 4, 36},
        {"time-out", 20, 2, 4, 45},
        {"sense buffer", 28, 2, 0, TestSupport::pointerValue(sense.data())},
        {"sense length", 32, 3, 4, 32},
    });
}

TEST_F(ConcreteSCSIDeviceTest, MapsTheRequestDirectionAndAsksForMessageSupportOnlyForTheMessageForms)
{
    const struct {
        std::uint32_t request;
        std::uint32_t sent;
        bool asksCapabilities;
    } cases[] = {{0, 1, false}, {1, 0x51, true}, {2, 2, false}, {3, 0x52, true}, {4, 3, false}, {9, 3, false}};
    for (const auto& c : cases) {
        router.calls.clear();
        ScsiRequest r = request(c.request);
        device.sendRequest(r);
        EXPECT_EQ(router.control().direction, c.sent) << "request direction " << c.request;
        EXPECT_EQ(router.count(RoutedCall::Kind::GetInfo), c.asksCapabilities ? 1U : 0U);
    }
}

TEST_F(ConcreteSCSIDeviceTest, MessageSupportIsReadAsObjectInformation)
{
    ScsiRequest r = request(ScsiRequest::DIRECTION_TO_DEVICE_ALTERNATE);
    device.sendRequest(r);

    ASSERT_FALSE(router.calls.empty());
    const RoutedCall& query = router.calls.front();
    EXPECT_EQ(query.kind, RoutedCall::Kind::GetInfo);
    EXPECT_EQ(query.handle, HANDLE);
    EXPECT_EQ(query.code, 8U);
    EXPECT_EQ(query.direction, 0U);
    EXPECT_EQ(query.bytes, std::vector<std::uint8_t>(12, 0));
}

TEST_F(ConcreteSCSIDeviceTest, MessageToADeviceWithoutMessageSupportIsNotSent)
{
    for (const std::uint32_t capabilities : {0U, 1U, 5U}) {
        router.calls.clear();
        router.objectInfoCapabilities = capabilities;
        ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE_ALTERNATE);
        r.commandStatus = 0x66;
        r.scsiStatus = 0x55;
        r.lowLevelStatus = 0x1234;

        EXPECT_FALSE(device.sendRequest(r)) << "capabilities " << capabilities;
        EXPECT_EQ(router.count(RoutedCall::Kind::Control), 0U);
        EXPECT_EQ(r.commandStatus, 0);
        EXPECT_EQ(r.scsiStatus, 0);
        EXPECT_EQ(r.lowLevelStatus, 0x1234U);
        EXPECT_EQ(r.senseLength, 32U);
    }
}

TEST_F(ConcreteSCSIDeviceTest, FailedMessageSupportReadLandsInTheLowLevelStatus)
{
    router.getInfoResult = 0x80000008;
    ScsiRequest r = request(ScsiRequest::DIRECTION_TO_DEVICE_ALTERNATE);

    EXPECT_FALSE(device.sendRequest(r));
    EXPECT_EQ(r.lowLevelStatus, 0x80000008U);
    EXPECT_EQ(router.count(RoutedCall::Kind::Control), 0U);
}

TEST_F(ConcreteSCSIDeviceTest, CopiesTheReplyStatusAndAnswersGoodOnlyForScsiStatusZero)
{
    const struct {
        std::uint8_t scsiStatus;
        std::uint16_t commandStatus;
        std::uint32_t senseLength;
        bool result;
    } cases[] = {{0, 0, 0, true}, {0, 2, 0, true}, {2, 0, 18, false}, {0x18, 0, 0, false}};
    for (const auto& c : cases) {
        router.controlReply = [&c](void* record) { writeScsiReply(record, c.scsiStatus, c.commandStatus, c.senseLength); };
        ScsiRequest r = request(ScsiRequest::DIRECTION_FROM_DEVICE);
        EXPECT_EQ(device.sendRequest(r), c.result) << "SCSI status " << int{c.scsiStatus};
        EXPECT_EQ(r.scsiStatus, c.scsiStatus);
        EXPECT_EQ(r.commandStatus, c.commandStatus);
        EXPECT_EQ(r.senseLength, c.senseLength);
    }
}

TEST_F(ConcreteSCSIDeviceTest, RouterFailureLandsInTheLowLevelStatusAndCopiesNothing)
{
    router.controlResult = 0x80000004;
    router.controlReply = [](void* record) { writeScsiReply(record, 0, 7, 0); };
    ScsiRequest r = request(ScsiRequest::DIRECTION_NONE);
    r.scsiStatus = 0x55;
    r.commandStatus = 0x66;

    EXPECT_FALSE(device.sendRequest(r));
    EXPECT_EQ(r.lowLevelStatus, 0x80000004U);
    EXPECT_EQ(r.scsiStatus, 0x55);
    EXPECT_EQ(r.commandStatus, 0x66);
    EXPECT_EQ(r.senseLength, 32U);
}

TEST_F(ConcreteSCSIDeviceTest, HasNoTransferLimitAndSendsToTheHandleSetLast)
{
    EXPECT_EQ(device.getMaxTransferLength(), 0U);
    device.setHandle(0x77);
    ScsiRequest r = request(ScsiRequest::DIRECTION_NONE);
    device.sendRequest(r);
    EXPECT_EQ(device.getHandle(), 0x77U);
    EXPECT_EQ(router.control().handle, 0x77U);
}

// The scan stand-in: remembers the device it was sent to and answers as told.
struct ScanRecord {
    static inline int calls = 0;
    static inline IMHandle handle = 0;
    static inline bool answer = true;

    static bool scan(SCSIDevice& device)
    {
        ++calls;
        const auto* concrete = dynamic_cast<ConcreteSCSIDevice*>(&device);
        handle = concrete != nullptr ? concrete->getHandle() : 0;
        return answer;
    }
};

class ConcreteSCSIDeviceRescanTest : public ConcreteSCSIDeviceTest {
protected:
    void SetUp() override
    {
        ScanRecord::calls = 0;
        ScanRecord::handle = 0;
        setControllerScan(ScanRecord::scan);
    }
    void TearDown() override { setControllerScan(nullptr); }

    FakeSynchronizationClock clock;
};

TEST_F(ConcreteSCSIDeviceRescanTest, RegistersTheDiskPausesAndAnswersTheScanResult)
{
    for (const bool scanAnswer : {true, false}) {
        router.calls.clear();
        clock.sleeps.clear();
        ScanRecord::answer = scanAnswer;

        EXPECT_EQ(device.rescan(), scanAnswer);

        ASSERT_EQ(router.calls.size(), 1U);
        const RoutedCall& registration = router.calls.front();
        EXPECT_EQ(registration.kind, RoutedCall::Kind::SetInfo);
        EXPECT_EQ(registration.handle, HANDLE);
        EXPECT_EQ(registration.code, 0x6001U);
        EXPECT_EQ(registration.direction, 0U);
        EXPECT_EQ(registration.bytes, std::vector<std::uint8_t>(10, 0));
        EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>{100000});
        EXPECT_EQ(ScanRecord::handle, HANDLE);
    }
    EXPECT_EQ(ScanRecord::calls, 2);
}

TEST_F(ConcreteSCSIDeviceRescanTest, FailedRegistrationNeitherPausesNorScans)
{
    router.setInfoResult = 0x80000004;
    EXPECT_FALSE(device.rescan());
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(ScanRecord::calls, 0);
}

TEST(ControllerScan, FailsUntilAScanIsInstalled)
{
    RecordingRouter router;
    FakeSynchronizationClock clock;
    setControllerScan(nullptr);
    ConcreteSCSIDevice device(HANDLE);
    EXPECT_FALSE(device.rescan());
}

} // namespace
