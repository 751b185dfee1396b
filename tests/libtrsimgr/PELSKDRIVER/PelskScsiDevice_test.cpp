// The Fibre Channel SCSI path against a vendor entry point of the test's own: the command
// block built from a request (CDB area, LUN words, direction, data length), the status block
// offered, and what comes back into the request for each library status.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/PELSKDRIVER/PelskScsiDevice.h"
#include "platform/CommandLine.h"

using namespace ReveVad;
namespace Fibre = Kernel::Fibre;
using Bytes = std::vector<std::uint8_t>;

namespace {

// What the stand-in entry point saw, and what it answers.
struct Library {
    Fibre::ScsiCommand command{};
    std::uint32_t offeredLength = 0;
    std::uint32_t offeredSense = 0;
    std::uint32_t handle = 0;
    Fibre::WorldWideName target{};
    int calls = 0;
    // The answer.
    std::uint32_t status = Fibre::STATUS_OK;
    std::uint32_t transferred = 0;
    std::uint8_t scsiStatus = 0;
    Bytes sense;
};
Library library;

std::uint32_t send(std::uint32_t handle, Fibre::WorldWideName target, Fibre::ScsiCommand* command, void*, std::uint32_t* length,
                   Fibre::ScsiStatus* status)
{
    ++library.calls;
    library.handle = handle;
    library.target = target;
    library.command = *command;
    library.offeredLength = *length;
    library.offeredSense = status->senseLength;
    *length = library.transferred;
    status->scsiStatus = library.scsiStatus;
    status->senseLength = static_cast<std::uint32_t>(library.sense.size());
    if (!library.sense.empty())
        std::memcpy(status->sense, library.sense.data(), library.sense.size());
    return library.status;
}

class PelskScsiDeviceTest : public ::testing::Test {
protected:
    PelskScsiDeviceTest() { library = Library{}; }

    // Sends `cdb` with a data buffer of `length` and a sense buffer of `senseRoom`.
    std::uint32_t sendCdb(Bytes cdb, std::uint32_t direction = Direction::fromDevice, std::uint32_t length = 36,
                          std::uint32_t senseRoom = 32, std::uint32_t lunHigh = 0, std::uint32_t lunLow = 0)
    {
        PelskScsiDevice device(&send, &adapterPort, Fibre::WorldWideName{{0x20, 0x70, 0, 0xC0, 0xFF, 1, 2, 3}}, lunHigh, lunLow);
        data.assign(length, 0);
        sense.assign(senseRoom, 0xAA);
        request = {};
        request.cdb = cdb.data();
        request.cdbLength = static_cast<std::uint32_t>(cdb.size());
        request.dataBuffer = data.data();
        request.dataLength = length;
        request.senseBuffer = sense.data();
        request.senseLength = senseRoom;
        request.commandStatus = 7;
        const std::uint32_t result = device.funcControlObjInfo(direction, &request, nullptr);
        request.cdb = nullptr;
        return result;
    }

    PelskDriver::HbaProperty adapterPort{0x51, "emulex-0", 0, {}, {}};
    Bytes data;
    Bytes sense;
    REVEVAD_SCSI_REQUEST request{};
};

Bytes areaOf(const Fibre::ScsiCommand& command)
{
    return Bytes(command.cdb, command.cdb + sizeof command.cdb);
}

} // namespace

TEST_F(PelskScsiDeviceTest, AShortCdbIsMarkedWithItsLengthAndASixteenByteOneSentAsItIs)
{
    struct Case {
        Bytes cdb;
        Bytes area;
    };
    const Bytes sixteen = {0x88, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {{0x12, 0, 0, 0, 0x24, 0}, {0x12, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 6}},
        {{0x28, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0x28, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0xFF, 0, 0, 0x0A}},
        {sixteen, sixteen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendCdb(c.cdb), Result::success);
        EXPECT_EQ(areaOf(library.command), c.area);
        EXPECT_EQ(library.command.dataLength, 36u);
        EXPECT_EQ(library.handle, 0x51u);
        EXPECT_EQ(library.target.bytes[0], 0x20);
    }
    EXPECT_EQ(sendCdb(Bytes(17, 0)), Result::invalidRequest);
    EXPECT_EQ(library.calls, 3);
}

