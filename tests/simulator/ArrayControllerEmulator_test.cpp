/*
 * Runs commands through the emulated controller's device nodes and checks the replies against the
 * small machine's known drives and volumes. Ordinary commands go through the legacyRead,
 * legacyWrite and sendPassthrough helpers, while the tests of the request layouts fill in the
 * kernel records themselves. Commands that change something are confirmed from another side: by
 * rereading the machine file, through a second host, or by reading the block back.
 */
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <scsi/sg.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include <linux/fs.h>
#include "simulator/machine/MachineFileReader.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::legacyWrite;

class ArrayControllerEmulatorTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
};

// One field of one reply. offset and specified are compared separately from the value, which tells
// a shifted layout from a wrong answer.
struct ReplyField {
    std::uint8_t opcode;
    std::uint16_t unit;
    std::uint32_t size;
    std::size_t offset;     // as the layout table gives it
    std::size_t specified;  // as the command's description gives it
    std::uint32_t width;
    std::uint64_t expected;
};

TEST_F(ArrayControllerEmulatorTest, LegacyRepliesCarryTheMachineAtTheLayoutsOffsets)
{
    // Unit 1 holds 50000000000 / 512 = 97656250 blocks and starts at block 195312500. Units 7 and
    // 9 do not exist: the commands still succeed, with 0 blocks and unit status 2. In the drive
    // maps each bit is a drive index, so 0x07 is drives 0 to 2 and 0x03 the two drives of unit 0.
    const ReplyField cases[] = {
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, bConfiguredLogicalDrives), 0, 1, 2},
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, bDrivesPerBus), 53, 1, 16},
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, pbBigDrivePresentMap), 54, 1, 0x07},
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags), 145, 1, 0},
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, bPCISlot), 189, 1, 3},
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, dwTotalStructureLength), 196, 4, 512},
        {0x10, 1, 512, offsetof(IDENTIFY_LOGICAL_DRIVE, dwBlocksOnVolume), 2, 4, 50000000000ULL / 512},
        {0x10, 7, 512, offsetof(IDENTIFY_LOGICAL_DRIVE, dwBlocksOnVolume), 2, 4, 0},
        {0x10, 0, 512, offsetof(IDENTIFY_LOGICAL_DRIVE, bFaultToleranceMode), 22, 1, 2},
        {0x12, 0, 1536, offsetof(LOGICAL_DRIVE_STATUS, bUnitStatus), 0, 1, 0},
        {0x12, 9, 1536, offsetof(LOGICAL_DRIVE_STATUS, bUnitStatus), 0, 1, 2},
        {0x50, 0, 512, offsetof(LOGICAL_DRIVE_CONFIG, wAssignedDrives), 10, 2, 2},
        {0x50, 0, 512, offsetof(LOGICAL_DRIVE_CONFIG, wFaultToleranceMode), 12, 2, 2},
        {0x50, 1, 512, offsetof(LOGICAL_DRIVE_CONFIG, qwExtendedOffsetToData), 234, 8, 100000000000ULL / 512},
        {0x50, 0, 512, offsetof(LOGICAL_DRIVE_CONFIG, pbBigDriveAssignmentMap), 98, 1, 0x03},
        {0x66, 0, 1600, offsetof(SUBSYSTEM_PARAMETERS, bControllerSlotNumber), 0, 1, 3},
        {0x11, 0, 512, offsetof(IDENTIFY_CONTROLLER, wTotalAvailableMemorySize), 143, 2, 256},
        // 256 MiB does not fit 16 bits in KiB, so the sizes come in MiB: a shift factor of 10.
        {0xC1, 0, 512, offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize), 38, 2, 256},
        {0xC1, 0, 512, offsetof(CACHE_CONFIG_STATUS, bMemorySizeShiftFactor), 217, 1, 10},
        {0x65, 0, 1024, offsetof(SENSE_BUS_PARAMETERS, bBayCount), 266, 1, 8},
        {0x64, 0, 512, offsetof(CONTROLLER_PARAMETERS, sAccessID), 140, 1, 0},
    };
    for (const ReplyField& c : cases) {
        EXPECT_EQ(c.offset, c.specified) << "opcode " << int(c.opcode);
        const TestSupport::Passthrough sent = legacyRead(c.opcode, c.unit, c.size);
        ASSERT_EQ(sent.result, 0) << "opcode " << int(c.opcode) << " errno " << sent.error;
        ASSERT_EQ(sent.commandStatus(), 0) << "opcode " << int(c.opcode);
        // Cleared first, because a field narrower than 8 bytes fills just the low end on a
        // little-endian host: the 2 bytes 00 01 become 256.
        std::uint64_t value = 0;
        std::memcpy(&value, sent.data.data() + c.offset, c.width);
        EXPECT_EQ(value, c.expected) << "opcode " << int(c.opcode) << " unit " << c.unit << " offset " << c.offset;
    }
}

