// Creating logical drives on the emulated controller: the configuration records Set
// Configuration accepts (a new array from unassigned drives, free space of an array, a gap
// between logical drives) and those it refuses, leaving the machine file byte for byte; the
// record's settings kept in the machine file and reported back; solid-state cache creation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "platform/kernel/VorkDriverInterface.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::Passthrough;

constexpr std::uint64_t ONE_GB_BLOCKS = 1953125;

// Drives 1 and 2 hold array A with one 1 GB RAID 1 logical drive at `firstOffset`; drives 3
// and 4 are unassigned solid-state drives.
std::string creationMachine(unsigned firstOffset = 0)
{
    return R"({"controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "SERIAL01", "firmware": "2.14",
    "features": ["ssdCaching"], "cache": {"size": "256 MiB"},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "100 GB", "type": "ssd", "serialNumber": "D3", "model": "TARSEL SS0100"},
      {"port": "1I", "box": 1, "bay": 4, "size": "100 GB", "type": "ssd", "serialNumber": "D4", "model": "TARSEL SS0100"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
      {"raid": "1", "size": "1 GB", "dataOffset": )" +
           std::to_string(firstOffset) + R"(}]}]}]})";
}

// A RAID record on the drives of `map` (bit n: drive n), `blocks` long from `offset`.
LOGICAL_DRIVE_CONFIG record(std::uint16_t mode, std::uint8_t map, std::uint16_t drives, std::uint64_t blocks,
                            std::uint32_t offset = 0)
{
    LOGICAL_DRIVE_CONFIG config{};
    config.wAssignedDrives = drives;
    config.wFaultToleranceMode = mode;
    config.logicalDriveParamTable.wMaxCylinders = 0xFFFF;
    config.qwBigBlocksInLogicalDrive = blocks;
    config.wDistribution = 512;
    config.dwDataOffset = offset;
    config.pbBigDriveAssignmentMap[0] = map;
    return config;
}

Passthrough send(std::uint8_t opcode, unsigned unit, const void* payload, std::size_t size, std::uint32_t address = 0)
{
    std::vector<std::uint8_t> data(size);
    std::memcpy(data.data(), payload, size);
    return TestSupport::legacyWrite(opcode, static_cast<std::uint16_t>(unit), data, address);
}

LOGICAL_DRIVE_CONFIG sense(unsigned number)
{
    const Passthrough sent = TestSupport::legacyRead(0x50, static_cast<std::uint16_t>(number), sizeof(LOGICAL_DRIVE_CONFIG));
    LOGICAL_DRIVE_CONFIG config{};
    std::memcpy(&config, sent.data.data(), sizeof config);
    return config;
}

constexpr std::uint16_t RAID1_MODE = 2;
constexpr std::uint8_t FIRST_TWO = 0x03;
constexpr std::uint8_t LAST_TWO = 0x0C;

struct Accepted {
    const char* name;
    unsigned firstOffset;
    LOGICAL_DRIVE_CONFIG config;
    const char* array;        // where the new logical drive 1 lies
    std::size_t position;     // its place among the array's logical drives
};

TEST(LogicalDriveCreation, AcceptedRecordsMakeALogicalDriveAFreshLoadSees)
{
    const Accepted cases[] = {
        {"new array", 0, record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), "B", 0},
        {"free space after", 0, record(RAID1_MODE, FIRST_TWO, 2, ONE_GB_BLOCKS, ONE_GB_BLOCKS), "A", 1},
        {"gap before", 4000000, record(RAID1_MODE, FIRST_TWO, 2, ONE_GB_BLOCKS, 0), "A", 0},
    };
    for (const Accepted& c : cases) {
        TestSupport::SimulatedMachine machine{creationMachine(c.firstOffset)};
        ASSERT_EQ(send(0x51, 1, &c.config, sizeof c.config).commandStatus(), 0) << c.name;
        const Simulator::MachineReadResult file = Simulator::readMachineFile(machine.file());
        ASSERT_TRUE(file.ok) << c.name << ": " << file.message;
        bool found = false;
        for (const Simulator::ArrayDescription& array : file.machine.controllers[0].arrays) {
            if (array.name != c.array)
                continue;
            ASSERT_GT(array.logicalDrives.size(), c.position) << c.name;
            EXPECT_EQ(array.logicalDrives[c.position].number, 1u) << c.name;
            EXPECT_EQ(array.logicalDrives[c.position].sizeBytes, ONE_GB_BLOCKS * 512) << c.name;
            found = true;
        }
        EXPECT_TRUE(found) << c.name;
        const LOGICAL_DRIVE_CONFIG back = sense(1);
        EXPECT_EQ(back.wAssignedDrives, 2) << c.name;
        EXPECT_EQ(back.qwExtendedOffsetToData, c.config.dwDataOffset) << c.name;
    }
}

