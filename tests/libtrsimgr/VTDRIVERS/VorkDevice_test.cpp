// The passthrough device of an array controller over the emulated controller of a small
// simulated machine, with the ioctl records it sends observed.
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/VorkDevice.h"
#include "platform/CommandLine.h"
#include "platform/kernel/VorkDriverInterface.h"
#include "standins/ObservedMachine.h"

using namespace ReveVad;
namespace Vork = Kernel::Vork;

namespace {

// Unit address of the logical drive. The record test compares these eight bytes with memcmp, so
// they must arrive in the driver's record unchanged.
constexpr std::uint8_t firstLogicalDrive[8] = {0, 0, 0, 0x40, 0, 0, 0, 0};

// One SCSI request with its own command block, data and sense areas.
struct Request {
    // The record holds raw pointers into this object's own vectors and sense array, so a Request
    // must stay where it was built: a copy's record would still point into the source. Tests may
    // aim dataBuffer at other memory afterwards; dataLength then still describes the transfer.
    explicit Request(std::vector<std::uint8_t> command, std::uint32_t length = 0) : cdb(std::move(command)), data(length)
    {
        record.cdb = cdb.data();
        record.cdbLength = static_cast<std::uint32_t>(cdb.size());
        record.dataBuffer = data.data();
        record.dataLength = length;
        record.senseBuffer = sense;
        // Offers 64 bytes, more than the 32 the device reports back, so that the cap on sense data
        // can show.
        record.senseLength = sizeof sense;
    }

    std::vector<std::uint8_t> cdb;
    std::vector<std::uint8_t> data;
    std::uint8_t sense[64] = {};
    REVEVAD_SCSI_REQUEST record{};
};

// Six-byte INQUIRY with the allocation length in byte 4.
std::vector<std::uint8_t> inquiry(std::uint8_t length = 36) { return {0x12, 0, 0, 0, length, 0}; }

// READ(10) of `blocks` blocks from block 0.
std::vector<std::uint8_t> read10(std::uint16_t blocks)
{
    // The block count is big-endian in bytes 7 and 8: 311 blocks is 0x137 and gives 0x01, 0x37.
    return {0x28, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(blocks >> 8), static_cast<std::uint8_t>(blocks), 0};
}


// A record of either layout in the 64-bit one, for the checks.
template <class Wide, class Record>
Wide widened(const Record& record)
{
    // Zeroed first, so a chunkSize that the source layout lacks cannot hold stray bytes.
    Wide wide{};
    std::memcpy(wide.lunAddress, record.lunAddress, sizeof wide.lunAddress);
    wide.request = record.request;
    wide.error = record.error;
    // The small layouts have no chunkSize; the requires test drops the assignment for them at
    // compile time, which lets one template serve both record sizes.
    if constexpr (requires { record.chunkSize; })
        wide.chunkSize = record.chunkSize;
    wide.dataLength = record.dataLength;
    // A 32-bit address widens by value here, so the fallback test can compare it directly with the
    // buffer's full address.
    wide.dataBuffer = record.dataBuffer;
    return wide;
}

// A buffer mapped in the low 4 GiB (`low`), or at an address above them.
class MappedBuffer {
public:
    // The high address, 1 << 44, is a hint without MAP_FIXED, so the kernel may place the mapping
    // elsewhere and a test that depends on it must check the result. m_size is declared before
    // m_address because the mmap call reads it. Anonymous pages start zeroed.
    explicit MappedBuffer(bool low, std::size_t size = 4096)
        : m_size(size),
          m_address(mmap(low ? nullptr : reinterpret_cast<void*>(std::uintptr_t{1} << 44), m_size,
                         PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | (low ? MAP_32BIT : 0), -1, 0))
    {
    }
    ~MappedBuffer()
    {
        if (m_address != MAP_FAILED)
            munmap(m_address, m_size);
    }
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    // Turns MAP_FAILED into null, so a test can assert on the pointer before using it.
    std::uint8_t* bytes() const { return m_address != MAP_FAILED ? static_cast<std::uint8_t*>(m_address) : nullptr; }

private:
    std::size_t m_size;
    void* m_address;
};

class VorkDeviceTest : public ::testing::Test {
protected:
    // The passthrough records the device sends, as the driver receives them.
    void observeRecords()
    {
        // The hook runs inside the host's ioctl while its record mutex is held, so it must not
        // call host functions that take that mutex again. It runs before the refusal check, so
        // refused records are collected too, and it copies each one before the device can write
        // its answer into it.
        machine.host().onIoctl = [this](unsigned long request, void* argument) {
            if (request == Vork::PASSTHROUGH)
                small.push_back(*static_cast<Vork::PassthroughCommand*>(argument));
            if (request == Vork::PASSTHROUGH_32)
                small.push_back(widened<Vork::PassthroughCommand>(*static_cast<Vork::PassthroughCommand32*>(argument)));
            if (request == Vork::BIG_PASSTHROUGH)
                big.push_back(*static_cast<Vork::BigPassthroughCommand*>(argument));
            if (request == Vork::BIG_PASSTHROUGH_32)
                big.push_back(widened<Vork::BigPassthroughCommand>(*static_cast<Vork::BigPassthroughCommand32*>(argument)));
        };
    }

