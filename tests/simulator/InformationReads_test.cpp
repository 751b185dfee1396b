/*
 * Sends controller and drive reads to a simulated SAS controller and checks that the conditions
 * written in its machine file come back in the right fields of the binary replies. A JSON text
 * becomes a machine, legacyRead or toDrive sends one command to it, and recordOf, fieldAt or big16
 * picks the values out of the returned bytes. The expected numbers are derived from the CONTROLLER
 * text, so a change there must be carried into the tests that use it. The last tests leave the
 * commands aside and check the machine file's reader and writer, including the exact message for a
 * refused condition.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::Passthrough;
using TestSupport::textAt;

// A SAS controller whose drives and logical drives show every condition the emulator reports.
const char* const CONTROLLER = R"(
    "model": "Vantis Praxt", "family": "sas", "slot": 2, "serialNumber": "SER9", "firmware": "3.00",
    "cache": {"size": "1 GiB", "readPercent": 10, "writePercent": 90}, "battery": {"count": 2, "status": "charging"},
    "features": ["gasGauge", "multiPath", "largeDrives", "predictiveSpareRebuild", "ssdCaching", "encryption"],
    "temperatures": {"controller": 61, "cache": 40, "capacitor": 35},
    "surfaceScan": {"delay": 5},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300",
       "temperature": {"current": 40, "threshold": 60, "maximum": 55},
       "counters": {"serviceHours": 100, "hardReadErrors": 3, "sectorsRead": 123456, "badTargetErrors": 1}},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "ssd", "interface": "sata", "serialNumber": "D2",
       "model": "ATA MK0200GCTYV", "firmware": "DB0B", "wear": {"powerOnHours": 1000, "used": 1234}},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "ssd", "serialNumber": "D3", "model": "TARSEL SSD",
       "wear": {"powerOnHours": 2000, "used": 2000, "logFull": true, "tripped": true, "powerCycles": 258}},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "status": "predictive failure", "serialNumber": "D4",
       "model": "TARSEL DG0300"},
      {"port": "2I", "box": 2, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D5", "model": "TARSEL DG0300",
       "erase": {"state": "erasing", "pattern": 2, "percent": 50}},
      {"port": "2I", "box": 2, "bay": 2, "size": "300 GB", "type": "sas", "status": "failed", "serialNumber": "D6",
       "model": "TARSEL DG0300"}
    ],
    "arrays": [
      {"drives": ["1I:1:1", "1I:1:2", "1I:1:4"], "logicalDrives": [
        {"raid": "5", "size": "100 GB", "status": "recovering", "progress": 75, "rebuildingDrive": "1I:1:4"},
        {"raid": "5", "size": "100 GB", "parityInitialization": {"state": "in progress", "percent": 40},
         "surfaceScan": {"passes": 3, "passSeconds": 3600, "blocksReassigned": 2}}]},
      {"drives": ["1I:1:3"], "logicalDrives": [
        {"raid": "0", "size": "50 GB", "status": "expanding", "progress": 20},
        {"raid": "0", "size": "50 GB", "status": "erasing", "erase": {"state": "queued", "pattern": 3}},
        {"raid": "0", "size": "50 GB", "status": "queued for expansion"}]}
    ])";

// A 100 GB RAID 5 logical drive on three drives takes whole 256 KiB strips of each: its
// 381469 whole strips and the partial one make 190735 rows over its two data drives.
constexpr std::uint64_t RAID_5_PER_DRIVE = 190735ULL * 512;

// The argument is the inside of one controller object without its braces, which are added here.
// That lets a test pass CONTROLLER, a text put together from pieces, or the broken cases below
// through the same wrapper.
std::string machineWith(const std::string& controller)
{
    return "{\"controllers\": [{" + controller + "}]}";
}

// GoogleTest builds a new fixture for each test, so each starts from a fresh machine read from
// CONTROLLER and can't see what another test did to it.
class InformationReadsTest : public ::testing::Test {
protected:
    // The commands below name no machine, so they depend on this member being alive while they
    // run.
    TestSupport::SimulatedMachine machine{machineWith(CONTROLLER)};
};

// Copies the start of a reply into a fixed layout. Record must be trivially copyable, since its
// bytes are overwritten with memcpy rather than read field by field.
template <class Record>
Record recordOf(const Passthrough& sent)
{
    // Zeroed first, so that the fields a short reply doesn't reach read as 0 instead of
    // indeterminate values.
    Record record{};
    // The smaller of the two sizes bounds the copy: a reply longer than the record is cut, and a
    // shorter one is never read past its end.
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

// Reads one drive's identify record by the drive's zero-based place in the machine file's list.
// The status check is an EXPECT because an ASSERT returns without a value and so can't stand in a
// function that returns a record.
PHYSICAL_DRIVE_STATUS identifyDrive(unsigned number)
{
    // The drive number is split: its low byte goes into the top byte of the last argument, its
    // high byte stays in place in the second. Drive 4 gives 0 and 0x04000000; a drive 0x0102 would
    // give 0x0100 and 0x02000000.
    const Passthrough sent = legacyRead(0x15, static_cast<std::uint16_t>(number & 0xFF00), 2048, (number & 0xFF) << 24);
    EXPECT_EQ(sent.commandStatus(), 0);
    return recordOf<PHYSICAL_DRIVE_STATUS>(sent);
}

TEST_F(InformationReadsTest, IdentifyPhysicalDriveShowsTheDrivesCondition)
{
    // Drive 0 is a plain rotating SAS drive. Its entry names no firmware, so the default revision
    // is expected, and the revision field is compared by length because four characters leave no
    // room to count on a terminator.
    const PHYSICAL_DRIVE_STATUS plain = identifyDrive(0);
    EXPECT_EQ(plain.bDeviceType, 2);
    EXPECT_EQ(plain.bDeviceFlags & 0x01, 0x01);
    EXPECT_EQ(plain.bCurrentTemperature, 40);
    EXPECT_EQ(plain.bTemperatureThreshold, 60);
    EXPECT_EQ(plain.bMaximumTemperature, 55);
    EXPECT_EQ(std::string(plain.sDriveFirmwareRevision, 4), Simulator::DEFAULT_DRIVE_FIRMWARE_REVISION);
    EXPECT_EQ(plain.wExtraDeviceFlags, 0);

    // Drive 1 is solid-state behind a SATA interface: the device type follows the interface, 1
    // here against 2 for the SAS drives. Its wear of 1234 comes back unchanged because its log is
    // neither full nor tripped.
    const PHYSICAL_DRIVE_STATUS sata = identifyDrive(1);
    EXPECT_EQ(sata.bDeviceType, 1);
    EXPECT_EQ(sata.wExtraDeviceFlags, 0x0420);
    EXPECT_EQ(sata.wPowerOnHours, 1000);
    EXPECT_EQ(sata.wPercentEnduranceUsed, 1234);
    EXPECT_EQ(std::string(sata.sDriveFirmwareRevision, 4), "DB0B");

    // Drive 2 is a SAS solid-state drive with both logFull and tripped set. Its wear word carries
    // bit 15 on top of the value, 0x8000 | 2000 = 0x87D0, so a reader must mask that bit before
    // using the number.
    const PHYSICAL_DRIVE_STATUS worn = identifyDrive(2);
    EXPECT_EQ(worn.bDeviceType, 2);
    EXPECT_EQ(worn.wExtraDeviceFlags, 0x0620);
    EXPECT_EQ(worn.wPercentEnduranceUsed, 0x8000 | 2000);

    // The remaining drives show one condition each: drive 3 a predicted failure, drive 4 a running
    // erase, and drive 5 has failed, which clears the flag bit that drive 0 has set.
    EXPECT_EQ(identifyDrive(3).bMoreDeviceFlags & 0x0F, 0x07);
    EXPECT_EQ(identifyDrive(4).wExtraDeviceFlags, 0x0010);
    EXPECT_EQ(identifyDrive(5).bDeviceFlags & 0x01, 0);
}

TEST_F(InformationReadsTest, LogicalDriveStatusShowsProgressAndTheRebuildingDrive)
{
    // One row per logical drive, numbered from 0 across both arrays in file order: units 0 and 1
    // lie in the first array, 2 to 4 in the second.
    struct Case {
        std::uint16_t unit;
        std::uint8_t status;
        std::uint8_t flags;
        std::uint64_t left;
        std::uint8_t rebuilding;
    };
    // The RAID 5 units count the work left in blocks of one member drive, the RAID 0 units in
    // blocks of the whole volume, hence two bases.
    const std::uint64_t perDrive = RAID_5_PER_DRIVE;
    const std::uint64_t volume = 50000000000ULL / 512;
    // Unit 0 is 75 percent rebuilt: 97656320 - 73242240 leaves 24414080 blocks, and its drive at
    // 1I:1:4 has index 3. Unit 2 is 20 percent expanded, so 97656250 * 4 / 5 = 78125000 are left.
    // Units 3 and 4 are only queued and have everything left. The erase of unit 3 shows in the
    // flag bit 0x80, not in the status. 0xFF means that no drive is rebuilding.
    for (const Case& c : {Case{0, 5, 0, perDrive - perDrive * 75 / 100, 3}, Case{1, 0, 0, perDrive, 0xFF}, Case{2, 10, 0, volume * 4 / 5, 0xFF},
                          Case{3, 0, 0x80, volume, 0xFF}, Case{4, 12, 0, volume, 0xFF}}) {
        // Both the wide and the 32-bit count are compared with the same number, which works
        // because these volumes stay well below 2^32 blocks. The extended rebuilding field stays
        // at 0xFFFF even for unit 0, whose drive is given in the byte field.
        const LOGICAL_DRIVE_STATUS status = recordOf<LOGICAL_DRIVE_STATUS>(legacyRead(0x12, c.unit, 1536));
        EXPECT_EQ(status.bUnitStatus, c.status) << c.unit;
        EXPECT_EQ(status.bUnitFlags & 0x80, c.flags) << c.unit;
        EXPECT_EQ(status.qwBigBlocksLeftToRecover, c.left) << c.unit;
        EXPECT_EQ(status.dwBlocksLeftToRecover, c.left) << c.unit;
        EXPECT_EQ(status.bBigDriveRebuilding, c.rebuilding) << c.unit;
        EXPECT_EQ(status.wExtendedDriveRebuilding, 0xFFFF) << c.unit;
    }
}

TEST_F(InformationReadsTest, IdentifyControllerAndSubsystemShowFeaturesAndTemperatures)
{
    // The six features of the machine file are spread over several fields. The first flag word is
    // compared whole, so it must be exactly 0x9200 and an extra bit fails the test; the second is
    // masked, which leaves its other bits free.
    const IDENTIFY_CONTROLLER identify = recordOf<IDENTIFY_CONTROLLER>(legacyRead(0x11, 0, 512));
    EXPECT_EQ(identify.dwEvenMoreControllerFlags, (1U << 9) | (1U << 12) | (1U << 15));
    EXPECT_EQ(identify.dwYetMoreControllerFlags & (1U << 17), 1U << 17);
    EXPECT_EQ(identify.pbFeaturesSupported[6], 0x81);
    EXPECT_EQ(identify.pbFeaturesSupported[8], 0x01);
    EXPECT_EQ(identify.wEncryptionStatus, 0x0001);
    const SUBSYSTEM_PARAMETERS subsystem = recordOf<SUBSYSTEM_PARAMETERS>(legacyRead(0x66, 0, 1600));
    EXPECT_EQ(subsystem.bControllerTemperature, 61);
    EXPECT_EQ(subsystem.bCacheModuleTemperature, 40);
    EXPECT_EQ(subsystem.bSupercapTemperature, 35);
}

TEST_F(InformationReadsTest, ParametersAndMonitoringStatusAnswer)
{
    // CONTROLLER sets none of the values expected here, so they are what the emulator answers by
    // itself.
    const Passthrough parameters = legacyRead(0x64, 0, 512);
    EXPECT_EQ(parameters.commandStatus(), 0);
    EXPECT_EQ(recordOf<CONTROLLER_PARAMETERS>(parameters).bDriveConfigurationFlags, 0x80);
    EXPECT_EQ(recordOf<MNP_STATUS>(legacyRead(0x72, 0, 512)).wMNPDelay, 60);
    // The reply states its own total length, which here equals the 512 bytes asked for, so one
    // read gets all of it.
    const Passthrough expansion = legacyRead(0x59, 0, 512);
    EXPECT_EQ(expansion.commandStatus(), 0);
    EXPECT_EQ(recordOf<SENSE_EXPANSION_ABILITY>(expansion).dwTotalStructureLength, 512U);
}

TEST_F(InformationReadsTest, SurfaceStatusShowsTheScanAndTheParityInitialization)
{
    // The scan delay of 5 in the machine file is expected as 50, ten times the value. The current
    // volume is 1 because that logical drive is the one with a parity initialization in progress.
    const SURFACE_STATUS surface = recordOf<SURFACE_STATUS>(legacyRead(0x70, 0, 1536));
    EXPECT_EQ(surface.wSurfaceDelay, 50);
    EXPECT_EQ(surface.pbBigSurfaceAnalysisStatus[0], 0x05);
    EXPECT_EQ(surface.pbBigSurfaceAnalysisStatus[1], 0x00);
    EXPECT_EQ(surface.wCurrentVolume, 1);
    EXPECT_EQ(surface.bInitializationPercentageComplete, 40);
    // The current block is kept per physical drive. Logical drive 1 lies behind logical drive 0 on
    // the same members, so its position is one whole share plus 40 percent of the next: 97656320 +
    // 39062528 = 136718848. Drives 0 and 3 are members; drive 2 belongs to the other array and
    // stays at 0.
    const std::uint64_t perDrive = RAID_5_PER_DRIVE;
    EXPECT_EQ(surface.pdwBigCurrentBlock[0], perDrive + perDrive * 40 / 100);
    EXPECT_EQ(surface.pdwBigCurrentBlock[3], perDrive + perDrive * 40 / 100);
    EXPECT_EQ(surface.pdwBigCurrentBlock[2], 0U);
    EXPECT_EQ(surface.pdwSurfaceAnalysisPassCount[1], 3U);
    EXPECT_EQ(surface.pdwSurfaceAnalysisPassTime[1], 3600U);
    EXPECT_EQ(surface.pdwBlocksReassigned[1], 2U);
    // The SAS family's 64 logical drives and 256 drives need the extended areas after the record.
    EXPECT_GT(surface.dwTotalStructureLength, 1536U);
    // The first reply gives the length to ask for in the second. Offsets to the extended areas
    // count from the start of the reply, and the entry sizes differ: 4 bytes for a pass count, 2
    // for a status, 8 for a current block. The values must repeat those of the fixed record.
    const Passthrough whole = legacyRead(0x70, 0, surface.dwTotalStructureLength);
    EXPECT_EQ(fieldAt<std::uint32_t>(whole.data, surface.dwOffsetToExtendedSurfaceAnalysisPassCount + 4 * 1), 3U);
    EXPECT_EQ(fieldAt<std::uint16_t>(whole.data, surface.dwOffsetToExtendedSurfaceAnalysisStatus + 2 * 0), 0x05);
    EXPECT_EQ(fieldAt<std::uint64_t>(whole.data, surface.dwOffsetToExtendedCurrentBlock + 8 * 3), perDrive + perDrive * 40 / 100);
}

TEST_F(InformationReadsTest, MonitoringStatisticsCarryTheDrivesCounters)
{
    // The last argument selects the drive in its top byte, as in identifyDrive; this one asks for
    // drive 0.
    const Passthrough sent = legacyRead(0xA0, 0, 512, 0);
    ASSERT_EQ(sent.commandStatus(), 0);
    const SENSE_MNP_STATISTICS statistics = recordOf<SENSE_MNP_STATISTICS>(sent);
    // The reference time is in minutes: 100 service hours * 60 = 6000. A counter that the machine
    // file leaves out, such as the hard write errors, reads as 0.
    EXPECT_EQ(statistics.dwReferenceTime, 6000U);
    EXPECT_EQ(statistics.dwReadErrorsHard, 3U);
    EXPECT_EQ(statistics.qwSectorsRead, 123456U);
    EXPECT_EQ(statistics.wBadTargetCount, 1U);
    EXPECT_EQ(statistics.dwWriteErrorsHard, 0U);
    // The controller has six drives, so number 9 doesn't exist and the command itself fails with
    // status 4.
    EXPECT_EQ(legacyRead(0xA0, 0, 512, 9U << 24).commandStatus(), 4);
}

TEST_F(InformationReadsTest, EraseProgressHasAWordPerPhysicalAndLogicalDrive)
{
    // A short read first learns the total length, then the whole reply is fetched, because the two
    // tables don't fit into 512 bytes: 256 words for the physical drives alone fill that.
    const std::uint32_t length = recordOf<ERASE_STATE>(legacyRead(0xE5, 0, 512)).dwTotalStructureLength;
    const Passthrough sent = legacyRead(0xE5, 0, length);
    ASSERT_EQ(sent.commandStatus(), 0);
    const ERASE_STATE erase = recordOf<ERASE_STATE>(sent);
    EXPECT_EQ(erase.wMaximumPhysicalDevicesSupported, 256);
    EXPECT_EQ(erase.wMaximumLogicalDevicesSupported, 64);
    // Reads one drive's word from a table that starts at the given offset.
    const auto word = [&](std::uint32_t offset, unsigned index) { return fieldAt<std::uint16_t>(sent.data, offset + 2 * index); };
    // The high byte is the percentage: 0x32 is 50 for the running erase of drive 4, and 0 for the
    // queued erase of logical drive 3. Drives without an erase have a word of 0.
    EXPECT_EQ(word(erase.wOffsetToPhysicalDriveEraseState, 4), 0x3222);
    EXPECT_EQ(word(erase.wOffsetToPhysicalDriveEraseState, 0), 0);
    EXPECT_EQ(word(erase.wOffsetToLogicalDriveEraseState, 3), 0x0041);
    EXPECT_EQ(word(erase.wOffsetToLogicalDriveEraseState, 2), 0);
    // The physical table must end before the logical one begins, and the logical table must end
    // exactly where the reply does, so neither overlaps nor is cut off.
    EXPECT_GE(erase.wOffsetToLogicalDriveEraseState, erase.wOffsetToPhysicalDriveEraseState + 2 * 256U);
    EXPECT_EQ(erase.wOffsetToLogicalDriveEraseState + 2 * 64U, length);
}

TEST_F(InformationReadsTest, TheSolidStateCacheAnswersItsStatisticsAndMemory)
{
    // The upper half of the last argument chooses which reply of this command is wanted: 1 and 3
    // are answered, while 7 is refused with status 4. With the argument left out, the same command
    // gives the cache configuration.
    const Passthrough statistics = legacyRead(0xC1, 1, 512, 1U << 16 | 2);
    ASSERT_EQ(statistics.commandStatus(), 0);
    EXPECT_EQ(recordOf<LU_CACHE_STATS>(statistics).bCacheState, 0x01);
    EXPECT_EQ(legacyRead(0xC1, 1, 512, 3U << 16).commandStatus(), 0);
    EXPECT_EQ(legacyRead(0xC1, 1, 512, 7U << 16).commandStatus(), 4);
    EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512)).bPercentReadCache, 10);
}

// The cache reply: a board runs its cache, and each fully charged battery sets its bit.
TEST(InformationReadsCache, TheBatteriesShowTheirChargeAndFailure)
{
    // Two batteries occupy bits 0 and 1, so 0x3 means both. Charging batteries appear in neither
    // mask: not yet charged, but not failed either.
    const struct {
        const char* status;
        std::uint16_t charged;
        std::uint16_t failed;
    } cases[] = {{"ok", 0x3, 0}, {"charging", 0, 0}, {"failed", 0, 0x3}};
    for (const auto& c : cases) {
        // The quotes around the status come from the raw strings: the first ends with an opening
        // quote and the last begins with the closing one. The machine lives for one round only, so
        // it is gone before the next is built.
        TestSupport::SimulatedMachine machine{machineWith(
            R"("model": "Vantis Praxt", "family": "sas", "slot": 2, "serialNumber": "SER9", "firmware": "3.00",
               "cache": {"size": "512 MiB"}, "battery": {"count": 2, "status": ")" +
            std::string(c.status) + R"("}, "drives": [])")};
        const auto cache = recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512));
        EXPECT_EQ(cache.wBatteryCount, 2) << c.status;
        EXPECT_EQ(cache.wBatteryStatus, c.charged) << c.status;
        EXPECT_EQ(cache.wFailedBatteries, c.failed) << c.status;
        EXPECT_EQ(cache.dwCacheFlags & 1U, 1U) << c.status;
    }
    // Without a cache entry in the file the whole flag word must be 0, not only the bit tested
    // above.
    TestSupport::SimulatedMachine without{machineWith(
        R"("model": "Vantis Praxt", "family": "sas", "slot": 2, "serialNumber": "SER9", "firmware": "3.00", "drives": [])")};
    EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512)).dwCacheFlags, 0U) << "no board, no cache";
}

// The cache reply gives its sizes in KiB (shift factor 0) while the total fits 16 bits, else
// in MiB (shift factor 10): the only two scales on which the sizes shifted by the factor and
// the sizes the diagnostic report multiplies (by 2048 for a factor of 10, else by 2) agree,
// both in 512-byte blocks.
TEST(InformationReadsCache, SizesComeInKiBOrInMiB)
{
    // 63 MiB is 64512 KiB and still fits 16 bits; 64 MiB is 65536 KiB, one too many, so the scale
    // changes there. With no percentages in the file a quarter goes to reads and the rest to
    // writes, each rounded down by itself: 65535 gives 16383 and 49151, together one less than the
    // total.
    const struct {
        const char* size;
        std::uint8_t shift;
        std::uint16_t total;
        std::uint16_t read;
        std::uint16_t write;
    } cases[] = {{"32 MiB", 0, 32768, 8192, 24576},
                 {"63 MiB", 0, 64512, 16128, 48384},
                 {"64 MiB", 10, 64, 16, 48},
                 {"512 MiB", 10, 512, 128, 384},
                 {"1 GiB", 10, 1024, 256, 768},
                 {"65535 MiB", 10, 65535, 16383, 49151}};
    for (const auto& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith(
            R"("model": "Vantis Praxt", "family": "sas", "slot": 2, "serialNumber": "SER9", "firmware": "3.00",
               "cache": {"size": ")" + std::string(c.size) + R"("}, "drives": [])")};
        const auto cache = recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512));
        EXPECT_EQ(cache.bMemorySizeShiftFactor, c.shift) << c.size;
        EXPECT_EQ(cache.wTotalMemorySize, c.total) << c.size;
        EXPECT_EQ(cache.wTotalAvailableMemorySize, c.total) << c.size;
        EXPECT_EQ(cache.wReadCacheSize, c.read) << c.size;
        EXPECT_EQ(cache.wWriteCacheSize, c.write) << c.size;
        // Works out the size in 512-byte blocks both ways. For 64 MiB, 64 * 2048 and (64 << 10) *
        // 2 are both 131072; for 32 MiB, 32768 * 2 and (32768 << 0) * 2 are both 65536.
        const std::uint64_t reportMultiplier = cache.bMemorySizeShiftFactor == 10 ? 2048 : 2;
        const std::uint64_t blocks = (std::uint64_t{cache.wTotalMemorySize} << cache.bMemorySizeShiftFactor) * 2;
        EXPECT_EQ(cache.wTotalMemorySize * reportMultiplier, blocks) << c.size;
        // The controller's identify record has no shift factor and gives the size in MiB for both
        // scales, so 32 MiB must be 32 there although the cache reply says 32768.
        const auto identify = recordOf<IDENTIFY_CONTROLLER>(legacyRead(0x11, 0, 512));
        EXPECT_EQ(std::uint64_t{identify.wTotalAvailableMemorySize} * 2048, blocks) << c.size;
    }
}

// A SCSI command to a physical drive behind the controller: the SAS family addresses the
// drive by its number.
Passthrough toDrive(unsigned number, const std::vector<std::uint8_t>& cdb, std::size_t size)
{
    // The drive number takes a single byte of the address, so this helper reaches only drives 0 to
    // 255. The size sets how many reply bytes there is room for.
    std::uint8_t lun[8] = {};
    lun[3] = 0xC0;
    lun[6] = static_cast<std::uint8_t>(number);
    lun[7] = 1;
    return TestSupport::sendPassthrough(cdb, std::vector<std::uint8_t>(size, 0), false, lun);
}

// SCSI fields have their high byte first: 0x03, 0xE8 gives 1000. Both bytes must lie inside the
// data, since the index isn't checked.
std::uint16_t big16(const std::vector<std::uint8_t>& data, std::size_t offset)
{
    return static_cast<std::uint16_t>(data[offset] << 8 | data[offset + 1]);
}

TEST_F(InformationReadsTest, ASataSolidStateDriveKeepsItsWearInItsLogs)
{
    // An ATA PASS-THROUGH (16) that carries READ LOG EXT (0x2F). Byte 8 is the log address, and
    // address 0 is the directory of logs.
    std::vector<std::uint8_t> cdb(16, 0);
    cdb[0] = 0x85;
    cdb[14] = 0x2F;
    const Passthrough directory = toDrive(1, cdb, 512);
    ASSERT_EQ(directory.scsiStatus(), 0);
    EXPECT_EQ(directory.data[0], 1);
    // The directory has one 16-bit word for each log address with the number of pages in that log,
    // so the entry for log 0xB6 starts at byte 364, low byte first.
    EXPECT_EQ(directory.data[2 * 0xB6], 1);
    cdb[8] = 0xB6;
    const Passthrough wear = toDrive(1, cdb, 512);
    ASSERT_EQ(wear.scsiStatus(), 0);
    EXPECT_EQ(big16(wear.data, 18), 1000);
    EXPECT_EQ(big16(wear.data, 26), 1234);
    EXPECT_EQ(big16(wear.data, 28), 0);
    // A log that the drive doesn't have ends in a check condition (2), and so does the same ATA
    // command sent to drive 0, which is a SAS drive.
    cdb[8] = 0x30;
    EXPECT_EQ(toDrive(1, cdb, 512).scsiStatus(), 2);
    EXPECT_EQ(toDrive(0, cdb, 512).scsiStatus(), 2);
}

TEST_F(InformationReadsTest, ASasSolidStateDriveKeepsItsWearInItsLogPages)
{
    // LOG SENSE of page 0 lists the supported pages: byte 3 is the length of the list, which
    // follows a four-byte header. Bytes 7 and 8 of the command are the allocation length, here
    // 256.
    const Passthrough supported = toDrive(2, {0x4D, 0, 0x00, 0, 0, 0, 0, 1, 0, 0}, 260);
    ASSERT_EQ(supported.scsiStatus(), 0);
    EXPECT_EQ(supported.data[3], 3);
    EXPECT_EQ((std::vector<std::uint8_t>(supported.data.begin() + 4, supported.data.begin() + 7)),
              (std::vector<std::uint8_t>{0x00, 0x2F, 0x36}));
    // The top two bits of byte 2 select the current values and the lower six the page: 0x76 is
    // page 0x36, and 0x6F below is page 0x2F.
    const Passthrough wear = toDrive(2, {0x4D, 0, 0x76, 0, 0, 0, 0, 0x10, 0, 0}, 260);
    EXPECT_EQ(big16(wear.data, 18), 2000);
    EXPECT_EQ(big16(wear.data, 26), 2000);
    EXPECT_EQ(big16(wear.data, 28), 0xFFFF);
    // The drive's tripped wear shows in the informational exceptions page as the additional sense
    // code 0x5D with qualifier 0x73.
    const Passthrough trip = toDrive(2, {0x4D, 0, 0x6F, 0, 0, 0, 0, 0, 0x10, 0}, 16);
    EXPECT_EQ(trip.data[8], 0x5D);
    EXPECT_EQ(trip.data[9], 0x73);
    // Bytes 5 and 6 make the page start at parameter 4, so that it comes first in a short reply.
    // The count 258 is 0x0102, two different bytes, so a swapped order would read 513 and fail.
    const Passthrough cycles = toDrive(2, {0x4D, 0, 0x6F, 0, 0, 0, 4, 1, 0, 0}, 12);
    EXPECT_EQ(big16(cycles.data, 10), 258);
    // The rotating drive keeps no such pages and refuses even the list of them.
    EXPECT_EQ(toDrive(0, {0x4D, 0, 0x00, 0, 0, 0, 0, 1, 0, 0}, 260).scsiStatus(), 2);
}

// The first written text is compared with the second, not with CONTROLLER, since the writer is
// free to lay out the file in its own way. Equality alone would miss a field dropped on the first
// write, so single values are then checked in the machine that was read back.
TEST(InformationReadsFile, TheConditionSurvivesAWriteBack)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(CONTROLLER), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    const Simulator::ControllerDescription& controller = second.machine.controllers[0];
    EXPECT_EQ(controller.health.features.size(), 6U);
    EXPECT_EQ(controller.health.surfaceScanDelay, 5U);
    EXPECT_EQ(controller.drives[0].health.counters.at("sectorsRead"), 123456U);
    EXPECT_TRUE(controller.drives[2].health.wear.tripped);
    EXPECT_EQ(controller.drives[4].health.erase.percent, 50U);
    EXPECT_EQ(controller.arrays[0].logicalDrives[0].health.rebuildingDrive, "1I:1:4");
    EXPECT_EQ(controller.arrays[0].logicalDrives[1].health.surfaceScan.seconds, 3600U);
}

// A controller text with one fault and the message it must produce. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct BrokenCase {
    const char* name;
    const char* controller;
    const char* message;
};

// GoogleTest finds this overload through the type's namespace. Without it a failing case would be
// shown as the raw bytes of the struct, which are just pointers.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenCondition : public ::testing::TestWithParam<BrokenCase> {};

// The message is compared whole, so it must start with the file name passed to the reader and hold
// nothing beyond the one complaint.
TEST_P(BrokenCondition, IsRefusedWithOneClearMessage)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(machineWith(GetParam().controller), "m.json");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, std::string("machine file m.json: ") + GetParam().message);
}

// Joins adjacent string literals into a controller with one rotating SAS drive. The extra text
// lands inside the drive's object, so it must be a literal itself and begin with a comma.
#define DRIVE(extra) R"("model": "M", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1", "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "1 GB", "type": "sas", "serialNumber": "D", "model": "M")" extra "}]"

// Each message leads with the path of the offending field. The last case needs more than its own
// field to be judged: 1I:1:9 is well formed, but the controller's only drive is at 1I:1:1.
INSTANTIATE_TEST_SUITE_P(
    InformationReadsFile, BrokenCondition,
    ::testing::Values(
        BrokenCase{"WearOfARotatingDrive", DRIVE(R"(, "wear": {"powerOnHours": 1, "used": 1})"),
                   "$.controllers[0].drives[0].wear: only solid-state drives report wear"},
        BrokenCase{"AnUnknownCounter", DRIVE(R"(, "counters": {"coffeeBreaks": 1})"),
                   "$.controllers[0].drives[0].counters.coffeeBreaks: unknown field"},
        BrokenCase{"PatternZero", DRIVE(R"(, "erase": {"state": "erasing", "pattern": 0})"),
                   "$.controllers[0].drives[0].erase.pattern: expected a pattern from 1 to 7"},
        BrokenCase{"AnUnknownEraseState", DRIVE(R"(, "erase": {"state": "shredding"})"),
                   "$.controllers[0].drives[0].erase.state: \"shredding\" is not one of \"queued\", \"erasing\", \"completed\", "
                   "\"failed\", \"aborted\""},
        BrokenCase{"AnUnknownFeature", R"("model": "M", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1",
                   "drives": [], "features": ["teleportation"])",
                   "$.controllers[0].features[0]: expected a feature the controller can report (see machines/README.md)"},
        BrokenCase{"AMissingRebuildingDrive", R"("model": "M", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1",
                   "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "1 GB", "type": "sas", "serialNumber": "D", "model": "M"}],
                   "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "1 MB", "status": "recovering",
                   "rebuildingDrive": "1I:1:9"}]}])",
                   "$.controllers[0].arrays[0].logicalDrives[0].rebuildingDrive: no drive of the controller is at 1I:1:9"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef DRIVE

} // namespace