struct Refused {
    const char* name;
    unsigned number;
    LOGICAL_DRIVE_CONFIG config;
};

LOGICAL_DRIVE_CONFIG withStripe(LOGICAL_DRIVE_CONFIG config, std::uint16_t stripe)
{
    config.wDistribution = stripe;
    return config;
}

LOGICAL_DRIVE_CONFIG withSpares(LOGICAL_DRIVE_CONFIG config, std::uint8_t spares)
{
    config.pbBigSpareAssignmentMap[0] = spares;
    return config;
}

LOGICAL_DRIVE_CONFIG withAlignment(LOGICAL_DRIVE_CONFIG config, std::uint8_t exponent)
{
    config.bLogicalDriveAlignment = exponent;
    return config;
}

TEST(LogicalDriveCreation, RefusedRecordsLeaveTheMachineFileAsItWas)
{
    const Refused cases[] = {
        {"overlapping the logical drive there", 1, record(RAID1_MODE, FIRST_TWO, 2, ONE_GB_BLOCKS, 1000)},
        {"past the end of the drives", 1, record(RAID1_MODE, LAST_TWO, 2, 300000000)},
        {"a drive of another array", 1, record(RAID1_MODE, 0x06, 2, ONE_GB_BLOCKS)},
        {"a drive the controller lacks", 1, record(RAID1_MODE, 0x18, 2, ONE_GB_BLOCKS)},
        {"RAID 5 on two drives", 1, record(3, LAST_TWO, 2, ONE_GB_BLOCKS)},
        {"a drive count unlike the map", 1, record(RAID1_MODE, LAST_TWO, 3, ONE_GB_BLOCKS)},
        {"a number beyond the model", 32, record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS)},
        {"no blocks", 1, record(RAID1_MODE, LAST_TWO, 2, 0)},
        {"a strip of half a KiB", 1, withStripe(record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), 1)},
        {"a spare that is another array's data drive", 1, withSpares(record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), 0x01)},
        {"a spare that is its own data drive", 1, withSpares(record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), 0x04)},
        {"a strip beyond the largest", 1, withStripe(record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), 4096)},
        {"an alignment beyond 2^15 blocks", 1, withAlignment(record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), 16)},
    };
    for (const Refused& c : cases) {
        TestSupport::SimulatedMachine machine{creationMachine()};
        const std::string before = machine.fileText();
        EXPECT_EQ(send(0x51, c.number, &c.config, sizeof c.config).commandStatus(), 4) << c.name;
        EXPECT_EQ(machine.fileText(), before) << c.name;
    }
}

TEST(LogicalDriveCreation, ARecordOnAFailedDriveIsRefusedAndLeavesTheMachineFileAsItWas)
{
    std::string text = creationMachine();
    const std::string fourth = R"("serialNumber": "D4")";
    text.replace(text.find(fourth), fourth.size(), fourth + R"(, "status": "failed")");
    TestSupport::SimulatedMachine machine{text};
    const std::string before = machine.fileText();
    const LOGICAL_DRIVE_CONFIG config = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS);
    EXPECT_EQ(send(0x51, 1, &config, sizeof config).commandStatus(), 4);
    EXPECT_EQ(machine.fileText(), before);
}