    // Declared before the devices, so the machine exists before they are built and outlives them.
    // Googletest builds a new fixture for each test, so knobs and records start empty.
    TrsimgrTest::ObservedMachine machine{TestSupport::smallMachine()};
    VorkDevice controller{0, HOST_CTRL_LUN_ADDR, false, false, false};
    VorkDevice logicalDrive{0, firstLogicalDrive, false, false, false};
    std::vector<Vork::PassthroughCommand> small;
    std::vector<Vork::BigPassthroughCommand> big;
};

} // namespace

TEST_F(VorkDeviceTest, RequestsReachTheControllerAndTheUnitsBehindIt)
{
    Request toController(inquiry(), 36);
    ASSERT_EQ(controller.funcControlObjInfo(Direction::fromDevice, &toController.record, nullptr), Result::success);
    EXPECT_EQ(toController.record.scsiStatus, 0);
    // The low five bits of INQUIRY byte 0 are the SCSI peripheral device type: 0x0C is an array
    // controller and 0x00 a disk, which proves that the two addresses reach different units.
    EXPECT_EQ(toController.data[0] & 0x1F, 0x0C);
    Request toDrive(inquiry(), 36);
    ASSERT_EQ(logicalDrive.funcControlObjInfo(Direction::fromDevice, &toDrive.record, nullptr), Result::success);
    EXPECT_EQ(toDrive.data[0] & 0x1F, 0x00);
    EXPECT_EQ(toDrive.record.dataLength, 36u);
}

TEST_F(VorkDeviceTest, ARequestWithoutDirectionOrWithACommandBlockOver16BytesIsNotSent)
{
    struct Case {
        std::uint32_t flags;
        std::size_t cdbLength;
        std::uint32_t result;
    };
    // Flags 0 and 0x10 name no direction. The lengths 16 and 17 sit on either side of the command
    // block limit, and the 16-byte case shows that the limit itself is still accepted.
    for (const Case& c : {Case{0, 6, Result::commandFailed}, Case{0x10, 6, Result::commandFailed},
                          Case{Direction::noData, 17, Result::commandFailed},
                          Case{Direction::noData, 255, Result::commandFailed},
                          Case{Direction::noData, 16, Result::success}}) {
        machine.host().requests.clear();
        Request request(std::vector<std::uint8_t>(c.cdbLength, 0));
        EXPECT_EQ(controller.funcControlObjInfo(c.flags, &request.record, nullptr), c.result) << c.flags << " " << c.cdbLength;
        // Checks both ways: a rejected case must leave no ioctl behind, and an accepted one must
        // have made at least one.
        EXPECT_EQ(machine.host().requests.empty(), c.result != Result::success) << c.flags << " " << c.cdbLength;
    }
}

