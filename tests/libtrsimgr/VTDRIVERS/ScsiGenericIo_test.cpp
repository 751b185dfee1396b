// One SCSI request as one SG_IO ioctl, over a scratch host whose SCSI generic node answers
// with the status and sense data each case gives.
#include <cerrno>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <scsi/sg.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/ScsiGenericIo.h"
#include "platform/CommandLine.h"
#include "support/ScratchHostIo.h"

using namespace ReveVad;

namespace {

// A scratch host whose ioctls answer SG_IO with the knobs' outcome.
class ScsiGenericHost : public TestSupport::ScratchHostIo {
public:
    int ioctl(int, unsigned long request, void* argument) override
    {
        ++ioctls;
        if (request != SG_IO || failure != 0) {
            errno = failure != 0 ? failure : EINVAL;
            return -1;
        }
        auto& header = *static_cast<sg_io_hdr_t*>(argument);
        seen = header;
        header.status = status;
        header.masked_status = static_cast<unsigned char>(status >> 1);
        header.driver_status = sense.empty() ? 0 : 0x08;
        header.resid = resid;
        header.sb_len_wr = static_cast<unsigned char>(std::min<std::size_t>(sense.size(), header.mx_sb_len));
        if (header.sb_len_wr > 0)
            std::memcpy(header.sbp, sense.data(), header.sb_len_wr);
        return 0;
    }

    // The errno of a refused ioctl; 0: the ioctl goes through.
    int failure = 0;
    int ioctls = 0;
    std::uint8_t status = 0;
    int resid = 0;
    std::vector<std::uint8_t> sense;
    sg_io_hdr_t seen{};
};

// The sense data of an ATA PASS-THROUGH in descriptor format, with an ATA status return
// descriptor whose status byte has `status`.
std::vector<std::uint8_t> descriptorSense(std::uint8_t status)
{
    std::vector<std::uint8_t> sense(22, 0);
    sense[0] = 0x72;
    sense[7] = 14;
    sense[8] = 9;
    sense[9] = 0x0C;
    sense[21] = status;
    return sense;
}

// The same in fixed format: RECOVERED ERROR, ATA PASS-THROUGH INFORMATION AVAILABLE (00/1D),
// the ATA status in byte 4.
std::vector<std::uint8_t> fixedSense(std::uint8_t status)
{
    std::vector<std::uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = 0x01;
    sense[4] = status;
    sense[7] = 10;
    sense[13] = 0x1D;
    return sense;
}

// What a disk that knows no ATA answers: fixed-format ILLEGAL REQUEST, INVALID COMMAND
// OPERATION CODE, byte 4 clear.
std::vector<std::uint8_t> illegalRequest()
{
    std::vector<std::uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = 0x05;
    sense[7] = 10;
    sense[12] = 0x20;
    return sense;
}

std::vector<std::uint8_t> firstBytes(std::vector<std::uint8_t> sense, std::size_t count)
{
    sense.resize(count);
    return sense;
}

struct Case {
    std::uint8_t opcode;
    std::uint8_t status;
    std::vector<std::uint8_t> sense;
    bool done;
};

} // namespace

TEST(ScsiGenericIo, AFailedAtaPassThroughCountsAsDoneWhenItsSenseReportsNoAtaError)
{
    const Case cases[] = {
        {0x12, 0, {}, true},
        {0x12, 2, fixedSense(0), false},
        {0x85, 2, descriptorSense(0x50), true},
        {0x85, 2, descriptorSense(0x51), false},
        {0xA1, 2, descriptorSense(0x50), true},
        {0xA1, 2, fixedSense(0x00), true},
        {0xA1, 2, fixedSense(0x01), false},
        {0x85, 2, illegalRequest(), false},
        {0xA1, 2, illegalRequest(), false},
        {0x85, 2, firstBytes(descriptorSense(0x50), 12), false},
        {0x85, 2, {}, false},
    };
    for (const Case& c : cases) {
        ScsiGenericHost host;
        host.createFile("/dev/sg3");
        host.status = c.status;
        host.sense = c.sense;
        std::uint8_t cdb[16] = {c.opcode};
        std::uint8_t sense[32] = {};
        std::vector<std::uint8_t> data(512, 0);
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb;
        request.cdbLength = c.opcode == 0x12 ? 6 : 16;
        request.dataBuffer = data.data();
        request.dataLength = 512;
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
        request.timeoutSeconds = 7;
        request.commandStatus = 9;
        ScsiRequestStruct scsi{Direction::fromDevice, &request};
        EXPECT_EQ(sendCmdIoctl("/dev/sg3", &scsi), c.done ? Result::success : Result::commandFailed)
            << +c.opcode << " " << c.sense.size();
        EXPECT_EQ(+request.scsiStatus, c.status);
        EXPECT_EQ(+request.commandStatus, 0);
        EXPECT_EQ(+request.senseLength, sizeof sense);
        EXPECT_EQ(request.dataLength, 512u);
        EXPECT_EQ(host.seen.timeout, 7000u);
        EXPECT_EQ(host.seen.dxfer_direction, SG_DXFER_FROM_DEV);
        EXPECT_EQ(host.seen.interface_id, 'S');
    }
}