TEST_F(PelskScsiDeviceTest, TheLunGoesMostSignificantByteFirstAndTheDirectionIsTheLibrarys)
{
    EXPECT_EQ(sendCdb({0x12, 0, 0, 0, 0x24, 0}, Direction::fromDevice, 36, 32, 0x00010203, 0), Result::success);
    EXPECT_EQ(Bytes(library.command.lun, library.command.lun + 8), (Bytes{0, 1, 2, 3, 0, 0, 0, 0}));
    const std::pair<std::uint32_t, std::uint8_t> directions[] = {
        {Direction::fromDevice, Fibre::DIRECTION_FROM_DEVICE}, {Direction::toDevice, Fibre::DIRECTION_TO_DEVICE},
        {Direction::noData, Fibre::DIRECTION_NONE}, {Direction::fromDevice | 0x10, Fibre::DIRECTION_NONE}};
    for (const auto& [code, direction] : directions) {
        sendCdb({0x00, 0, 0, 0, 0, 0}, code);
        EXPECT_EQ(library.command.direction, direction) << code;
    }
}

TEST_F(PelskScsiDeviceTest, TheDataLengthComesBackAsTheSmallerOfTheBufferAndTheTransfer)
{
    library.transferred = 20;
    sendCdb({0x12, 0, 0, 0, 0x24, 0});
    EXPECT_EQ(+request.dataLength, 20u);
    EXPECT_EQ(+request.commandStatus, 0u);
    library.transferred = 4096;
    sendCdb({0x12, 0, 0, 0, 0x24, 0});
    EXPECT_EQ(+request.dataLength, 36u);
}

TEST_F(PelskScsiDeviceTest, EachLibraryStatusHasItsResultAndOnlySuccessCarriesSense)
{
    struct Case {
        std::uint32_t status;
        std::uint32_t result;
        bool senseCopied;
    };
    for (const Case& c : {Case{Fibre::STATUS_OK, Result::success, true},
                          Case{Fibre::STATUS_BUFFER_UNDERRUN, Result::fibreBufferUnderrun, false},
                          Case{Fibre::STATUS_BUFFER_OVERRUN, Result::fibreBufferOverrun, false},
                          Case{Fibre::STATUS_TARGET_UNAVAILABLE, Result::commandFailed, false}}) {
        library.status = c.status;
        library.scsiStatus = 2;
        library.transferred = 10;
        library.sense = {0x70, 0, 5, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24};
        EXPECT_EQ(sendCdb({0x12, 0, 0, 0, 0x24, 0}), c.result) << c.status;
        EXPECT_EQ(+request.scsiStatus, 2);
        EXPECT_EQ(+request.dataLength, 10u);
        EXPECT_EQ(+request.senseLength, 32u); // never changed
        EXPECT_EQ(sense[0], c.senseCopied ? 0x70 : 0xAA) << c.status;
        EXPECT_EQ(sense[13], 0xAA); // nothing past the returned sense
    }
}

TEST_F(PelskScsiDeviceTest, TheSenseRoomOfferedIsAtMost128Bytes)
{
    sendCdb({0x12, 0, 0, 0, 0x24, 0}, Direction::fromDevice, 36, 255);
    EXPECT_EQ(library.offeredSense, 128u);
    sendCdb({0x12, 0, 0, 0, 0x24, 0}, Direction::fromDevice, 36, 17);
    EXPECT_EQ(library.offeredSense, 17u);
}

// A command the library timed out fails as a time-out and is answered so at once afterwards,
// without the library, at the same LUN of the port; another LUN still gets it.
TEST_F(PelskScsiDeviceTest, ACommandTheLibraryTimedOutIsNotSentAgainToItsLun)
{
    // A command line of its own: what an earlier run of the test left in the memory is not this one's.
    Platform::beginCommandLine();
    const Bytes readCapacity = {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    library.status = Fibre::STATUS_TIMED_OUT;
    EXPECT_EQ(sendCdb(readCapacity, Direction::fromDevice, 8, 32, 7), Result::timedOut);
    EXPECT_EQ(library.calls, 1);

    library.status = Fibre::STATUS_OK;
    EXPECT_EQ(sendCdb(readCapacity, Direction::fromDevice, 8, 32, 7), Result::timedOut);
    EXPECT_EQ(library.calls, 1);
    EXPECT_EQ(request.commandStatus, 7u); // the request is left as it was
    EXPECT_EQ(sendCdb({0x12, 0, 0, 0, 0x24, 0}, Direction::fromDevice, 36, 32, 7), Result::success);
    EXPECT_EQ(sendCdb(readCapacity, Direction::fromDevice, 8, 32, 8), Result::success);
    EXPECT_EQ(library.calls, 3);
}
