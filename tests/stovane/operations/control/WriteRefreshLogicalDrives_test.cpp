/*
 * Checks the operation that writes the logical drive configurations of an array back to the
 * controller, so that a repaired drive stops counting as failed. RefreshTree builds the array with
 * its drives and scripts a configuration record and a status record per logical drive. The
 * availability test varies the published attributes and asks only the filter. The other tests run
 * the operation and compare the order of commands the stub recorded, since for each logical drive
 * the configuration is read first, then the status, and the status code chooses the writes that
 * follow.
 */
#include "DriveControlTree.h"

#include <gtest/gtest.h>

#include <cstring>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/SpareDriveNames.h"
#include "interface/StorageModNames.h"
#include "operations/control/WriteRefreshLogicalDrives.h"

namespace {

using namespace DriveControlTest;
using ReadsTest::publish;

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SENSE_STATUS = 0x12;
// Byte offsets at which the two scripted records carry their own total length as a 32-bit value:
// 512 for the configuration and 1536 for the status.
constexpr std::size_t CONFIGURATION_LENGTH_FIELD = 256;
constexpr std::size_t STATUS_LENGTH_FIELD = 1020;
constexpr std::size_t STATUS_RECORD = 1536;

// An array on drives 0 and 1 whose logical drives are those given, each answering a
// configuration record marked with its number and the status code given.
struct RefreshTree : DriveControlTree {
    // The number selects the scripted answers and the status code becomes byte 0 of the status
    // record.
    struct Volume {
        std::uint16_t number;
        std::uint8_t statusCode;
    };

    // A null cache size or status leaves that attribute unpublished, which is different from
    // publishing "0" or an OK status.
    explicit RefreshTree(const std::vector<Volume>& volumes, const char* cacheSize = "1024",
                         const char* status = ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE)
    {
        std::vector<std::uint32_t> numbers;
        for (const Volume& volume : volumes) {
            numbers.push_back(volume.number);
        }
        // The array has to exist before the drives below, which are associated with it or added
        // beneath it.
        array = tree.addArray(1, {{0, 1}, numbers});
        if (status != nullptr) {
            publish(*array, ArrayNames::ATTR_NAME_STATUS, status);
        }
        if (cacheSize != nullptr) {
            publish(*tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, cacheSize);
        }
        for (std::uint16_t number : {0, 1}) {
            auto drive = tree.addPhysicalDrive(number, 0x6000 + number);
            publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
            associate(*array, ArrayNames::ASSOCIATION_DATA_DRIVE, drive);
            drives.push_back(drive);
        }
        for (const Volume& volume : volumes) {
            tree.addLogicalDrive(volume.number, 0x4200 + volume.number, array.get());
            ReadsTest::Bytes record(512, 0);
            for (std::size_t i = 0; i < CONFIGURATION_LENGTH_FIELD; ++i) {
                // The pattern differs by volume, so a record written to the wrong logical drive is
                // noticed: volume 1 begins 1, 8, 15 and volume 2 begins 2, 9, 16. The cast keeps
                // the low byte once the sum passes 255.
                record[i] = static_cast<std::uint8_t>(i * 7 + volume.number);
            }
            const auto length = static_cast<std::uint32_t>(record.size());
            // Copied bytewise because the field lies inside a byte buffer; the length is stored in
            // the byte order of the host.
            std::memcpy(&record[CONFIGURATION_LENGTH_FIELD], &length, sizeof length);
            records.push_back(record);
            // The last argument ties the answer to one logical drive, so each drive reads back its
            // own record.
            stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, record, volume.number);
            ReadsTest::Bytes statusRecord(STATUS_RECORD, 0);
            statusRecord[0] = volume.statusCode;
            const auto statusLength = static_cast<std::uint32_t>(statusRecord.size());
            std::memcpy(&statusRecord[STATUS_LENGTH_FIELD], &statusLength, sizeof statusLength);
            stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, statusRecord, volume.number);
        }
    }

    std::string availability()
    {
        Operations::WriteRefreshLogicalDrives operation;
        return answerOf(operation.GetFilter()->Apply(array));
    }

    Core::OperationReturn refresh() { return ReadsTest::perform(*array, new Operations::WriteRefreshLogicalDrives); }

    Common::shared_ptr<Schema::Array> array;
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    // Kept in the order of the volumes given, so volumes numbered from 1 are found at their number
    // minus one.
    std::vector<ReadsTest::Bytes> records;
};

