/*
 * Runs single SCSI commands against emulated disks, tapes, enclosures and CD-ROM drives and checks
 * status, byte count, sense data and reply bytes. The helper device describes a target, and send
 * builds a new emulator around it for each command, so only a block store handed in by the test
 * links one command to the next. A table covers the replies of the device kinds; the later tests
 * look closer at the ATA identify data, at disks with other block lengths and at data kept between
 * a write and a read.
 */
#include "simulator/devices/EndDeviceEmulator.h"

#include <numeric>

#include <gtest/gtest.h>

namespace {

using Simulator::EndDeviceDescription;

// Describes a target of the given kind. Only a disk gets a size, 1,000,000,000 bytes; the others
// have 0. With the protocol "sata" the vendor becomes "ATA" and the model changes too, so expected
// inquiry texts depend on both arguments.
EndDeviceDescription device(const std::string& kind, const std::string& protocol = "sas")
{
    EndDeviceDescription made;
    made.name = kind;
    made.kind = kind;
    made.protocol = protocol;
    made.sizeBytes = kind == "disk" ? 1000ULL * 1000 * 1000 : 0;
    made.vendor = protocol == "sata" ? "ATA" : "TARSEL";
    made.model = protocol == "sata" ? "MB1000GCWCV" : "EG0300FBDBR";
    made.revision = "HPD4";
    made.serialNumber = "SERIAL0123";
    made.sasAddress = 0x5000C50011223344ULL;
    made.bays = 12;
    return made;
}

// Everything one command leaves behind: the outcome, the data buffer at its full requested length,
// even if fewer bytes were transferred, and the flag the emulator sets through a reference.
struct Sent {
    Simulator::CommandOutcome outcome;
    std::vector<std::uint8_t> data;
    bool written = false;
};

// Builds a command and runs it on a new emulator. Data for the device is filled with 0x5A, which a
// later read can recognise, and a reply buffer starts as zeros. Without a store the command gets
// an empty one that is discarded on return, so a test that reads back what it wrote must pass its
// own.
Sent send(const EndDeviceDescription& target, std::vector<std::uint8_t> cdb, std::size_t length, bool toDevice = false,
          Simulator::BlockStore* store = nullptr)
{
    Simulator::BlockStore blocks;
    Sent sent;
    sent.data.resize(length, toDevice ? 0x5A : 0);
    const Simulator::ScsiCommand command{cdb.data(), static_cast<unsigned>(cdb.size()), sent.data.data(),
                                         static_cast<std::uint32_t>(length), toDevice};
    sent.outcome = Simulator::EndDeviceEmulator(target, store != nullptr ? *store : blocks).execute(command, sent.written);
    return sent;
}

// One command and the reply expected for it. Sense and data are given as leading bytes only, and
// dataStart must not be longer than length, because the buffer has exactly that many bytes.
struct CommandCase {
    const char* what;
    EndDeviceDescription target;
    std::vector<std::uint8_t> cdb;
    std::size_t length;
    std::uint8_t status;
    std::uint32_t transferred;
    std::vector<std::uint8_t> senseStart; // the first sense bytes; empty: no sense data
    std::vector<std::uint8_t> dataStart;  // the first data bytes
};

TEST(EndDeviceEmulatorTest, DevicesAnswerTheirCommands)
{
    // Many counts follow from the replies' own length fields. Page 0x83 of a SAS disk states 0x20
    // bytes after its 4-byte header, hence 36, and the enclosure status states 0x38, hence 60. The
    // capacity reply holds the last block, not the number of blocks: 1,000,000,000 / 512 is
    // 1,953,125, so the last is 1,953,124 or 0x1DCD64. Sense data starting with 0x70 has the sense
    // key in byte 2 and the additional code in byte 12; with 0x72 they are in bytes 1 and 2.
    const CommandCase cases[] = {
        {"SAS disk standard inquiry", device("disk"), {0x12, 0, 0, 0, 36, 0}, 96, 0, 36, {}, {0x00, 0x00, 0x05, 0x02, 31}},
        {"SAS disk lists page 0x86", device("disk"), {0x12, 1, 0, 0, 96, 0}, 96, 0, 8, {}, {0x00, 0x00, 0x00, 0x04, 0x00, 0x80, 0x83, 0x86}},
        {"SAS disk extended inquiry page", device("disk"), {0x12, 1, 0x86, 0, 64, 0}, 96, 0, 64, {}, {0x00, 0x86, 0x00, 0x3C}},
        {"SATA disk lists no page 0x86", device("disk", "sata"), {0x12, 1, 0, 0, 96, 0}, 96, 0, 7, {}, {0x00, 0x00, 0x00, 0x03, 0x00, 0x80, 0x83}},
        {"SATA disk refuses page 0x86", device("disk", "sata"), {0x12, 1, 0x86, 0, 64, 0}, 64, 2, 0, {0x70, 0, 0x05}, {}},
        {"SAS disk names its logical unit and its target port in page 0x83", device("disk"), {0x12, 1, 0x83, 0, 96, 0}, 96, 0, 36, {},
         {0x00, 0x83, 0x00, 0x20, 0x01, 0x03, 0x00, 0x08, 0x50, 0x00, 0xC5, 0x00, 0x11, 0x22, 0x33, 0x44,
          0x61, 0x93, 0x00, 0x08, 0x50, 0x00, 0xC5, 0x00, 0x11, 0x22, 0x33, 0x44, 0x61, 0x94, 0x00, 0x04, 0, 0, 0, 1}},
        {"SATA disk gives one world-wide name in page 0x83", device("disk", "sata"), {0x12, 1, 0x83, 0, 96, 0}, 96, 0, 24, {},
         {0x00, 0x83, 0x00, 0x14, 0x01, 0x03, 0x00, 0x10, 0x50, 0x00, 0xC5, 0x00, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"tape names its target port in page 0x83", device("tape"), {0x12, 1, 0x83, 0, 96, 0}, 96, 0, 36, {},
         {0x01, 0x83, 0x00, 0x20, 0x01, 0x03, 0x00, 0x08, 0x50, 0x00, 0xC5, 0x00, 0x11, 0x22, 0x33, 0x44, 0x61, 0x93}},
        {"allocation length limits the reply", device("disk"), {0x12, 0, 0, 0, 8, 0}, 96, 0, 8, {}, {0x00}},
        {"READ CAPACITY (10)", device("disk"), {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 0, 8, {}, {0x00, 0x1D, 0xCD, 0x64, 0, 0, 0x02, 0}},
        {"READ CAPACITY (16)", device("disk"), {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32, 0, 32, {},
         {0, 0, 0, 0, 0x00, 0x1D, 0xCD, 0x64, 0, 0, 0x02, 0}},
        {"ATA PASS-THROUGH to a SAS disk", device("disk"), {0x85, 8, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, 2, 0,
         {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x20}, {}},
        {"IDENTIFY DEVICE returns the registers", device("disk", "sata"), {0x85, 8, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0},
         512, 2, 512, {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 14, 0x09, 0x0C, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x50}, {0x40, 0x00}},
        {"IDENTIFY DEVICE without CK_COND", device("disk", "sata"), {0x85, 8, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, 0, 512, {},
         {0x40, 0x00}},
        {"ATA PASS-THROUGH (12)", device("disk", "sata"), {0xA1, 8, 0x0E, 0, 1, 0, 0, 0, 0, 0xEC, 0, 0}, 512, 0, 512, {}, {0x40, 0x00}},
        {"SMART RETURN STATUS", device("disk", "sata"), {0x85, 6, 0x20, 0, 0xDA, 0, 0, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0}, 0, 2, 0,
         {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 14, 0x09, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0x50}, {}},
        {"other ATA commands are aborted", device("disk", "sata"), {0x85, 6, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE7, 0}, 0, 2, 0,
         {0x72, 0x0B, 0, 0, 0, 0, 0, 14, 0x09, 0x0C, 0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x51}, {}},
        {"short ATA PASS-THROUGH (16)", device("disk", "sata"), {0x85, 8, 0x2E, 0, 0, 0}, 512, 2, 0, {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24}, {}},
        {"enclosure inquiry", device("enclosure"), {0x12, 0, 0, 0, 36, 0}, 36, 0, 36, {}, {0x0D}},
        {"enclosure supported pages", device("enclosure"), {0x1C, 1, 0x00, 0, 64, 0}, 64, 0, 7, {}, {0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x02}},
        {"enclosure configuration", device("enclosure"), {0x1C, 1, 0x01, 0x01, 0x00, 0}, 256, 0, 52, {},
         {0x01, 0x00, 0x00, 0x30, 0, 0, 0, 0, 0x11, 0x00, 0x01, 0x24, 0x50, 0x00, 0xC5, 0x00}},
        {"enclosure status", device("enclosure"), {0x1C, 1, 0x02, 0x01, 0x00, 0}, 256, 0, 60, {}, {0x02, 0x00, 0x00, 0x38}},
        {"enclosure unknown page", device("enclosure"), {0x1C, 1, 0x07, 0x01, 0x00, 0}, 256, 2, 0, {0x70, 0, 0x05}, {}},
        {"tape inquiry", device("tape"), {0x12, 0, 0, 0, 36, 0}, 36, 0, 36, {}, {0x01}},
        {"tape block limits", device("tape"), {0x05, 0, 0, 0, 0, 0}, 6, 0, 6, {}, {0x00, 0x04, 0x00, 0x00, 0x00, 0x01}},
        {"tape mode sense", device("tape"), {0x1A, 0, 0, 0, 12, 0}, 12, 0, 12, {}, {11, 0, 0x10, 8}},
        {"tape has no capacity", device("tape"), {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 2, 0, {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A}, {}},
        {"CD-ROM without a disc", device("cdrom"), {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 2, 0, {0x70, 0, 0x02}, {}},
        {"request sense", device("cdrom"), {0x03, 0, 0, 0, 18, 0}, 32, 0, 18, {}, {0x70, 0x00, 0x00}},
        {"unknown operation", device("disk"), {0xC7, 0, 0, 0, 0, 0}, 0, 2, 0, {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x20}, {}},
    };
    // Status 2 does not always mean that no data came. With the CK_COND bit, 0x20 in byte 2 of the
    // command, a successful IDENTIFY DEVICE returns its 512 bytes and also reports the ATA
    // registers as sense data.
    for (const CommandCase& c : cases) {
        const Sent sent = send(c.target, c.cdb, c.length);
        EXPECT_EQ(sent.outcome.scsiStatus, c.status) << c.what;
        EXPECT_EQ(sent.outcome.transferred, c.transferred) << c.what;
        const std::string& sense = sent.outcome.sense;
        // An empty senseStart is a check of its own: the command must then give no sense data at
        // all.
        EXPECT_EQ(c.senseStart.empty(), sense.empty()) << c.what;
        for (std::size_t i = 0; i < c.senseStart.size() && i < sense.size(); ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(sense[i]), c.senseStart[i]) << c.what << " sense byte " << i;
        for (std::size_t i = 0; i < c.dataStart.size(); ++i)
            EXPECT_EQ(sent.data[i], c.dataStart[i]) << c.what << " data byte " << i;
    }
}

// Reads a text from ATA identify data, where each 16-bit word holds its two characters swapped.
// The serial number starts at word 10, so its "S" lies in byte 21 and its "E" in byte 20.
std::string ataText(const std::vector<std::uint8_t>& data, std::size_t word, std::size_t words)
{
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        text += static_cast<char>(data[(word + i) * 2 + 1]);
        text += static_cast<char>(data[(word + i) * 2]);
    }
    return text;
}

TEST(EndDeviceEmulatorTest, IdentifyDeviceDataDescribesTheSataDisk)
{
    const Sent sent = send(device("disk", "sata"), {0x85, 8, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
    const std::vector<std::uint8_t>& data = sent.data;
    // The texts fill their fields with trailing spaces: the serial number has 10 words, so its 10
    // characters are followed by 10 spaces.
    EXPECT_EQ(ataText(data, 10, 10), "SERIAL0123          ");
    EXPECT_EQ(ataText(data, 23, 4), "HPD4    ");
    EXPECT_EQ(ataText(data, 27, 20).substr(0, 12), "MB1000GCWCV ");
    std::uint64_t sectors = 0;
    // Words 100 to 103 hold the sector count, lowest word first. For 1,953,125 sectors, or
    // 0x1DCD65, word 100 is 0xCD65 and word 101 is 0x001D.
    for (std::size_t w = 0; w < 4; ++w)
        sectors |= static_cast<std::uint64_t>(data[(100 + w) * 2] | data[(100 + w) * 2 + 1] << 8) << (16 * w);
    EXPECT_EQ(sectors, 1000ULL * 1000 * 1000 / 512);
    EXPECT_EQ(data[83 * 2 + 1] & 0x04, 0x04); // 48-bit addresses
    EXPECT_EQ(data[510], 0xA5);
    // The checksum in byte 511 brings the sum of all 512 bytes to a multiple of 256. The 0U start
    // value makes the sum unsigned int, so it does not wrap at 256 while adding.
    EXPECT_EQ(std::accumulate(data.begin(), data.end(), 0U) % 256, 0u);
}

// The identify data end in the integrity word only where the disk has one: the signature and the
// checksum that makes the 512 bytes sum to zero, or zeros.
TEST(EndDeviceEmulatorTest, IdentifyDeviceDataEndInTheIntegrityWordOnlyWhereTheDiskHasOne)
{
    for (const bool integrityWord : {true, false}) {
        EndDeviceDescription disk = device("disk", "sata");
        disk.integrityWord = integrityWord;
        const Sent sent = send(disk, {0x85, 8, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
        const std::vector<std::uint8_t>& data = sent.data;
        EXPECT_EQ(data[510], integrityWord ? 0xA5 : 0x00) << integrityWord;
        if (integrityWord)
            EXPECT_EQ(std::accumulate(data.begin(), data.end(), 0U) % 256, 0u);
        else
            EXPECT_EQ(data[511], 0x00);
        // The rest of the data must not depend on the integrity word, so the model is checked in
        // both rounds.
        EXPECT_EQ(ataText(data, 27, 20).substr(0, 12), "MB1000GCWCV ") << integrityWord;
    }
}

// Reads four bytes, most significant first, as SCSI stores its numbers: 00 00 03 E7 gives 999.
std::uint32_t big32(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at] << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]);
}

// A disk of 1000 blocks of its own length: READ CAPACITY gives its last block and that length,
// READ and WRITE move whole blocks of it, and its block device counts the bytes in 512-byte
// sectors.
TEST(EndDeviceEmulatorTest, ADiskAnswersInBlocksOfItsOwnLength)
{
    for (const std::uint32_t length : {512u, 520u, 528u, 4096u}) {
        SCOPED_TRACE(length);
        EndDeviceDescription disk = device("disk");
        disk.blockLength = length;
        // The size follows the block length, so each disk has exactly 1000 blocks, numbered 0 to
        // 999.
        disk.sizeBytes = 1000ULL * length;
        const Sent ten = send(disk, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
        EXPECT_EQ(big32(ten.data, 0), 999u);
        EXPECT_EQ(big32(ten.data, 4), length);
        const Sent sixteen = send(disk, {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32);
        // The 16-byte command's reply gives the last block in eight bytes, so the upper half is 0,
        // the lower half is 999 and the block length moves to offset 8.
        EXPECT_EQ(big32(sixteen.data, 0), 0u);
        EXPECT_EQ(big32(sixteen.data, 4), 999u);
        EXPECT_EQ(big32(sixteen.data, 8), length);
        Simulator::BlockStore blocks;
        // Block 0x03E7 is 999, the last one, and the count is 1. Write and read share one store,
        // since each send builds its own emulator.
        const Sent write = send(disk, {0x2A, 0, 0, 0, 0x03, 0xE7, 0, 0, 1, 0}, length, true, &blocks);
        EXPECT_EQ(write.outcome.transferred, length);
        const Sent read = send(disk, {0x28, 0, 0, 0, 0x03, 0xE7, 0, 0, 1, 0}, length, false, &blocks);
        EXPECT_EQ(read.outcome.transferred, length);
        // The last byte of the block shows that the full length was kept; with 4096-byte blocks it
        // lies at offset 4095.
        EXPECT_EQ(read.data.back(), 0x5A);
        // Two blocks from 999 would need block 1000, which does not exist, so the command is
        // refused although its first block does.
        const Sent past = send(disk, {0x28, 0, 0, 0, 0x03, 0xE7, 0, 0, 2, 0}, 2 * length, false, &blocks);
        EXPECT_EQ(past.outcome.scsiStatus, 2);
        // The division rounds down to whole sectors: 1000 blocks of 520 bytes are 520,000 bytes,
        // which gives 1015 sectors, and 4096-byte blocks give 8000.
        EXPECT_EQ(Simulator::EndDeviceEmulator(disk, blocks).identity().sectors(), 1000ULL * length / 512);
    }
}

TEST(EndDeviceEmulatorTest, DiskKeepsWhatIsWrittenToIt)
{
    Simulator::BlockStore blocks;
    const EndDeviceDescription disk = device("disk");
    const Sent write = send(disk, {0x2A, 0, 0, 0, 0, 7, 0, 0, 1, 0}, 512, true, &blocks);
    EXPECT_EQ(write.outcome.scsiStatus, 0);
    // The written flag tells the caller that the command changed the stored data.
    EXPECT_TRUE(write.written);
    const Sent read = send(disk, {0x28, 0, 0, 0, 0, 7, 0, 0, 1, 0}, 512, false, &blocks);
    EXPECT_EQ(read.outcome.transferred, 512u);
    EXPECT_EQ(read.data[0], 0x5A);
    // An enclosure refuses the same write even though it is handed the store that the disk has
    // just used.
    const Sent enclosureWrite = send(device("enclosure"), {0x2A, 0, 0, 0, 0, 7, 0, 0, 1, 0}, 512, true, &blocks);
    EXPECT_EQ(enclosureWrite.outcome.scsiStatus, 2);
}

} // namespace