TEST_F(ArrayControllerEmulatorTest, IdentifyPhysicalDriveAddressesByIndexWithBitSeven)
{
    // Bit 7 marks the low bits as a drive index, so 0x82 is index 2, the third drive. The index is
    // passed twice, as the unit and in the top byte of the fourth argument, 0x82000000.
    const TestSupport::Passthrough sent = legacyRead(0x15, 0x82, 1792, 0x82U << 24);
    ASSERT_EQ(sent.commandStatus(), 0);
    EXPECT_EQ(TestSupport::textAt(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber), 2), "D3");
    EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bPhysicalBay)], 3);
    EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bMoreDeviceFlags)], 0);
    // Drive 0 belongs to the array and has 0x20 set; drive 2, checked above, belongs to none and
    // has it clear.
    EXPECT_EQ(legacyRead(0x15, 0x80, 1792, 0x80U << 24).data[offsetof(PHYSICAL_DRIVE_STATUS, bMoreDeviceFlags)], 0x20);
    EXPECT_EQ(legacyRead(0x15, 0x89, 1792, 0x89U << 24).commandStatus(), 4);
}

TEST_F(ArrayControllerEmulatorTest, UnknownAndMisdirectedCommandsAnswerInvalidCommand)
{
    EXPECT_EQ(legacyRead(0xEE, 0, 512).commandStatus(), 4);
    // 0x11 is answered as a read in the test of the layouts; the same opcode sent as a write is
    // refused.
    EXPECT_EQ(legacyWrite(0x11, 0, std::vector<std::uint8_t>(512)).commandStatus(), 4);
    const TestSupport::Passthrough scsi = TestSupport::sendPassthrough({0xEE, 0, 0, 0, 0, 0}, std::vector<std::uint8_t>(16), false);
    // SCSI opcodes fail differently from legacy ones: CHECK CONDITION with fixed-format sense,
    // where byte 2 holds the key ILLEGAL REQUEST and byte 12 the code for an invalid operation
    // code.
    EXPECT_EQ(scsi.scsiStatus(), 2);
    EXPECT_EQ(scsi.record.error.senseData[2], 0x05);
    EXPECT_EQ(scsi.record.error.senseData[12], 0x20);
}

// A record of either layout carrying INQUIRY to the controller, with its data in the low
// 4 GiB so that a 32-bit record can hold the address.
template <class Record>
Record inquiryRecord(std::uint8_t* data)
{
    Record record{};
    record.request.cdbLength = 6;
    const std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::memcpy(record.request.cdb, cdb, sizeof cdb);
    record.request.typeAttributeDirection = Kernel::Vork::DIRECTION_READ << 6;
    record.dataLength = 36;
    // The field's own type decides the width, so the address is narrowed for a 32-bit record and
    // kept whole for a native one.
    record.dataBuffer = static_cast<decltype(record.dataBuffer)>(reinterpret_cast<std::uintptr_t>(data));
    // Compiled in just for records that have a chunkSize member; for the others the assignment
    // would not compile. One 1024-byte chunk covers the 36 bytes.
    if constexpr (requires { record.chunkSize; })
        record.chunkSize = 1024;
    return record;
}

