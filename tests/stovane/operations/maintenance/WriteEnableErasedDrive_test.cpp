/*
 * Checks when a drive may be put back into service after an erase, and what is sent to do it. Each
 * test publishes an erase status on drive 9 of a new tree, then asks the operation's filter or
 * performs the operation through run and reads the request back from the tree. The stop operation
 * is checked against the same statuses, and in none of them are both operations available.
 */
#include "EraseTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveEraseNames.h"
#include "operations/maintenance/WriteEnableErasedDrive.h"
#include "operations/maintenance/WriteStopDriveErase.h"

namespace {

using namespace EraseTest;

namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

// Asks only the filter of a newly made operation and performs nothing, so it can be called for
// several operations on one drive.
template <class Operation>
std::string availability(const Common::shared_ptr<Core::Device>& device)
{
    Operation operation;
    return answerOf(operation.GetFilter()->Apply(device));
}

TEST(WriteEnableErasedDrive, AnErasedDriveReturnsToServiceByTheClearingWord)
{
    EraseTree tree;
    auto drive = tree.addDrive(9, "1000");
    publish(*drive, LogicalNames::ATTR_NAME_ERASE_STATUS, LogicalNames::ATTR_VALUE_ERASE_STATUS_COMPLETED);
    // An ASSERT, so the test ends here if the drive is not offered, and the checks on the request
    // below do not run.
    ASSERT_EQ(availability<Operations::WriteEnableErasedDrive>(drive), AVAILABLE);
    const Core::OperationReturn result = run(*drive, Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteEnableErasedDrive));
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // The word's index is the drive's number, here 9 of 128. With two bytes a word, the block from
    // 64 ends at 320, where the 32 words of the logical drives begin; those have to stay zero.
    EXPECT_EQ(tree.requestWords(64, 128), EraseTree::onlyWord(128, 9, 0x0002));
    EXPECT_EQ(tree.requestWords(320, 32), std::vector<std::uint16_t>(32, 0));
}

TEST(WriteEnableErasedDrive, OnlyACompletedEraseIsOfferedAndStopTakesTheOthers)
{
    struct Case {
        const char* eraseStatus;
        std::string enable;
        std::string stop;
    };
    // With no status both operations give the same reason. A completed erase can only be enabled,
    // while one that is running, failed or aborted can only be stopped.
    const Case cases[] = {
        {nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_COMPLETED, AVAILABLE, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_ERASING, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED, AVAILABLE},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_FAILED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED, AVAILABLE},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_ABORTED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED, AVAILABLE},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so the status published for one cannot carry over into the
        // next.
        EraseTree tree;
        auto drive = tree.addDrive(9, "1000");
        if (c.eraseStatus != nullptr) {
            publish(*drive, LogicalNames::ATTR_NAME_ERASE_STATUS, c.eraseStatus);
            publish(*drive, DriveNames::ATTR_NAME_ERASE_PATTERN, DriveNames::ATTR_VALUE_ERASE_PATTERN_2);
        }
        // The case without a status has a null pointer there, so it gets a label of its own for
        // the failure message.
        const char* what = c.eraseStatus != nullptr ? c.eraseStatus : "no erase";
        EXPECT_EQ(availability<Operations::WriteEnableErasedDrive>(drive), c.enable) << what;
        EXPECT_EQ(availability<Operations::WriteStopDriveErase>(drive), c.stop) << what;
    }
}

TEST(WriteEnableErasedDrive, ARemoteDriveIsRefusedBeforeTheControllersStatus)
{
    EraseTree tree;
    auto drive = tree.addDrive(9, "1000");
    publish(*drive, LogicalNames::ATTR_NAME_ERASE_STATUS, LogicalNames::ATTR_VALUE_ERASE_STATUS_COMPLETED);
    publish(*drive, ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE);
    // Two refusals now apply at once, and the completed erase would otherwise make the drive
    // available. The expected reason therefore shows which of the two tests comes first.
    publish(*tree.tree.controller, ControllerNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
    EXPECT_EQ(availability<Operations::WriteEnableErasedDrive>(drive),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

} // namespace