TEST(WriteRefreshLogicalDrives, OfferedOnlyOnAnArrayThatStillCountsARepairedDriveFailed)
{
    struct Case {
        const char* what;
        bool logicalDrive;
        const char* status;
        bool failedDataDrive;
        const char* cacheSize;
        const char* expected;
    };
    const char* const failedDrive = ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE;
    // The rows with two obstacles fix the order of the checks: a missing logical drive is reported
    // before an OK status, and a failed data drive before a zero cache size. An unpublished status
    // counts as OK and an unknown cache size as zero.
    const Case cases[] = {
        {"ready", true, failedDrive, false, "1024", AVAILABLE},
        {"no logical drive", false, failedDrive, false, "1024", Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"no logical drive, status ok", false, ArrayNames::ATTR_VALUE_STATUS_OK, false, "1024",
         Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"status ok", true, ArrayNames::ATTR_VALUE_STATUS_OK, false, "1024", Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK},
        {"no status", true, nullptr, false, "1024", Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK},
        {"data drive still failed", true, failedDrive, true, "1024", Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE},
        {"no transformation cache", true, failedDrive, false, "0", Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"cache size unknown", true, failedDrive, false, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"failed drive before cache", true, failedDrive, true, "0", Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE},
    };
    for (const Case& c : cases) {
        RefreshTree tree(c.logicalDrive ? std::vector<RefreshTree::Volume>{{1, 0}} : std::vector<RefreshTree::Volume>{}, c.cacheSize,
                         c.status);
        // Replaces the OK status the constructor published for the second drive.
        if (c.failedDataDrive) {
            publish(*tree.drives[1], DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
        }
        EXPECT_EQ(tree.availability(), c.expected) << c.what;
    }
}

TEST(WriteRefreshLogicalDrives, WritesEachRecordBackAsReadTheWayItsStatusAsks)
{
    // The three status codes cover both ways of writing: code 1 is answered with 0x51 alone, codes
    // 0 and 3 with 0x54 followed by 0x52. Each entry of the expected list is the opcode in hex and
    // the logical drive number.
    RefreshTree tree({{1, 1}, {2, 0}, {3, 3}});
    const Core::OperationReturn result = tree.refresh();
    EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"50/1", "12/1", "51/1", "50/2", "12/2", "54/2", "52/2", "50/3", "12/3",
                                                     "54/3", "52/3"}));
    std::size_t written = 0;
    for (const ReadsTest::TolkSent& sent : tree.stub.tolk) {
        if (sent.opcode == 0x51 || sent.opcode == 0x54) {
            // The logical drive number is in the low 16 bits of the unit, and the volumes here are
            // numbered 1 to 3, so one less is the index of the record.
            const std::size_t volume = (sent.unit & 0xFFFF) - 1;
            // The whole record must come back unchanged, its length field included.
            EXPECT_EQ(sent.data, tree.records.at(volume)) << std::hex << int(sent.opcode);
            ++written;
        }
        if (sent.opcode == 0x52) {
            EXPECT_EQ(sent.length, 0U);
        }
    }
    // Without this count the test would pass even if the loop had met no write at all.
    EXPECT_EQ(written, 3U);
}

TEST(WriteRefreshLogicalDrives, TheFirstFailedCommandEndsTheRun)
{
    struct Case {
        std::uint8_t failing;
        std::vector<std::string> sent;
    };
    // Status code 0 leads through all four commands, so each can be made to fail in turn, and the
    // list ends with the one that failed.
    const Case cases[] = {
        {SENSE_CONFIGURATION, {"50/1"}},
        {SENSE_STATUS, {"50/1", "12/1"}},
        {0x54, {"50/1", "12/1", "54/1"}},
        {0x52, {"50/1", "12/1", "54/1", "52/1"}},
    };
    for (const Case& c : cases) {
        RefreshTree tree({{1, 0}, {2, 0}});
        // Only the commands for logical drive 1 fail. Drive 2 would answer properly, so its
        // absence from the list shows that the run really ended.
        tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, c.failing, 1);
        const Core::OperationReturn result = tree.refresh();
        EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_FAILURE) << int(c.failing);
        EXPECT_EQ(text(result, Result::ATTR_NAME_SCSI_SENSE_KEY), "5") << int(c.failing);
        EXPECT_EQ(tree.sent(), c.sent) << int(c.failing);
    }
}

} // namespace