TEST_F(VorkDeviceTest, TheRecordCarriesTypeAttributeDirectionLunAndCommandTail)
{
    observeRecords();
    struct Case {
        std::uint32_t flags;
        std::uint32_t length;
        std::uint8_t typeAttributeDirection;
    };
    // The top two bits follow the direction: 2 in 0xA0, 1 in 0x60 and 0 in 0x20. A read of zero
    // bytes is sent as one without data, hence 0x20. Flag 0x10 or 0x40 sets the lowest bit, as in
    // 0xA1 and 0x21.
    for (const Case& c : {Case{Direction::fromDevice, 36, 0xA0}, Case{Direction::toDevice, 36, 0x60},
                          Case{Direction::noData, 36, 0x20}, Case{Direction::fromDevice, 0, 0x20},
                          Case{Direction::fromDevice | 0x10, 36, 0xA1}, Case{Direction::noData | 0x40, 0, 0x21}}) {
        small.clear();
        Request request(inquiry(), c.length);
        // Both values are wider than their place in the record: of the tail 0x1234 the low byte
        // 0x34 lands in command byte 12, and of the time-out 0x10005 the low 16 bits remain, which
        // is 5.
        request.record.cdbTail = 0x1234;
        request.record.timeoutSeconds = 0x10005;
        logicalDrive.funcControlObjInfo(c.flags, &request.record, nullptr);
        ASSERT_FALSE(small.empty()) << c.flags;
        // The unary plus passes an int copy, so a failure prints a number instead of a character
        // and no reference is bound to the record's field.
        EXPECT_EQ(+small.back().request.typeAttributeDirection, c.typeAttributeDirection) << c.flags << " " << c.length;
        EXPECT_EQ(+small.back().request.cdb[12], 0x34);
        EXPECT_EQ(+small.back().request.timeout, 5);
        EXPECT_EQ(std::memcmp(small.back().lunAddress, firstLogicalDrive, 8), 0);
    }
    // A 16-byte command fills byte 12 itself, so the tail must not overwrite it: 0x5A stays and
    // 0x77 is dropped.
    Request sixteen(std::vector<std::uint8_t>(16, 0x5A));
    sixteen.record.cdbTail = 0x77;
    controller.funcControlObjInfo(Direction::noData, &sixteen.record, nullptr);
    EXPECT_EQ(+small.back().request.cdb[12], 0x5A);
}

TEST_F(VorkDeviceTest, DataFrom65536BytesOnTravelsInTheBigRecordInItsNativeForm)
{
    observeRecords();
    struct Case {
        std::uint32_t length;
        bool bigRecord;
        std::uint32_t chunkSize;
    };
    // The expected chunk sizes match the whole quotient length / 31 rounded up to a multiple of
    // 1024. For 95233 the quotient is 3072 and stays; for 158720 it is 5120 and stays; for 158751
    // it is 5121 and becomes 6144.
    for (const Case& c : {Case{65535, false, 0}, Case{65536, true, 3072}, Case{95233, true, 3072},
                          Case{127999, true, 5120}, Case{128000, true, 5120}, Case{158720, true, 5120},
                          Case{158751, true, 6144}}) {
        small.clear();
        big.clear();
        machine.host().requests.clear();
        // Rounds up to whole blocks so that the read covers the buffer: 65535 bytes need 128
        // blocks and 158751 need 311.
        Request request(read10(static_cast<std::uint16_t>((c.length + 511) / 512)), c.length);
        EXPECT_EQ(logicalDrive.funcControlObjInfo(Direction::fromDevice, &request.record, nullptr), Result::success)
            << c.length;
        const unsigned long form = c.bigRecord ? Vork::BIG_PASSTHROUGH : Vork::PASSTHROUGH;
        // Compares the whole list, so a second ioctl after a successful native one would fail
        // here.
        EXPECT_EQ(machine.host().requests, std::vector<unsigned long>{form}) << c.length;
        if (c.bigRecord) {
            ASSERT_FALSE(big.empty());
            EXPECT_EQ(+big.back().chunkSize, c.chunkSize) << c.length;
            EXPECT_EQ(+big.back().dataLength, c.length);
        }
    }
}

