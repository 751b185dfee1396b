// The request runner: copies of the caller's records and buffers, the choice between the
// calling thread and a worker, time-outs, and what an abandoned worker keeps.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LINUXOS/OsInstance.h"
#include "standins/Eventually.h"
#include "standins/StandInMachine.h"
#include "standins/TestClocks.h"

using namespace ReveVad;

namespace {

// Counts destructor runs across the whole process. It is atomic because the last owner of a device
// may be a worker thread that outlives the call, and SetUp sets it back to zero before a test
// begins.
std::atomic<int> devicesDeleted{0};

// A device that records where and on what it was asked, can be held at a gate, and answers
// SCSI requests by writing its data and status.
class RecordingDevice : public ManageableDevice {
public:
    ~RecordingDevice() override { ++devicesDeleted; }

    std::uint32_t objectType() const override { return ObjectType::physicalDisk; }
    std::uint32_t classType() const override { return ObjectType::hostArray; }
    std::string identifier() const override { return "recording"; }

    // The request is recorded, and possibly held at the gate, before the slot number is written.
    // Returning commandFailed together with a changed record lets a test see that the reply is
    // copied back even when the status is a failure.
    std::uint32_t funcGetObjInfo(std::int32_t index, REVEVAD_HOST_DEVICE_INFO* info, std::uint32_t*) override
    {
        record(info);
        indexSeen = index;
        info->slotNumber = 7;
        return Result::commandFailed;
    }

    // The pointers are stored as the runner handed them over, so that a test can compare them with
    // the caller's own and tell a clone from a pass-through. The fill with 0xA5 and the status
    // come after the gate.
    std::uint32_t funcControlObjInfo(std::uint32_t sub, REVEVAD_SCSI_REQUEST* request, REVEVAD_SCSI_REQUEST*) override
    {
        record(request);
        dataSeen = request->dataBuffer;
        senseSeen = request->senseBuffer;
        cdbByteSeen = request->cdb[0];
        subSeen = sub;
        std::memset(request->dataBuffer, 0xA5, request->dataLength);
        request->scsiStatus = 2;
        return Result::success;
    }

    // Writes one field outside the SCSI request and one inside it, so that the test can tell which
    // part of the record travels back.
    std::uint32_t funcControlObjInfo(std::uint32_t, REVEVAD_PASSTHRU_REQUEST* request, REVEVAD_PASSTHRU_REQUEST*) override
    {
        record(request);
        request->targetAddress[0] = 0xEE;
        request->scsiRequest.scsiStatus = 3;
        return Result::success;
    }

    std::uint32_t funcControlObjInfo(std::uint32_t, REVEVAD_TOLK_REQUEST* request, REVEVAD_TOLK_REQUEST*) override
    {
        record(request);
        return Result::success;
    }

    // The gate comes before the push, so a held discovery has found nothing yet. The new device is
    // a raw pointer that belongs to whoever ends up with the list.
    std::uint32_t funcDiscover(std::uint32_t type, DeviceList& children) override
    {
        record(&children);
        typeSeen = type;
        children.push_back(new RecordingDevice);
        return Result::success;
    }

    std::uint32_t funcOpenObj() override
    {
        record(this);
        return Result::success;
    }

    // Closing it before a request holds that request inside record() until the gate is opened,
    // which is how a test makes an operation outlast its time-out.
    TrsimgrTest::Gate gate;
    // This field and those below are atomic because a worker may write them while the test thread
    // reads them. The initial thread id belongs to no thread, so it cannot pass for the caller's.
    std::atomic<std::thread::id> thread{};
    std::atomic<const void*> recordSeen{nullptr};
    std::atomic<std::int32_t> indexSeen{-1};
    std::atomic<void*> dataSeen{nullptr};
    std::atomic<std::uint8_t*> senseSeen{nullptr};
    std::atomic<std::uint8_t> cdbByteSeen{0};
    std::atomic<std::uint32_t> subSeen{0};
    std::atomic<std::uint32_t> typeSeen{0};

private:
    // Thread and pointer are stored before the gate is passed, so both can be read while the
    // request is still held.
    void record(const void* seen)
    {
        thread = std::this_thread::get_id();
        recordSeen = seen;
        gate.pass();
    }
};


class RequestRunner : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OperatingSystem::OsInterface::setSource(&OperatingSystem::OsInstance); }

    void SetUp() override { devicesDeleted = 0; }

    // A worker left behind by a time-out ends before the next test begins.
    void TearDown() override
    {
        // The default time-out is static and would otherwise carry over into the next test.
        ManageableDevice::SetTimeOutValue(0);
        if (ref)
            device().gate.open();
        // A count of 1 means that no worker shares the device any more. It must also hold for a
        // test that released ref: the gate is skipped there, and an empty reference counts 1 as
        // well.
        EXPECT_TRUE(TrsimgrTest::eventually([this] { return ref.useCount() == 1; }));
    }

    // The downcast holds because ref is built from a RecordingDevice and is not given another
    // pointee. It must not be used once ref has been released.
    RecordingDevice& device() { return static_cast<RecordingDevice&>(*ref); }

    TrsimgrTest::SteppingClock clock;
    TrsimgrTest::ScopedClock installed{clock};
    // A new device for every test, so recorded values start from their defaults.
    ManageableDevice::Ref ref{new RecordingDevice};
};

} // namespace