TEST(ScsiGenericIo, NoNodeOrARefusedIoctlIsAFailure)
{
    ScsiGenericHost host;
    std::uint8_t cdb[6] = {0};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = 6;
    ScsiRequestStruct scsi{Direction::noData, &request};
    // A node with no device behind it: the device is gone.
    EXPECT_EQ(sendCmdIoctl("/dev/sg4", &scsi), Result::objectVanished);
    host.createFile("/dev/sg4");
    host.failure = EIO;
    EXPECT_EQ(sendCmdIoctl("/dev/sg4", &scsi), Result::commandFailed);
    host.failure = 0;
    EXPECT_EQ(sendCmdIoctl("/dev/sg4", &scsi), Result::success);
    EXPECT_EQ(host.seen.dxfer_direction, SG_DXFER_NONE);
    scsi.direction = Direction::toDevice;
    EXPECT_EQ(sendCmdIoctl("/dev/sg4", &scsi), Result::success);
    EXPECT_EQ(host.seen.dxfer_direction, SG_DXFER_TO_DEV);
}

// Before, a time-out was a failure like any other and every later request waited it out again.
TEST(ScsiGenericIo, ACommandThatTimedOutAtANodeIsNotSentThereAgainInTheCommandLine)
{
    ScsiGenericHost host;
    host.createFile("/dev/sg5");
    host.createFile("/dev/sg6");
    std::uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    std::uint8_t testUnitReady[6] = {0x00};
    REVEVAD_SCSI_REQUEST request{};
    request.cdbLength = 6;
    ScsiRequestStruct scsi{Direction::noData, &request};
    request.cdb = inquiry;
    host.failure = ETIMEDOUT;
    EXPECT_EQ(sendCmdIoctl("/dev/sg5", &scsi), Result::timedOut);
    host.failure = 0;
    EXPECT_EQ(sendCmdIoctl("/dev/sg5", &scsi), Result::timedOut);
    EXPECT_EQ(host.ioctls, 1) << "the second INQUIRY is not sent";
    EXPECT_EQ(sendCmdIoctl("/dev/sg6", &scsi), Result::success) << "another node";
    request.cdb = testUnitReady;
    EXPECT_EQ(sendCmdIoctl("/dev/sg5", &scsi), Result::success) << "another command";
    Platform::beginCommandLine();
    request.cdb = inquiry;
    EXPECT_EQ(sendCmdIoctl("/dev/sg5", &scsi), Result::success) << "the next command line";
}

// Before, the request came back with the length asked whatever the kernel moved, so a reply cut
// short could not be told from a whole one: the data length is now what came.
TEST(ScsiGenericIo, TheDataLengthComesBackAsTheBytesTheTransferMoved)
{
    struct Case {
        int resid;
        std::uint32_t moved;
    };
    for (const Case& c : {Case{0, 512}, Case{1, 511}, Case{256, 256}, Case{512, 0}, Case{600, 0}, Case{-4, 512}}) {
        ScsiGenericHost host;
        host.createFile("/dev/sg7");
        host.resid = c.resid;
        std::uint8_t cdb[16] = {0x85};
        std::vector<std::uint8_t> data(512, 0);
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb;
        request.cdbLength = 16;
        request.dataBuffer = data.data();
        request.dataLength = 512;
        ScsiRequestStruct scsi{Direction::fromDevice, &request};
        EXPECT_EQ(sendCmdIoctl("/dev/sg7", &scsi), Result::success) << c.resid;
        EXPECT_EQ(request.dataLength, c.moved) << c.resid;
    }
}
