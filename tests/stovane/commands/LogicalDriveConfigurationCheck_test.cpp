/*
 * Feeds logical-drive configuration records to ReplyConsistency::logicalDriveConfiguration and
 * compares its verdict with the one each table row expects. A row builds its bytes from an empty
 * record or from threeDrives, usually with one detail altered, and names the drive limit that the
 * scripted controller reports. That limit decides which maps count: the rows of up to 128 drives
 * use the maps inside the fixed record, those of 256 drives the maps reached through the record's
 * own offsets.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/ReplyConsistency.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "tests/stovane/commands/LogicalDriveConfigRecords.h"
#include "tests/stovane/commands/ScriptedDevices.h"

// A logical drive's configuration record as the controller returned it holds together, or it
// is not taken for a configuration.
namespace {

using TestSupport::bytesOf;
using TestSupport::threeDrives;

constexpr std::uint16_t EXTENDED_MAP_OFFSET = 320;


// The record is a function, so its bytes are built when the test runs and not when the table is
// initialised.
struct RecordCase {
    // This also becomes the test's name, so two rows must still differ once their punctuation and
    // spaces are replaced.
    const char* name;
    std::uint16_t physicalDriveLimit;
    std::function<std::vector<std::uint8_t>()> record;
    bool consistent;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

// The same drives on a controller of 256 drives: the maps in the extended area.
std::vector<std::uint8_t> extendedThreeDrives(std::uint16_t mapOffset)
{
    LOGICAL_DRIVE_CONFIG record = threeDrives();
    // The fixed maps are emptied so that the drives can be found only through the extended ones.
    record.pbBigDriveAssignmentMap[0] = 0;
    record.pbBigSpareAssignmentMap[0] = 0;
    record.wOffsetToExtendedDriveAssignmentMap = mapOffset;
    // A map of 256 drives takes 32 bytes, so the spare map starts right behind the drive map.
    record.wOffsetToExtendedSpareAssignmentMap = mapOffset + 32;
    std::vector<std::uint8_t> bytes = bytesOf(record);
    // Both maps must fit before either is written; for an offset such as 0xF000 the writes would
    // land outside the vector.
    if (mapOffset + 64u <= bytes.size()) {
        bytes[mapOffset] = 0x07;
        bytes[mapOffset + 32u] = 0x08;
    }
    return bytes;
}

const RecordCase RECORD_CASES[] = {
    {"an unconfigured number", 128, [] { return bytesOf(LOGICAL_DRIVE_CONFIG{}); }, true},
    {"three data drives and a spare", 128, [] { return bytesOf(threeDrives()); }, true},
    {"more assigned drives than the map holds", 128,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         // The map 0x07 has three bits set, so a count of 4 disagrees with it.
         record.wAssignedDrives = 4;
         return bytesOf(record);
     },
     false},
    {"fewer assigned drives than the map holds", 128,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         record.wAssignedDrives = 2;
         return bytesOf(record);
     },
     false},
    {"a data drive beyond the controller's drives", 8,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         record.pbBigDriveAssignmentMap[0] = 0x03;
         // Bit 2 of byte 1 is drive 10, beyond a limit of 8. Three bits are still set, so the
         // count agrees and only the range can fail the record.
         record.pbBigDriveAssignmentMap[1] = 0x04;
         return bytesOf(record);
     },
     false},
    {"a spare beyond the controller's drives", 8,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         record.pbBigSpareAssignmentMap[0] = 0;
         // Bit 0 of byte 2 is drive 16. The data drives stay valid, so the refusal has to come
         // from the spare map.
         record.pbBigSpareAssignmentMap[2] = 0x01;
         return bytesOf(record);
     },
     false},
    {"the last drive the controller can hold", 8,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         // 0x83 names drives 0, 1 and 7, and 7 is the highest number under a limit of 8. The spare
         // moves to drive 2.
         record.pbBigDriveAssignmentMap[0] = 0x83;
         record.pbBigSpareAssignmentMap[0] = 0x04;
         return bytesOf(record);
     },
     true},
    {"extended maps inside the reply", 256, [] { return extendedThreeDrives(EXTENDED_MAP_OFFSET); }, true},
    {"an extended map offset beyond the reply", 256, [] { return extendedThreeDrives(0xF000); }, false},
    {"no extended map offset", 256, [] { return extendedThreeDrives(0); }, false},
    {"a total length no reply could carry", 128,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         record.dwTotalStructureLength = 0x00F20000;
         record.dwFixedStructureLength = sizeof record;
         return bytesOf(record);
     },
     false},
    {"lengths that fit", 128,
     [] {
         LOGICAL_DRIVE_CONFIG record = threeDrives();
         record.dwTotalStructureLength = sizeof record;
         record.dwFixedStructureLength = sizeof record;
         return bytesOf(record);
     },
     true},
    // Every byte changed on the way, as a faulty path might: no longer a configuration.
    {"a record with every byte changed", 128,
     [] {
         std::vector<std::uint8_t> bytes = bytesOf(threeDrives());
         for (std::size_t i = 0; i < bytes.size(); ++i) {
             // The mask grows by 11 from byte to byte and wraps at 256: 0x3C, 0x47, 0x52 and so
             // on.
             bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (0x3C + 11 * i));
         }
         return bytes;
     },
     false},
};

class ConfigurationRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ConfigurationRecord, HoldsTogetherOnlyWhenItsCountsAndMapsAgree)
{
    const RecordCase& c = GetParam();
    TestSupport::ScriptedTOLKDevice controller;
    // The limit has to be set before the check runs, since the check receives the controller along
    // with the bytes.
    controller.physicalDriveLimit = c.physicalDriveLimit;
    const std::vector<std::uint8_t> record = c.record();
    EXPECT_EQ(ReplyConsistency::logicalDriveConfiguration(controller, record.data(), record.size()), c.consistent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationRecord, ::testing::ValuesIn(RECORD_CASES),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             std::string name;
                             for (const char* letter = info.param.name; *letter != '\0'; ++letter) {
                                 // GoogleTest accepts only letters, digits and underscores here,
                                 // so "lengths that fit" becomes lengths_that_fit. The cast
                                 // matters because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*letter)) ? *letter : '_';
                             }
                             return name;
                         });

} // namespace