TEST(LogicalDriveCreation, TheRecordsSettingsAreKeptAndReportedBack)
{
    TestSupport::SimulatedMachine machine{creationMachine()};
    LOGICAL_DRIVE_CONFIG config = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS);
    config.dwSignature = 0x12345678;
    config.wCPCPort = 2;
    config.bMoreUnitFlags = 0x09;
    config.bFastParityInitialization = 1;
    config.bParityShiftFactor = 4;
    config.bBIOSDisableFlag = 0x02;
    config.bConfigModMajorVer = 7;
    config.bConfigModMinorVer = 3;
    config.logicalDriveParamTable.bSectorsPerTrack = 63;
    ASSERT_EQ(send(0x51, 1, &config, sizeof config).commandStatus(), 0);
    auto second = machine.secondHost();
    const LOGICAL_DRIVE_CONFIG back = sense(1);
    EXPECT_EQ(back.dwSignature, 0x12345678U);
    EXPECT_EQ(back.wCPCPort, 2);
    EXPECT_EQ(back.bMoreUnitFlags, 0x09);
    EXPECT_EQ(back.bFastParityInitialization, 1);
    EXPECT_EQ(back.bParityShiftFactor, 4);
    EXPECT_EQ(back.bBIOSDisableFlag, 0x02);
    EXPECT_EQ(back.bConfigModMajorVer, 7);
    EXPECT_EQ(back.bConfigModMinorVer, 3);
    EXPECT_EQ(back.logicalDriveParamTable.bSectorsPerTrack, 63);
    // A logical drive the controller was told nothing of reports its default signature and
    // geometry.
    EXPECT_EQ(sense(0).dwSignature, 0x4C440000U);
    EXPECT_EQ(sense(0).logicalDriveParamTable.bSectorsPerTrack, 32);

    const Simulator::MachineReadResult file = Simulator::readMachineFile(machine.file());
    ASSERT_TRUE(file.ok) << file.message;
    const std::string written = Simulator::writeMachine(file.machine);
    EXPECT_NE(written.find("\"signature\": \"0x12345678\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"sectorsPerTrack\": 63"), std::string::npos) << written;
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "again.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
}

TEST(LogicalDriveCreation, TheLoaderRefusesBadRecordSettings)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"("record": {"cpcPort": 70000})", "controllers[0].arrays[0].logicalDrives[0].record.cpcPort"},
        {R"("record": {"moreUnitFlags": 256})", "controllers[0].arrays[0].logicalDrives[0].record.moreUnitFlags"},
        {R"("record": {"signature": "bad"})", "controllers[0].arrays[0].logicalDrives[0].record.signature"},
        {R"("record": {"unknown": 1})", "controllers[0].arrays[0].logicalDrives[0].record.unknown"},
    };
    for (const auto& [field, path] : cases) {
        std::string text = creationMachine();
        text.replace(text.find("\"dataOffset\": 0"), std::strlen("\"dataOffset\": 0"), field);
        const Simulator::MachineReadResult read = Simulator::readMachine(text, "machine.json");
        EXPECT_FALSE(read.ok) << field;
        EXPECT_NE(read.message.find(path), std::string::npos) << read.message;
    }
}

LU_CACHE_CREATE cacheRecord(std::uint16_t primary, std::uint8_t algorithm = 1, std::uint32_t lineSize = 128)
{
    LU_CACHE_CREATE create{};
    create.bCachingAlgorithm = algorithm;
    create.bWritePolicy = 2;
    create.wPrimaryLUN = primary;
    create.dwCacheLineSizeBlocks = lineSize;
    create.bWarmDepth = 3;
    return create;
}

constexpr std::uint32_t CREATE_CACHE = 1U << 16;

TEST(LogicalDriveCreation, ACacheVolumeIsCreatedOnlyForAPairTheFileCanHold)
{
    struct Case {
        const char* name;
        unsigned cache;
        LU_CACHE_CREATE create;
        bool accepted;
    };
    const Case cases[] = {
        {"a cache of logical drive 0", 1, cacheRecord(0), true},
        {"a cache of itself", 1, cacheRecord(1), false},
        {"a cache of no logical drive", 1, cacheRecord(9), false},
        {"a cache that is no logical drive", 5, cacheRecord(0), false},
        {"an unknown algorithm", 1, cacheRecord(0, 9), false},
        {"an unknown line size", 1, cacheRecord(0, 1, 100), false},
        {"a cache on rotating drives", 0, cacheRecord(1), false},
    };
    for (const Case& c : cases) {
        TestSupport::SimulatedMachine machine{creationMachine()};
        const LOGICAL_DRIVE_CONFIG volume = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS);
        ASSERT_EQ(send(0x51, 1, &volume, sizeof volume).commandStatus(), 0);
        const std::string before = machine.fileText();
        const Passthrough sent = send(0xC0, 1, &c.create, sizeof c.create, CREATE_CACHE | c.cache);
        EXPECT_EQ(sent.commandStatus(), c.accepted ? 0 : 4) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(machine.fileText(), before) << c.name;
            continue;
        }
        const LOGICAL_DRIVE_CONFIG cache = sense(1);
        EXPECT_EQ(cache.wLUCacheOtherUnitNumber, 0) << c.name;
        EXPECT_EQ(cache.dwCacheLineSizeBlocks, 128u) << c.name;
        EXPECT_EQ(sense(0).wLUCacheOtherUnitNumber, 1) << c.name;
    }
}