TEST_F(ArrayControllerEmulatorTest, BothLayoutsOfEachPassthroughCarryACommandAndUnknownRequestsFail)
{
    Platform::HostIo& host = Platform::host();
    const int fd = host.open("/dev/tvork/c0d0", O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // MAP_32BIT gives an address in the first 2 GiB, which survives narrowing to 32 bits. An
    // ordinary stack or heap buffer generally would not.
    void* low = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    ASSERT_NE(low, MAP_FAILED);
    auto* data = static_cast<std::uint8_t*>(low);
    auto small32 = inquiryRecord<Kernel::Vork::PassthroughCommand32>(data);
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::PASSTHROUGH_32, &small32), 0);
    // The low five bits of the first INQUIRY byte are the device type, and 0x0C is a storage array
    // controller.
    EXPECT_EQ(data[0] & 0x1F, 0x0C);
    EXPECT_EQ(small32.dataLength, 36);
    // Without this the check after the next call would pass on the first reply's leftovers.
    std::memset(data, 0, 36);
    auto big32 = inquiryRecord<Kernel::Vork::BigPassthroughCommand32>(data);
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::BIG_PASSTHROUGH_32, &big32), 0);
    EXPECT_EQ(data[0] & 0x1F, 0x0C);
    EXPECT_EQ(big32.dataLength, 36u);
    auto small = inquiryRecord<Kernel::Vork::PassthroughCommand>(data);
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::PASSTHROUGH, &small), 0);
    EXPECT_EQ(small.dataLength, 36);
    munmap(low, page);
    unsigned char record[92] = {};
    // Cleared so that ENOTTY below can only come from this request.
    errno = 0;
    EXPECT_EQ(host.ioctl(fd, 0xC0FF4299UL, record), -1);
    EXPECT_EQ(errno, ENOTTY);
    std::uint32_t version = 0;
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::GET_DRIVER_VERSION, &version), 0);
    EXPECT_EQ(version, 0x20606u);
    host.close(fd);
}

TEST_F(ArrayControllerEmulatorTest, BigPassthroughCarriesLongTransfers)
{
    std::vector<std::uint8_t> data(196 * 512, 0xAB);
    Kernel::Vork::BigPassthroughCommand record{};
    record.lunAddress[3] = 0x40;
    // WRITE(10) with start block 16 in bytes 2 to 5 and 196 blocks in bytes 7 and 8, both
    // big-endian.
    const std::vector<std::uint8_t> cdb = {0x2A, 0, 0, 0, 0, 16, 0, 0, 196, 0};
    record.request.cdbLength = 10;
    std::memcpy(record.request.cdb, cdb.data(), cdb.size());
    record.request.typeAttributeDirection = Kernel::Vork::DIRECTION_WRITE << 6;
    record.dataLength = 196 * 512;
    record.chunkSize = 1024;
    record.dataBuffer = reinterpret_cast<std::uintptr_t>(data.data());
    Platform::HostIo& host = Platform::host();
    const int fd = host.open("/dev/tvork/c0d0", O_RDWR);
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::BIG_PASSTHROUGH, &record), -1);
    EXPECT_EQ(errno, EINVAL); // 31 chunks of 1 KiB are too few
    // 100352 bytes need 98 chunks of 1 KiB but 25 of 4 KiB, the last one half full.
    record.chunkSize = 4096;
    ASSERT_EQ(host.ioctl(fd, Kernel::Vork::BIG_PASSTHROUGH, &record), 0);
    EXPECT_EQ(record.error.scsiStatus, 0);
    EXPECT_EQ(record.dataLength, 196u * 512);
    host.close(fd);
    auto second = machine.secondHost();
    std::vector<std::uint8_t> back(512);
    const int other = second->open("/dev/sda", O_RDONLY);
    // Block 211, the last of the 196 written from block 16, so a transfer cut short would be
    // noticed.
    EXPECT_EQ(second->pread(other, back.data(), back.size(), 16 * 512 + 195 * 512), 512);
    EXPECT_EQ(back[511], 0xAB);
    second->close(other);
}