TEST_F(VorkDeviceTest, The32BitFormIsOnlyTheFallbackOfADriverThatRefusesTheNativeOne)
{
    observeRecords();
    struct Case {
        std::uint32_t length;
        unsigned long native;
        unsigned long fallback;
    };
    for (const Case& c : {Case{512, Vork::PASSTHROUGH, Vork::PASSTHROUGH_32},
                          Case{65536, Vork::BIG_PASSTHROUGH, Vork::BIG_PASSTHROUGH_32}}) {
        // The native form goes first and is enough when the driver takes it.
        machine.host().requests.clear();
        // Drops the refusal left by the previous round.
        machine.host().refused.clear();
        Request native(read10(static_cast<std::uint16_t>(c.length / 512)), c.length);
        EXPECT_EQ(logicalDrive.funcControlObjInfo(Direction::fromDevice, &native.record, nullptr), Result::success);
        EXPECT_EQ(machine.host().requests, std::vector<unsigned long>{c.native}) << c.length;
        // Refused, it is followed by the 32-bit form, whose 32-bit address names the very
        // buffer; the data and the length come back as from the native form.
        MappedBuffer low(true, c.length);
        ASSERT_NE(low.bytes(), nullptr);
        // The fresh mapping is already zero, as are the drive's blocks; without this fill the zero
        // check below would pass even if no data had been transferred.
        std::memset(low.bytes(), 0xEE, c.length);
        machine.host().requests.clear();
        machine.host().refused = {c.native};
        small.clear();
        big.clear();
        Request fallback(read10(static_cast<std::uint16_t>(c.length / 512)), c.length);
        // The request's own vector may lie above 4 GiB, where the 32-bit form could not address
        // it.
        fallback.record.dataBuffer = low.bytes();
        EXPECT_EQ(logicalDrive.funcControlObjInfo(Direction::fromDevice, &fallback.record, nullptr), Result::success)
            << c.length;
        EXPECT_EQ(machine.host().requests, (std::vector<unsigned long>{c.native, c.fallback})) << c.length;
        EXPECT_EQ(fallback.record.dataLength, c.length);
        // The logical drive was never written: its blocks read as zeros.
        EXPECT_EQ(std::vector<std::uint8_t>(low.bytes(), low.bytes() + c.length), std::vector<std::uint8_t>(c.length))
            << c.length;
        // The refused native record was collected first, so back() is the 32-bit record after
        // widening.
        const auto sentAddress = c.native == Vork::PASSTHROUGH ? small.back().dataBuffer : big.back().dataBuffer;
        EXPECT_EQ(sentAddress, reinterpret_cast<std::uintptr_t>(low.bytes())) << c.length;
    }
}

TEST_F(VorkDeviceTest, ABufferAbove4GiBNeverTravelsInA32BitRecord)
{
    MappedBuffer page(false);
    ASSERT_NE(page.bytes(), nullptr);
    ASSERT_GT(reinterpret_cast<std::uintptr_t>(page.bytes()), std::uintptr_t{0xFFFFFFFF});
    // Refuses the native form alone: a 32-bit record would have been accepted, so its absence from
    // the list is the device's own decision.
    machine.host().refused = {Vork::PASSTHROUGH};
    Request request(inquiry(), 36);
    request.record.dataBuffer = page.bytes();
    EXPECT_EQ(controller.funcControlObjInfo(Direction::fromDevice, &request.record, nullptr), Result::commandFailed);
    EXPECT_EQ(machine.host().requests, std::vector<unsigned long>{Vork::PASSTHROUGH});
    // The page started zeroed, and an INQUIRY answer from the controller would have put its device
    // type into this byte.
    EXPECT_EQ(page.bytes()[0], 0);
}