TEST(LogicalDriveCreation, TheCachingMemoryReportListsFourAlgorithms)
{
    TestSupport::SimulatedMachine machine{creationMachine()};
    constexpr std::uint32_t RAM_INFO = 3U << 16;
    const Passthrough sent = TestSupport::legacyRead(0xC1, 1, sizeof(LU_CACHE_RAM_INFO), RAM_INFO);
    ASSERT_EQ(sent.commandStatus(), 0);
    LU_CACHE_RAM_INFO info{};
    std::memcpy(&info, sent.data.data(), sizeof info);
    EXPECT_EQ(info.wValidDataLength, 9 + 7 * 4);
    EXPECT_EQ(info.dwMemoryAvailableForLUCacheBytes, 256U * 1024 * 1024 / 8);
    EXPECT_EQ(info.bAlgo0Type, 1);
    EXPECT_EQ(info.bAlgo3Type, 4);
}

TEST(LogicalDriveCreation, IdentifyControllerGivesTheLargestStrips)
{
    TestSupport::SimulatedMachine machine{creationMachine()};
    const Passthrough sent = TestSupport::legacyRead(0x11, 0, sizeof(IDENTIFY_CONTROLLER));
    IDENTIFY_CONTROLLER identify{};
    std::memcpy(&identify, sent.data.data(), sizeof identify);
    EXPECT_EQ(identify.wMaximumRAID01StripeSize, 1024);
    EXPECT_EQ(identify.wMaximumRAID45StripeSize, 1024);
    EXPECT_EQ(identify.wMaximumRAID6StripeSize, 1024);
}

} // namespace

namespace {

constexpr std::uint16_t RAID5_MODE = 3;

// Change Configuration (0x54) rewrites a logical drive the controller has: onto more drives
// it grows the array, when the added drives are free and every logical drive of the array
// suits the new drive count.
TEST(LogicalDriveChange, AChangeRewritesOnlyALogicalDriveThatExists)
{
    struct Case {
        const char* name;
        bool secondDrive;        // array A holds a second RAID 1 logical drive
        bool arrayOnTheLastTwo;  // drives 3 and 4 form array B first
        unsigned number;
        LOGICAL_DRIVE_CONFIG config;
        const char* raid;        // of logical drive 0 afterwards; null: refused
    };
    const Case cases[] = {
        {"onto all four drives", false, false, 0, record(RAID1_MODE, 0x0F, 4, ONE_GB_BLOCKS), "1+0"},
        {"RAID 5 on three drives", false, false, 0, record(RAID5_MODE, 0x07, 3, ONE_GB_BLOCKS), "5"},
        {"a number holding nothing", false, false, 1, record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS), nullptr},
        {"no drives", false, false, 0, record(RAID1_MODE, 0, 0, 0), nullptr},
        {"onto another array's drives", false, true, 0, record(RAID1_MODE, 0x0F, 4, ONE_GB_BLOCKS), nullptr},
        {"leaving a mirror on three drives", true, false, 0, record(RAID5_MODE, 0x07, 3, ONE_GB_BLOCKS), nullptr},
    };
    for (const Case& c : cases) {
        TestSupport::SimulatedMachine machine{creationMachine()};
        if (c.secondDrive) {
            const LOGICAL_DRIVE_CONFIG second = record(RAID1_MODE, FIRST_TWO, 2, ONE_GB_BLOCKS, ONE_GB_BLOCKS);
            ASSERT_EQ(send(0x51, 1, &second, sizeof second).commandStatus(), 0) << c.name;
        }
        if (c.arrayOnTheLastTwo) {
            const LOGICAL_DRIVE_CONFIG other = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS);
            ASSERT_EQ(send(0x51, 2, &other, sizeof other).commandStatus(), 0) << c.name;
        }
        const std::string before = machine.fileText();
        EXPECT_EQ(send(0x54, c.number, &c.config, sizeof c.config).commandStatus(), c.raid != nullptr ? 0 : 4) << c.name;
        if (c.raid == nullptr) {
            EXPECT_EQ(machine.fileText(), before) << c.name;
            continue;
        }
        const Simulator::MachineReadResult file = Simulator::readMachineFile(machine.file());
        ASSERT_TRUE(file.ok) << c.name << ": " << file.message;
        const Simulator::ArrayDescription& array = file.machine.controllers[0].arrays.at(0);
        EXPECT_EQ(array.name, "A") << c.name;
        EXPECT_EQ(array.drives.size(), c.config.wAssignedDrives) << c.name;
        EXPECT_EQ(array.logicalDrives.at(0).raid, c.raid) << c.name;
    }
}

} // namespace