TEST_F(ArrayControllerEmulatorTest, DiskAndControllerReportTheSameIdentifier)
{
    const TestSupport::Passthrough identify = legacyRead(0x10, 0, 512);
    const std::string controllerSide = TestSupport::textAt(identify.data, offsetof(IDENTIFY_LOGICAL_DRIVE, bPage83Identifier), 16);
    std::vector<std::uint8_t> page(255);
    unsigned char cdb[6] = {0x12, 0x01, 0x83, 0x00, 0xFF, 0x00};
    sg_io_hdr header{};
    header.interface_id = 'S';
    header.dxfer_direction = SG_DXFER_FROM_DEV;
    header.cmd_len = 6;
    header.cmdp = cdb;
    header.dxfer_len = 255;
    header.dxferp = page.data();
    Platform::HostIo& host = Platform::host();
    const int fd = host.open("/dev/sda", O_RDWR);
    ASSERT_EQ(host.ioctl(fd, SG_IO, &header), 0);
    host.close(fd);
    EXPECT_EQ(header.status, 0);
    // The identifier starts at byte 8, after the 4-byte page header and the 4-byte descriptor
    // header. That is why the page length in byte 3 is 4 + 16 = 20 while the identifier length in
    // byte 7 is 16.
    EXPECT_EQ(TestSupport::textAt(page, 8, 16), controllerSide);
    EXPECT_EQ(page[3], 20);
    EXPECT_EQ(page[7], 16);
}