TEST_F(VorkDeviceTest, SenseDataIsCappedAt32BytesAndAbsentWithoutASenseBuffer)
{
    TrsimgrTest::ObservedMachine faulty{TestSupport::smallMachine(R"(,
  "faults": [{"kind": "status", "controller": 0, "scsiCommand": "0x00", "scsiStatus": 2, "sense": "700005000000000A00000000240000"}])")};
    Request request({0, 0, 0, 0, 0, 0});
    // A SCSI error status is not a failed call: the result is success, and status 2 is reported in
    // the record.
    ASSERT_EQ(controller.funcControlObjInfo(Direction::noData, &request.record, nullptr), Result::success);
    EXPECT_EQ(request.record.scsiStatus, 2);
    // The fault supplies 15 bytes of sense, yet the length comes back as the 32-byte cap.
    EXPECT_EQ(request.record.senseLength, 32u);
    EXPECT_EQ(request.sense[0], 0x70);
    EXPECT_EQ(request.sense[12], 0x24);
    Request withoutSense({0, 0, 0, 0, 0, 0});
    // senseLength still says 64 here, so the zero checked below must have been written by the
    // device.
    withoutSense.record.senseBuffer = nullptr;
    ASSERT_EQ(controller.funcControlObjInfo(Direction::noData, &withoutSense.record, nullptr), Result::success);
    EXPECT_EQ(withoutSense.record.senseLength, 0u);
}

TEST_F(VorkDeviceTest, ARefusedPassthroughLeavesTheRequestAsItWas)
{
    // Both forms are refused, so the outcome does not depend on whether the buffer lies below 4
    // GiB.
    machine.host().refused = {Vork::PASSTHROUGH, Vork::PASSTHROUGH_32};
    Request request(inquiry(), 36);
    // Marker values, so that any write to these fields on the failure path shows up.
    request.record.scsiStatus = 0x55;
    request.record.commandStatus = 0x5555;
    request.record.senseLength = 17;
    EXPECT_EQ(controller.funcControlObjInfo(Direction::fromDevice, &request.record, nullptr), Result::commandFailed);
    EXPECT_EQ(request.record.scsiStatus, 0x55);
    EXPECT_EQ(request.record.commandStatus, 0x5555);
    EXPECT_EQ(request.record.dataLength, 36u);
    EXPECT_EQ(request.record.senseLength, 17u);
    EXPECT_EQ(request.data, std::vector<std::uint8_t>(36, 0));
}

TEST_F(VorkDeviceTest, AnOpenDeviceSendsEveryRequestOnOneNode)
{
    ASSERT_EQ(controller.open(), Result::success);
    // Opening again succeeds without a second open of the node, as the count below confirms.
    EXPECT_EQ(controller.open(), Result::success);
    const int opens = TrsimgrTest::ObservedHost::count(machine.host().opened, "/dev/tvork/c0d0");
    EXPECT_EQ(opens, 1);
    for (int i = 0; i < 3; ++i) {
        Request request(inquiry(), 36);
        EXPECT_EQ(controller.funcControlObjInfo(Direction::fromDevice, &request.record, nullptr), Result::success);
    }
    EXPECT_EQ(TrsimgrTest::ObservedHost::count(machine.host().opened, "/dev/tvork/c0d0"), opens);
    EXPECT_EQ(controller.close(), Result::success);
    Request closed(inquiry(), 36);
    EXPECT_EQ(controller.funcControlObjInfo(Direction::fromDevice, &closed.record, nullptr), Result::success);
    // Once closed, the device opens the node itself for the request, which adds one.
    EXPECT_EQ(TrsimgrTest::ObservedHost::count(machine.host().opened, "/dev/tvork/c0d0"), opens + 1);

    VorkDevice missing(3, HOST_CTRL_LUN_ADDR, false, false, false);
    EXPECT_EQ(missing.open(), Result::commandFailed);
    Request unsent(inquiry(), 36);
    EXPECT_EQ(missing.funcControlObjInfo(Direction::fromDevice, &unsent.record, nullptr), Result::commandFailed);
}

// A closed device opens its node for each request, but it looks the controller's entry and
// node names up only for the first request and again when the node it had no longer opens.
TEST_F(VorkDeviceTest, EachRequestOpensTheNodeItFoundBeforeWithoutLookingItUpAgain)
{
    const auto send = [this] {
        Request request(inquiry(), 36);
        return controller.funcControlObjInfo(Direction::fromDevice, &request.record, nullptr);
    };
    const auto lookups = [this] { return TrsimgrTest::ObservedHost::count(machine.host().lookedUp, "/proc/driver/tvork/tvork0"); };
    const auto opens = [this] { return TrsimgrTest::ObservedHost::count(machine.host().opened, "/dev/tvork/c0d0"); };
    ASSERT_EQ(send(), Result::success);
    const int looked = lookups();
    EXPECT_EQ(looked, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(), Result::success);
    EXPECT_EQ(lookups(), looked);
    // One open for the first request and one for each of the three after it.
    EXPECT_EQ(opens(), 4);
    machine.host().failedOpens["/dev/tvork/c0d0"] = 1;
    EXPECT_EQ(send(), Result::success);
    EXPECT_EQ(lookups(), looked + 1);
    // The failed attempt counts as well, since the host records a path before failing it: 4 + 1
    // failed + 1 retry after the new lookup = 6.
    EXPECT_EQ(opens(), 6);
}

TEST_F(VorkDeviceTest, TheAddressingInformationIsZero)
{
    // Nonzero at the start, so zeros afterwards prove that the call wrote the fields.
    REVEVAD_SCSI_ADDRESSING_INFO address{1, 2, 3};
    EXPECT_EQ(controller.funcGetObjInfo(0, &address, nullptr), Result::success);
    EXPECT_EQ(address.bus + address.target + address.lun, 0);
}

// A command the controller leaves unanswered fails as a time-out, is not sent again in the
// 32-bit layout although its buffer would fit that layout, and is answered "timed out" at once
// afterwards, on this device and on any other of the same unit, while the unit's other
// commands and the other units' go on being sent.
TEST_F(VorkDeviceTest, ACommandThatTimedOutIsNotSentAgainToItsUnit)
{
    // A command line of its own: what an earlier run of the test left in the memory is not this one's.
    Platform::beginCommandLine();
    TrsimgrTest::ObservedMachine hung{TestSupport::smallMachine(R"(,
  "faults": [{"kind": "timeout", "controller": 0, "scsiCommand": "0x25", "seconds": 0}])")};
    MappedBuffer low(true);
    ASSERT_NE(low.bytes(), nullptr);
    const auto readCapacity = [&](VorkDevice& device) {
        Request capacity({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
        capacity.record.dataBuffer = low.bytes();
        // Marker that must survive, because a command that timed out has no SCSI status to report.
        capacity.record.scsiStatus = 0x55;
        const std::uint32_t result = device.funcControlObjInfo(Direction::fromDevice, &capacity.record, nullptr);
        EXPECT_EQ(capacity.record.scsiStatus, 0x55);
        return result;
    };
    EXPECT_EQ(readCapacity(logicalDrive), Result::timedOut);
    EXPECT_EQ(hung.host().requests, std::vector<unsigned long>{Vork::PASSTHROUGH});

    hung.host().requests.clear();
    // A separate object with the same address: its immediate time-out shows that the memory of
    // timed-out commands is not kept inside one VorkDevice.
    VorkDevice sameUnit{0, firstLogicalDrive, false, false, false};
    EXPECT_EQ(readCapacity(logicalDrive), Result::timedOut);
    EXPECT_EQ(readCapacity(sameUnit), Result::timedOut);
    EXPECT_TRUE(hung.host().requests.empty());

    Request otherCommand(inquiry(), 36);
    EXPECT_EQ(logicalDrive.funcControlObjInfo(Direction::fromDevice, &otherCommand.record, nullptr), Result::success);
    // The same command to another unit is still sent and times out by itself, so together with the
    // INQUIRY two ioctls are expected.
    EXPECT_EQ(readCapacity(controller), Result::timedOut);
    EXPECT_EQ(hung.host().requests, (std::vector<unsigned long>{Vork::PASSTHROUGH, Vork::PASSTHROUGH}));
}