namespace {

// A created logical drive stays hidden from the operating system until the driver registers
// it; then the next process finds its block device and its sysfs entries as for the others.
TEST(LogicalDriveCreation, ARegisteredLogicalDriveIsABlockDeviceOfTheNextProcess)
{
    TestSupport::SimulatedMachine machine{creationMachine()};
    const LOGICAL_DRIVE_CONFIG config = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS);
    ASSERT_EQ(send(0x51, 1, &config, sizeof config).commandStatus(), 0);
    EXPECT_EQ(Platform::host().access("/dev/tvork/c0d1", F_OK), -1);
    const int fd = Platform::host().open("/dev/tvork/c0d0", O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Platform::host().ioctl(fd, Kernel::Vork::REGISTER_NEW_DISKS, nullptr), 0);
    Platform::host().close(fd);

    auto next = machine.secondHost();
    Platform::HostIo* previous = Platform::setHost(next.get());
    EXPECT_EQ(Platform::host().access("/dev/tvork/c0d1", F_OK), 0);
    EXPECT_EQ(TestSupport::hostFileText("/sys/block/tvork!c0d1/size"), std::to_string(ONE_GB_BLOCKS) + "\n");
    Platform::setHost(previous);
}

} // namespace

namespace {

// Which logical drives the controller's cache serves: the cache configuration record's
// disabled map and flag, written by the cache-use step of a creation and read back.
TEST(LogicalDriveCacheUse, TheCacheConfigurationRecordSetsWhichLogicalDrivesTheCacheServes)
{
    struct Case {
        const char* name;
        std::uint32_t disabledMap;
        std::uint8_t disableFlag;
        bool firstServed;
        bool secondServed;
    };
    const Case cases[] = {
        {"both served", 0x0, 0, true, true},
        {"the second not served", 0x2, 0, true, false},
        {"the flag for none", 0x0, 1, false, false},
    };
    for (const Case& c : cases) {
        TestSupport::SimulatedMachine machine{creationMachine()};
        const LOGICAL_DRIVE_CONFIG volume = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS);
        ASSERT_EQ(send(0x51, 1, &volume, sizeof volume).commandStatus(), 0);
        const Passthrough read = TestSupport::legacyRead(0xC1, 0, sizeof(CACHE_CONFIG_STATUS));
        CACHE_CONFIG_STATUS status{};
        std::memcpy(&status, read.data.data(), sizeof status);
        status.dwCacheDisabledMap = c.disabledMap;
        status.bDisableFlag = c.disableFlag;
        ASSERT_EQ(send(0xC0, 0, &status, sizeof status).commandStatus(), 0) << c.name;

        const Simulator::MachineReadResult file = Simulator::readMachineFile(machine.file());
        ASSERT_TRUE(file.ok) << file.message;
        const auto& arrays = file.machine.controllers[0].arrays;
        EXPECT_EQ(arrays[0].logicalDrives[0].arrayAccelerator, c.firstServed) << c.name;
        EXPECT_EQ(arrays[1].logicalDrives[0].arrayAccelerator, c.secondServed) << c.name;
        const Passthrough back = TestSupport::legacyRead(0xC1, 0, sizeof(CACHE_CONFIG_STATUS));
        std::memcpy(&status, back.data.data(), sizeof status);
        EXPECT_EQ(status.bDisableFlag, c.disableFlag) << c.name;
        EXPECT_EQ(status.dwCacheDisabledMap, c.disableFlag != 0 ? 0x3U : c.disabledMap) << c.name;
    }
}

} // namespace

namespace {

// The machine file keeps data offsets of 32 bits: a logical drive placed beyond them on large
// drives is refused rather than written to a file that would not load again.
TEST(LogicalDriveCreation, AnOffsetBeyondWhatTheFileKeepsIsRefused)
{
    std::string text = creationMachine();
    for (std::size_t at = text.find("100 GB"); at != std::string::npos; at = text.find("100 GB"))
        text.replace(at, 6, "4 TB");
    TestSupport::SimulatedMachine machine{text};
    const std::string before = machine.fileText();
    LOGICAL_DRIVE_CONFIG config = record(RAID1_MODE, LAST_TWO, 2, ONE_GB_BLOCKS, 0xFFFFFFFF);
    config.qwExtendedOffsetToData = 0x100000000ULL;
    EXPECT_EQ(send(0x51, 1, &config, sizeof config).commandStatus(), 4);
    EXPECT_EQ(machine.fileText(), before);
    EXPECT_TRUE(Simulator::readMachineFile(machine.file()).ok);
}

} // namespace
