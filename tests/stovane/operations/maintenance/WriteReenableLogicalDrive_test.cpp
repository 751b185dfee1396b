/*
 * Checks when a disabled logical drive may be re-enabled and which command does it. ReenableTree
 * builds the drive with the wanted reasons for being disabled; availability() asks the operation's
 * filter, and reenable() runs the operation and lets the stub record what was sent. The two paths
 * are separate, so a test can run the operation on a drive that the filter would refuse. An expand
 * failure and a pending media exchange each have their own command, and at most one is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveControlNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/maintenance/WriteReenableLogicalDrive.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

namespace {

using ReadsTest::publish;

namespace ArrayNames = Interface::StorageMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr const char* AVAILABLE = "available";
constexpr std::uint8_t BYPASS_VOLUME_STATE = 0x52;
constexpr std::uint8_t ACCEPT_MEDIA_EXCHANGE = 0xE0;

// Logical drive 4 of an array in the status given, disabled for the reasons given.
struct ReenableTree {
    // A null arrayStatus leaves the attribute unpublished, which is a case of its own: the filter
    // treats it like a status that is not OK.
    ReenableTree(const char* arrayStatus, bool expandFailure, bool mediaExchange)
    {
        if (arrayStatus != nullptr) {
            publish(*tree.array, ArrayNames::ATTR_NAME_STATUS, arrayStatus);
        }
        drive = tree.addLogicalDrive(4, 0x4204);
        if (expandFailure) {
            publish(*drive, LogicalNames::ATTR_NAME_EXPAND_FAILURE, LogicalNames::ATTR_VALUE_EXPAND_FAILURE_TRUE);
        }
        if (mediaExchange) {
            publish(*drive, LogicalNames::ATTR_NAME_MEDIA_EXCHANGE_READY, LogicalNames::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE);
        }
    }

    // Reduces the filter's answer to one string, either AVAILABLE or the reason, so that a table
    // row needs a single expected value. The reason is copied into the returned string before the
    // temporary behind c_str() is destroyed.
    std::string availability()
    {
        Operations::WriteReenableLogicalDrive operation;
        const Core::FilterReturn answer = operation.GetFilter()->Apply(drive);
        return answer.m_available ? AVAILABLE
                                  : answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
    }

    // Runs the operation without asking availability() first.
    Core::OperationReturn reenable() { return ReadsTest::perform(*drive, new Operations::WriteReenableLogicalDrive); }

    // Declared ahead of the tree, so the stub is constructed before it and destroyed after it.
    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

TEST(WriteReenableLogicalDrive, OfferedOnADisabledLogicalDriveOfASoundArray)
{
    struct Case {
        const char* what;
        const char* arrayStatus;
        bool expandFailure;
        bool mediaExchange;
        bool backup;
        const char* expected;
    };
    const char* const ok = ArrayNames::ATTR_VALUE_STATUS_OK;
    // Some rows break two rules at once and so fix the order of the tests. A backup drive on a
    // failed array reports its type, so the type comes before the array status; a drive that is
    // not disabled on a failed array reports the array, so the status comes before the disabled
    // check. A spare that is too small does not count against the array.
    const Case cases[] = {
        {"expand failure", ok, true, false, false, AVAILABLE},
        {"media exchange", ok, false, true, false, AVAILABLE},
        {"both", ok, true, true, false, AVAILABLE},
        {"spare too small", ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL, true, false, false, AVAILABLE},
        {"not disabled", ok, false, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED},
        {"initializing", ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE, true, false, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"failed drive", ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE, true, false, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"array not ok and drive not disabled", ArrayNames::ATTR_VALUE_STATUS_FAILED, false, false, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"no array status", nullptr, true, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"backup", ArrayNames::ATTR_VALUE_STATUS_FAILED, true, false, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
    };
    for (const Case& c : cases) {
        ReenableTree tree(c.arrayStatus, c.expandFailure, c.mediaExchange);
        if (c.backup) {
            // The constructor has no parameter for the drive type, so it is published here, before
            // the filter is asked.
            publish(*tree.drive, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP);
        }
        EXPECT_EQ(tree.availability(), c.expected) << c.what;
    }
}

TEST(WriteReenableLogicalDrive, SendsTheOneCommandTheDisabledStateAsksFor)
{
    struct Case {
        bool expandFailure;
        bool mediaExchange;
        std::vector<std::uint8_t> sent;
    };
    // When both reasons hold, the expand failure wins and the media exchange command is not sent.
    // With neither, the run succeeds and sends nothing.
    const Case cases[] = {
        {true, false, {BYPASS_VOLUME_STATE}},
        {false, true, {ACCEPT_MEDIA_EXCHANGE}},
        {true, true, {BYPASS_VOLUME_STATE}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        ReenableTree tree(ArrayNames::ATTR_VALUE_STATUS_OK, c.expandFailure, c.mediaExchange);
        const Core::OperationReturn result = tree.reenable();
        EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_STATUS).c_str()), Result::ATTR_VALUE_STATUS_SUCCESS);
        // The whole sequence is compared, so an extra command fails the test too. The two flags
        // are printed side by side: 10 is an expand failure alone.
        EXPECT_EQ(tree.stub.opcodes(), c.sent) << c.expandFailure << c.mediaExchange;
        for (const ReadsTest::TolkSent& sent : tree.stub.tolk) {
            // The logical drive number, 4 here, is in the low 16 bits of the unit; the mask drops
            // the bits above. The length of 0 shows that the command carries no data.
            EXPECT_EQ(sent.unit & 0xFFFF, 4U);
            EXPECT_EQ(sent.length, 0U);
        }
    }
}

TEST(WriteReenableLogicalDrive, ARefusedCommandIsReported)
{
    // Only the media exchange is pending, so the command made to fail is the one the operation
    // picks.
    ReenableTree tree(ArrayNames::ATTR_VALUE_STATUS_OK, false, true);
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, ACCEPT_MEDIA_EXCHANGE);
    const Core::OperationReturn result = tree.reenable();
    EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_STATUS).c_str()), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY).c_str()), "5");
    // The command appears once: a refusal is neither retried nor followed by the other command.
    EXPECT_EQ(tree.stub.opcodes(), std::vector<std::uint8_t>{ACCEPT_MEDIA_EXCHANGE});
}

} // namespace