// The record that opcode 0x51 takes. Bit n of map selects drive index n, and with one map byte
// only indexes 0 to 7 can be chosen. All arguments zero make the record that deletes a unit.
std::vector<std::uint8_t> configurationRecord(std::uint16_t drives, std::uint16_t mode, std::uint64_t blocks, std::uint8_t map)
{
    LOGICAL_DRIVE_CONFIG record{};
    record.wAssignedDrives = drives;
    record.wFaultToleranceMode = mode;
    record.logicalDriveParamTable.wMaxCylinders = 0xFFFF;
    record.qwBigBlocksInLogicalDrive = blocks;
    record.wDistribution = 256;
    record.pbBigDriveAssignmentMap[0] = map;
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

TEST_F(ArrayControllerEmulatorTest, ConfigurationWritesChangeTheMachineFile)
{
    ASSERT_EQ(legacyWrite(0x51, 5, configurationRecord(1, 0, 2048, 0x04)).commandStatus(), 0);
    Simulator::MachineReadResult file = Simulator::readMachineFile(machine.file());
    ASSERT_TRUE(file.ok) << file.message;
    ASSERT_EQ(file.machine.controllers[0].arrays.size(), 2u);
    EXPECT_EQ(file.machine.controllers[0].arrays[1].name, "B");
    EXPECT_EQ(file.machine.controllers[0].arrays[1].logicalDrives[0].number, 5u);
    EXPECT_EQ(file.machine.controllers[0].arrays[1].logicalDrives[0].sizeBytes, 2048u * 512);
    EXPECT_FALSE(file.machine.controllers[0].arrays[1].logicalDrives[0].visible);

    // Drives of another array, a level the drives cannot hold, a size beyond the drives.
    EXPECT_EQ(legacyWrite(0x51, 6, configurationRecord(2, 2, 2048, 0x05)).commandStatus(), 4);
    EXPECT_EQ(legacyWrite(0x51, 6, configurationRecord(1, 3, 2048, 0x04)).commandStatus(), 4);
    EXPECT_EQ(legacyWrite(0x51, 6, configurationRecord(1, 0, 700000000, 0x04)).commandStatus(), 4);

    // The next module or process sees the new logical drive and registers it with the kernel.
    auto second = machine.secondHost();
    const int fd = second->open("/dev/tvork/c0d0", O_RDONLY);
    EXPECT_EQ(second->ioctl(fd, Kernel::Vork::REGISTER_NEW_DISKS, nullptr), 0);
    second->close(fd);
    struct stat status {};
    // The node takes the next free index after c0d0 and c0d1, not the logical drive's number 5. It
    // appears on the first host although the second one did the registering.
    EXPECT_EQ(Platform::host().stat("/dev/tvork/c0d2", &status), 0);
    EXPECT_TRUE(S_ISBLK(status.st_mode));

    // Zero drives for unit 5 delete it. Array B loses its only logical drive and goes too, and the
    // node is gone without another registering request.
    ASSERT_EQ(legacyWrite(0x51, 5, configurationRecord(0, 0, 0, 0)).commandStatus(), 0);
    file = Simulator::readMachineFile(machine.file());
    EXPECT_EQ(file.machine.controllers[0].arrays.size(), 1u);
    EXPECT_EQ(Platform::host().stat("/dev/tvork/c0d2", &status), -1);
}

TEST_F(ArrayControllerEmulatorTest, LunReportsListDrivesAndLogicalDrives)
{
    // The length 0x5DC8 is 24008: an 8-byte header and 1000 entries of 24 bytes.
    const std::vector<std::uint8_t> physical = {0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0};
    const TestSupport::Passthrough drives = TestSupport::sendPassthrough(physical, std::vector<std::uint8_t>(24008), false);
    ASSERT_EQ(drives.scsiStatus(), 0);
    // The list length is big-endian in bytes 0 to 3, so three drives give 72 in byte 3.
    EXPECT_EQ(fieldAt<std::uint8_t>(drives.data, 3), 3 * 24);
    EXPECT_EQ(drives.data[8 + 3], 0xC0);
    EXPECT_EQ(drives.data[8 + 24 + 6], 1);
    const std::vector<std::uint8_t> controllersOnly = {0xC3, 0x40, 0, 0, 0, 0, 0, 0, 0x1F, 0x48, 0, 0};
    const TestSupport::Passthrough none = TestSupport::sendPassthrough(controllersOnly, std::vector<std::uint8_t>(8008), false);
    EXPECT_EQ(none.data[4], 0x40);
    EXPECT_EQ(fieldAt<std::uint32_t>(none.data, 0), 0u);
    const std::vector<std::uint8_t> logical = {0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0};
    const TestSupport::Passthrough volumes = TestSupport::sendPassthrough(logical, std::vector<std::uint8_t>(24008), false);
    EXPECT_EQ(volumes.data[3], 2 * 24);
    // Each entry opens with its address: here number 1 in byte 0 and 0x40 in byte 3.
    EXPECT_EQ(volumes.data[8 + 24], 1);
    EXPECT_EQ(volumes.data[8 + 24 + 3], 0x40);
    EXPECT_EQ(volumes.data[8 + 8], 0x60);
}

TEST_F(ArrayControllerEmulatorTest, LegacyBlockWritesReachTheDisk)
{
    std::vector<std::uint8_t> block(512, 0x5A);
    ASSERT_EQ(legacyWrite(0x30, 1, block, 3, 1).commandStatus(), 0);
    const TestSupport::Passthrough back =
        TestSupport::sendPassthrough(TestSupport::legacyCdb(0x20, false, 1, 3, 1), std::vector<std::uint8_t>(512), false);
    EXPECT_EQ(back.commandStatus(), 0);
    EXPECT_EQ(back.data[100], 0x5A);
    std::uint64_t size = 0;
    const int fd = Platform::host().open("/dev/tvork/c0d1", O_RDONLY);
    ASSERT_EQ(Platform::host().ioctl(fd, BLKGETSIZE64, &size), 0);
    EXPECT_EQ(size, 50000000000ULL / 512 * 512);
    Kernel::Vork::LunInformation lun{};
    ASSERT_EQ(Platform::host().ioctl(fd, Kernel::Vork::GET_LUN_INFORMATION, &lun), 0);
    // Unit 1 with 0x40 in the top byte: the address bytes 1, 0, 0, 0x40 read as a little-endian
    // integer.
    EXPECT_EQ(lun.lunId, 0x40000001u);
    EXPECT_EQ(lun.partitionCount, 1);
    EXPECT_EQ(lun.openCount, 2); // this descriptor and the mounted partition
    Platform::host().close(fd);
}

} // namespace
