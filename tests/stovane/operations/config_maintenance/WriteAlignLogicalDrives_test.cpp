/*
 * Checks when `Operations::WriteAlignLogicalDrives` is available on an array and which commands it
 * sends when performed. `AlignmentTree` publishes the attributes of one array with two logical
 * drives and gives the stub a matching configuration record for each. The filter test spoils one
 * or two details of a fresh tree per case and compares the reason, while the other tests perform
 * the operation and inspect the commands the stub recorded. The tree also switches on a global
 * capability flag for as long as it lives, so the tests depend on its constructor and destructor
 * running in turn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MaintenanceWriteNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/WriteAlignLogicalDrives.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// Aligning the logical drives of an array: on which arrays it is offered and why not, and the
// configuration rewrites it sends for the logical drives that move.
namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CommonReason = Interface::MAVEMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::publish;

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;
// In bytes, like the alignment sizes published below. Divided by 512 it gives the 2048 blocks to
// which drive 1 moves.
constexpr std::uint32_t ONE_MIB = 1024 * 1024;

// A healthy data array of a controller with a transformation cache and a good cache, holding
// logical drives 0 (blocks 0 to 999, aligned on 512 bytes) and 1 (blocks 1000 to 1499), while
// the array asks for 1 MiB: drive 1 has to move to block 2048.
struct AlignmentTree {
    AlignmentTree()
    {
        // This flag is global and not part of the tree. Without it the filter answers "not
        // applicable" even for a healthy array.
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = true;
        publish(*tree.controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, Controller::ATTR_NAME_CACHE_STATUS, Controller::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*tree.controller, Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "256");
        array = tree.addArray(1, {{1, 2}, {0, 1}});
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE);
        // The distance drive 1 has to move: 2048 - 1000 = 1048 blocks. This is within the 5000
        // free blocks published next, so the filter lets the array through.
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "1048");
        publish(*array, ArrayNames::ATTR_NAME_FREE_BLOCKS, "5000");
        // After the move drive 1 ends at 2048 + 500 = 2548, well inside 4000. A later test lowers
        // this value to reach the limit.
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "4000");
        publish(*array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, std::to_string(ONE_MIB).c_str());
        // Needs `array` to be set already, since the helper adds the drive under it.
        first = addLogicalDrive(0, 0, 1000);
        second = addLogicalDrive(1, 1000, 500);
    }
    // Clears the flag so that it does not stay on for tests that run later in the same process.
    ~AlignmentTree() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
    // A copy would clear the global flag when destroyed while the original tree still needed it.
    AlignmentTree(const AlignmentTree&) = delete;
    AlignmentTree& operator=(const AlignmentTree&) = delete;

    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, std::uint64_t offset, std::uint64_t blocks)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        publish(*drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocks).c_str());
        publish(*drive, DriveNames::ATTR_NAME_ALIGNMENT_SIZE, "512");
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "512");
        // The record repeats the offset and block count published on the drive. The tree and the
        // controller thus tell the same story, and a rewrite that starts from the record can be
        // compared with the published values. Both fields hold 32 bits, so larger numbers would be
        // cut off.
        LOGICAL_DRIVE_CONFIG record{};
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.dwBlocksPerDrive = static_cast<std::uint32_t>(blocks);
        record.wDistribution = 512;
        record.dwTotalStructureLength = sizeof record;
        // Answers are kept per logical drive number, so each drive gets its own record back.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        return drive;
    }

    // Gives the filter's verdict as one text, so that the table can compare "available" and the
    // reasons in the same way.
    std::string reason()
    {
        Operations::WriteAlignLogicalDrives operation;
        const Core::FilterReturn answer = operation.GetFilter()->Apply(array);
        return answer.m_available ? std::string("available")
                                  : std::string(answer.GetValueFor(CommonReason::ATTR_NAME_UNAVAILABLE_REASON).c_str());
    }

    // The opcodes sent, a repeated one counted once (a first read may probe its size).
    std::vector<std::uint8_t> opcodesSent() const
    {
        std::vector<std::uint8_t> sent = stub.opcodes();
        // `std::unique` drops only neighbouring repeats: 0x50, 0x50, 0x54, 0x50, 0x54 becomes
        // 0x50, 0x54, 0x50, 0x54. Two writes in a row would also shrink to one, so tests that
        // count writes use `sentWith` instead.
        sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
        return sent;
    }

    static LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
    {
        // Starts from zeros, so fields beyond the end of a short payload read as 0.
        LOGICAL_DRIVE_CONFIG record{};
        std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
        return record;
    }

    ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::LogicalDrive> first;
    Common::shared_ptr<Schema::LogicalDrive> second;
};

TEST(AlignLogicalDrivesFilter, TheFirstFailingTestGivesTheReason)
{
    using Change = std::function<void(AlignmentTree&)>;
    const auto setText = [](const char* name, const char* value) {
        // Captures the two pointers by value because the parameters are gone when the change is
        // applied. The texts themselves must outlive the table, as literals and name constants do.
        return [name, value](AlignmentTree& test) { publish(*test.array, name, value); };
    };
    // Some cases spoil two things at once to pin down which check comes first. Others sit on a
    // limit: 5000 blocks needed with 5000 free is available, 5001 is not. A needed count without
    // digits reads as 0 and passes, whereas a free count that is not there at all gives "unknown".
    const struct {
        const char* what;
        Change change;
        std::string expected;
    } cases[] = {
        {"a healthy unaligned array", [](AlignmentTree&) {}, "available"},
        {"alignment switched off",
         [](AlignmentTree&) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; },
         CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"a cache array, alignment switched off",
         [](AlignmentTree& test) {
             // Two obstacles at once: the reason is about the drive type, so the array type is
             // checked before the alignment flag.
             Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false;
             publish(*test.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a controller with a cache logical drive", [](AlignmentTree& test) {
             publish(*test.tree.controller, Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "1");
         }, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE},
        {"no logical drive in the map, the cache failed too",
         [](AlignmentTree& test) {
             // Puts an array with physical drive 5 and no logical drives in place of the usual
             // one. The cache is failed as well, yet the answer stays "unknown", so the check for
             // logical drives comes before the one for the cache.
             test.array = test.tree.addArray(2, {{5}, {}});
             publish(*test.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
             publish(*test.tree.controller, Controller::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_FAILED");
         },
         CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
        {"a controller not OK", [](AlignmentTree& test) {
             publish(*test.tree.controller, Controller::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
         }, StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"a transforming array", setText(ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"a failed cache", [](AlignmentTree& test) {
             publish(*test.tree.controller, Controller::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_FAILED");
         }, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
        {"no unaligned logical drive", setText(ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
                                               ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_UNALIGNED_LOGICAL_DRIVES},
        {"as many blocks needed as free", setText(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "5000"), "available"},
        {"one block more needed than free", setText(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "5001"),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENOUGH_SPACE_FOR_ALIGNMENT},
        {"a count without digits reads 0", setText(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "many"), "available"},
        {"no free block count", [](AlignmentTree& test) { test.array->UnpublishAttribute(ArrayNames::ATTR_NAME_FREE_BLOCKS); },
         CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
        {"an array not OK holding a failed logical drive",
         [](AlignmentTree& test) {
             // Both the array and one of its drives have failed, and the array's status is the one
             // reported. The next case leaves the array OK to reach the check of the drives.
             publish(*test.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED);
             publish(*test.second, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"a failed logical drive in an OK array",
         [](AlignmentTree& test) { publish(*test.second, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Each case changes its tree, so none can be shared. The destructor at the end of the
        // round clears the global flag and the next constructor sets it again, which undoes the
        // cases that switch it off.
        AlignmentTree fresh;
        item.change(fresh);
        EXPECT_EQ(fresh.reason(), item.expected);
        EXPECT_TRUE(fresh.stub.tolk.empty()) << "the filter sends nothing";
    }
}

// Inherits the tree, so its members can be used directly in the tests. GoogleTest makes a new
// object per test, which gives each one a fresh tree and an empty command log.
class AlignLogicalDrives : public ::testing::Test, protected AlignmentTree {};

TEST_F(AlignLogicalDrives, EachMovedDriveIsReadThenRewrittenWithItsAlignedOffset)
{
    const Core::OperationReturn result = ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives);
    EXPECT_TRUE(result.IsSuccess());
    // Each read is followed by its own write before the next drive is read. Drive 0 already starts
    // on a multiple of 2048 blocks, but its published alignment of 512 bytes differs from the
    // array's 1 MiB, so it is rewritten too.
    EXPECT_EQ(opcodesSent(), (std::vector<std::uint8_t>{SENSE_CONFIGURATION, CHANGE_CONFIGURATION, SENSE_CONFIGURATION,
                                                        CHANGE_CONFIGURATION}))
        << "drive 0 keeps its offset but takes the array's alignment";
    const std::vector<ReadsTest::TolkSent> writes = stub.sentWith(CHANGE_CONFIGURATION);
    // Must hold before `writes[0]` and `writes[1]` are used.
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(writes[0].unit & 0xFFFF, 0U);
    EXPECT_EQ(writes[1].unit & 0xFFFF, 1U);
    const LOGICAL_DRIVE_CONFIG moved = recordOf(writes[1]);
    // Block 1000, where drive 1 started, rounded up to the next multiple of 2048.
    EXPECT_EQ(moved.dwDataOffset, 2048U);
    // The field holds a power of two and not a size: 2 to the power of 11 is 2048.
    EXPECT_EQ(moved.bLogicalDriveAlignment, 11) << "2048 blocks";
    EXPECT_EQ(moved.dwBlocksPerDrive, 500U) << "the rest of the record is the controller's";
    EXPECT_EQ(moved.wDistribution, 512);
    EXPECT_EQ(recordOf(writes[0]).dwDataOffset, 0U);
}

TEST_F(AlignLogicalDrives, AFailingStepLeavesTheDrivesWrittenBeforeIt)
{
    // Lets the first write through and fails the one for drive 1, so the run breaks off halfway.
    stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 1);
    const Core::OperationReturn result = ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    // The failed write is in the stub's record as well, which makes two. There is no third one, so
    // drive 0 is not written back to its old state.
    EXPECT_EQ(stub.sentWith(CHANGE_CONFIGURATION).size(), 2U) << "drive 0 was rewritten before drive 1 failed";

}

TEST_F(AlignLogicalDrives, AFailedReadSendsNoWrite)
{
    // Fails the read for drive 0, the first command of the run. Drive 1 could still be read, but
    // the absence of any write shows that the run ends there and does not go on to the next drive.
    stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, 0);
    EXPECT_FALSE(ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives).IsSuccess());
    EXPECT_TRUE(stub.sentWith(CHANGE_CONFIGURATION).empty()) << "no write after a failed read";
}

TEST_F(AlignLogicalDrives, APlanThatDoesNotFitSendsNothing)
{
    // One block short of the 2548 at which drive 1 would end. Not even the read for drive 0 is
    // sent, so the whole plan is checked before the first command.
    publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "2547");
    const Core::OperationReturn result = ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(stub.tolk.empty());

    // The same tree can be used again because the refused run sent nothing and so changed nothing
    // on the controller.
    publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "2548");
    EXPECT_TRUE(ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives).IsSuccess()) << "ending on the last block fits";
}

TEST_F(AlignLogicalDrives, AnAlignedArrayIsLeftAsItIs)
{
    // Now the array asks for the 512 bytes that both drives already have, and neither offset has
    // to change. The array is still published as having unaligned logical drives, but the run goes
    // by the sizes and offsets and sends nothing.
    publish(*array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "512");
    publish(*first, DriveNames::ATTR_NAME_ALIGNMENT_SIZE, "512");
    EXPECT_TRUE(ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives).IsSuccess());
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(AlignLogicalDrives, EachRunBuildsItsPlanAfresh)
{
    ASSERT_TRUE(ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives).IsSuccess());
    EXPECT_EQ(stub.sentWith(CHANGE_CONFIGURATION).size(), 2U);
    // The tree as the next read shows the aligned drives: nothing left to move.
    for (const auto& drive : {first, second}) {
        // The alignment size has to be updated on both drives. A drive still published with 512
        // bytes would be rewritten again even with its offset in place, as drive 0 is in the first
        // run.
        publish(*drive, DriveNames::ATTR_NAME_ALIGNMENT_SIZE, std::to_string(ONE_MIB).c_str());
    }
    // Only drive 1 moved, so only its offset changes. The stub's records still hold the old
    // values, which does not matter here because the second run reads none of them.
    publish(*second, DriveNames::ATTR_NAME_DATA_OFFSET, "2048");
    // Empties the record of the first run, so that the check below sees only what the second one
    // sends.
    stub.tolk.clear();
    EXPECT_TRUE(ReadsTest::perform(*array, new Operations::WriteAlignLogicalDrives).IsSuccess());
    EXPECT_TRUE(stub.tolk.empty()) << "the second run does not reuse the first run's plan";
}

} // namespace