TEST_F(RequestRunner, WithoutADefaultTimeOutInformationRunsOnTheCallingThreadOnACopy)
{
    REVEVAD_HOST_DEVICE_INFO info{};
    std::uint32_t size = sizeof info;
    EXPECT_EQ(ManageableDevice::ifuncGetObjInfo(ref, 5, &info, &size), Result::commandFailed);
    EXPECT_EQ(device().thread.load(), std::this_thread::get_id());
    EXPECT_NE(device().recordSeen.load(), &info);
    // The caller asked with index 5, yet the device is asked with 0: the runner does not pass the
    // index on.
    EXPECT_EQ(device().indexSeen.load(), 0);
    // The 7 was written into the copy and came back although the status was commandFailed. The
    // unary plus gives EXPECT_EQ a plain value instead of a reference to the record's field.
    EXPECT_EQ(+info.slotNumber, 7);
    // On the calling thread there is nothing to wait for, so the clock is not used for waiting.
    EXPECT_EQ(clock.waits(), 0u);
}

TEST_F(RequestRunner, DefaultTimeOutsOutsideOneTo999RunOnTheCallingThread)
{
    // 0 and 1000 lie just outside the range. Read as signed numbers the last two are -1 and -2, so
    // a signed comparison with 999 alone would wrongly send them to a worker.
    for (const std::uint32_t seconds : {0u, 1000u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
        ManageableDevice::SetTimeOutValue(seconds);
        REVEVAD_HOST_DEVICE_INFO info{};
        EXPECT_EQ(ManageableDevice::ifuncGetObjInfo(ref, 0, &info, nullptr), Result::commandFailed) << seconds;
        EXPECT_EQ(device().thread.load(), std::this_thread::get_id()) << seconds;
    }
    // 999 is the largest value that still selects a worker, and the reply must come back from
    // there too.
    ManageableDevice::SetTimeOutValue(999);
    REVEVAD_HOST_DEVICE_INFO info{};
    EXPECT_EQ(ManageableDevice::ifuncGetObjInfo(ref, 0, &info, nullptr), Result::commandFailed);
    EXPECT_NE(device().thread.load(), std::this_thread::get_id());
    EXPECT_EQ(+info.slotNumber, 7);
}

TEST_F(RequestRunner, AnInformationRequestThatNeverReturnsTimesOutAndChangesNothing)
{
    ManageableDevice::SetTimeOutValue(5);
    device().gate.close();
    REVEVAD_HOST_DEVICE_INFO info{};
    // A mark that differs from the 7 the device writes, so that a late copy back would show.
    info.slotNumber = 255;
    const std::int64_t start = clock.now();
    EXPECT_EQ(ManageableDevice::ifuncGetObjInfo(ref, 0, &info, nullptr), Result::timedOut);
    const std::int64_t waited = clock.now() - start;
    // Time is read from the stepping clock. A limit of 5 has to be exceeded before the request
    // gives up, but by no more than 2.
    EXPECT_GT(waited, 5);
    EXPECT_LE(waited, 7);
    EXPECT_EQ(+info.slotNumber, 255);
    // The abandoned worker holds the device until it ends.
    EXPECT_EQ(ref.useCount(), 2u);
    // The worker now writes 7 into its own copy and ends. The slot number is checked again after
    // the count has fallen to 1, when a late write to the caller's record would have happened.
    device().gate.open();
    EXPECT_TRUE(TrsimgrTest::eventually([this] { return ref.useCount() == 1; }));
    EXPECT_EQ(+info.slotNumber, 255);
}

TEST_F(RequestRunner, AnAbandonedRequestKeepsItsDeviceWhenTheCallerDropsIt)
{
    ManageableDevice::SetTimeOutValue(1);
    device().gate.close();
    // Taken before the release, because device() goes through ref. The pointer stays valid
    // afterwards as long as the held worker owns the device.
    RecordingDevice* raw = &device();
    REVEVAD_HOST_DEVICE_INFO info{};
    EXPECT_EQ(ManageableDevice::ifuncGetObjInfo(ref, 0, &info, nullptr), Result::timedOut);
    ref.release();
    EXPECT_EQ(devicesDeleted, 0);
    // The last permitted use of raw: once the gate is open the worker may finish and delete the
    // device at any moment.
    raw->gate.open();
    EXPECT_TRUE(TrsimgrTest::eventually([] { return devicesDeleted == 1; }));
}

TEST_F(RequestRunner, ScsiBuffersAreClonedAndTheRepliesCopiedBack)
{
    std::uint8_t cdb[6] = {0x12};
    std::uint8_t data[8] = {};
    std::uint8_t sense[4] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    // 0x106 & 0xFF is 6, the size of the array. Taken whole it would be 262 and a clone would read
    // far past the end of cdb.
    request.cdbLength = 0x106; // only the low byte counts
    request.dataBuffer = data;
    request.dataLength = sizeof data;
    request.senseBuffer = sense;
    // With a length of 0 there is nothing to clone, so the device is given the caller's own sense
    // pointer, as checked below.
    request.senseLength = 0;
    EXPECT_EQ(ManageableDevice::ifuncControlObjInfo(ref, 0x51, &request, &request), Result::success);
    EXPECT_NE(device().dataSeen.load(), data);
    EXPECT_EQ(device().senseSeen.load(), sense);
    EXPECT_EQ(device().cdbByteSeen.load(), 0x12);
    EXPECT_EQ(device().subSeen.load(), 0x51u);
    // While the request ran, the record held the clone's address. Copying the reply back must put
    // the caller's pointers in place again, or they would point at buffers of the runner.
    EXPECT_EQ(+request.dataBuffer, data);
    EXPECT_EQ(+request.senseBuffer, sense);
    EXPECT_EQ(+request.scsiStatus, 2);
    EXPECT_EQ(data[7], 0xA5);
}

TEST_F(RequestRunner, ARequestsOwnTimeOutDecidesWhereItRuns)
{
    ManageableDevice::SetTimeOutValue(5);
    std::uint8_t data[4] = {};
    REVEVAD_TOLK_REQUEST tolk{};
    tolk.dataBuffer = data;
    tolk.dataLength = sizeof data;
    // Its own time-out is 0, so it runs on the calling thread although the default of 5 would have
    // chosen a worker.
    EXPECT_EQ(ManageableDevice::ifuncControlObjInfo(ref, 1, &tolk, &tolk), Result::success);
    EXPECT_EQ(device().thread.load(), std::this_thread::get_id());
    tolk.timeoutSeconds = 3;
    device().gate.close();
    EXPECT_EQ(ManageableDevice::ifuncControlObjInfo(ref, 1, &tolk, &tolk), Result::timedOut);
    device().gate.open();
}

TEST_F(RequestRunner, APassThroughRequestReturnsOnlyItsScsiRequest)
{
    REVEVAD_PASSTHRU_REQUEST request{};
    request.targetAddress[0] = 0x40;
    EXPECT_EQ(ManageableDevice::ifuncControlObjInfo(ref, 1, &request, &request), Result::success);
    // The device wrote 0xEE here, but into the copy, so the caller's 0x40 stands while the status
    // 3 below is handed back.
    EXPECT_EQ(request.targetAddress[0], 0x40);
    EXPECT_EQ(+request.scsiRequest.scsiStatus, 3);
}

TEST_F(RequestRunner, DiscoveryHandsOverTheFoundDevicesOnlyWhenItFinished)
{
    ManageableDevice::DeviceList found;
    EXPECT_EQ(ManageableDevice::ifuncDiscover(ref, ObjectType::logicalDisk, found), Result::success);
    EXPECT_EQ(device().typeSeen.load(), ObjectType::logicalDisk);
    ASSERT_EQ(found.size(), 1u);
    // After a success the caller owns the found devices. Deleting this one raises the counter,
    // which is therefore set back to 0 before the second half.
    delete found.front();
    found.clear();
    devicesDeleted = 0;

    ManageableDevice::SetTimeOutValue(1);
    device().gate.close();
    EXPECT_EQ(ManageableDevice::ifuncDiscover(ref, ObjectType::logicalDisk, found), Result::timedOut);
    EXPECT_TRUE(found.empty());
    // The worker goes on to push a new device into its own list. The count of 1 is that device,
    // since ref still holds the one that was asked.
    device().gate.open();
    // What the abandoned discovery found belongs to nobody and goes with its copies.
    EXPECT_TRUE(TrsimgrTest::eventually([] { return devicesDeleted == 1; }));
}

TEST_F(RequestRunner, OpenRunsOnTheDevice)
{
    EXPECT_EQ(ManageableDevice::ifuncOpenObj(ref), Result::success);
    // Unlike the record requests, opening has no copy to work on, so the device notes its own
    // address. Closing is not overridden and gives the default answer.
    EXPECT_EQ(device().recordSeen.load(), &device());
    EXPECT_EQ(ManageableDevice::ifuncCloseObj(ref), Result::notSupported);
}

TEST_F(RequestRunner, ConcurrentRequestsOnOneDeviceEachGetTheirOwnCopies)
{
    // 999 sends these requests to workers, so several of them are inside the same device at once.
    ManageableDevice::SetTimeOutValue(999);
    std::vector<std::thread> callers;
    std::atomic<int> answered{0};
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([this, &answered] {
            for (int i = 0; i < 5; ++i) {
                REVEVAD_HOST_DEVICE_INFO info{};
                if (ManageableDevice::ifuncGetObjInfo(ref, 0, &info, nullptr) == Result::commandFailed
                    && info.slotNumber == 7)
                    ++answered;
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    // 4 callers with 5 requests make 20. A reply that landed in another caller's record would
    // leave some slot number at 0 and the sum short.
    EXPECT_EQ(answered, 20);
}
