#include "EraseTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveEraseNames.h"
#include "operations/maintenance/WriteStopDriveErase.h"

namespace {

using namespace EraseTest;

namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

Core::OperationReturn stop(Core::Device& drive)
{
    return run(drive, Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteStopDriveErase));
}

std::string availability(const Common::shared_ptr<Core::Device>& device)
{
    Operations::WriteStopDriveErase operation;
    return answerOf(operation.GetFilter()->Apply(device));
}

// A logical drive of the array whose record carries the erase's mark, or not, and a spare.
Common::shared_ptr<Schema::LogicalDrive> erasedLogicalDrive(EraseTree& tree, std::uint16_t number, bool marked)
{
    auto drive = tree.addLogicalDrive(number, LogicalNames::ATTR_VALUE_RAID_5, {5});
    ReadsTest::Bytes record = tree.records.back();
    record[BIOS_DISABLE_FLAG] = static_cast<std::uint8_t>(marked ? 0x06 : 0x04);
    tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, record, number);
    publish(*drive, LogicalNames::ATTR_NAME_ERASE_STATUS, LogicalNames::ATTR_VALUE_ERASE_STATUS_ERASING);
    return drive;
}

TEST(WriteStopDriveErase, APhysicalDrivesWordIsClearedAndNothingElseIsSent)
{
    EraseTree tree;
    auto drive = tree.addDrive(9, "1000");
    EXPECT_EQ(text(stop(*drive), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{SENSE_ERASE_STATE, ERASE_DRIVE}));
    EXPECT_EQ(tree.requestWords(64, 128), EraseTree::onlyWord(128, 9, 0x0002));
    EXPECT_EQ(tree.requestWords(320, 32), std::vector<std::uint16_t>(32, 0));
}

TEST(WriteStopDriveErase, ALogicalDrivesMarkIsTakenBack)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> logicalDrives;
        bool marked;
        std::vector<std::string> sent;
        bool sparesCleared;
    };
    const Case cases[] = {
        {"one of two logical drives", {0, 3}, true, {"E5/0", "E4/0", "50/3", "51/3"}, true},
        {"alone in its array", {3}, true, {"E5/0", "E4/0", "50/3", "51/3"}, false},
        {"a record without the mark", {0, 3}, false, {"E5/0", "E4/0", "50/3"}, false},
    };
    for (const Case& c : cases) {
        EraseTree tree(c.logicalDrives);
        if (c.logicalDrives.size() > 1) {
            tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5, {5});
        }
        auto drive = erasedLogicalDrive(tree, 3, c.marked);
        EXPECT_EQ(text(stop(*drive), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        EXPECT_EQ(tree.sent(), c.sent) << c.what;
        EXPECT_EQ(tree.requestWords(320, 32), EraseTree::onlyWord(32, 3, 0x0002)) << c.what;
        const std::vector<ReadsTest::TolkSent> written = tree.stub.sentWith(SET_CONFIGURATION);
        if (written.empty()) {
            continue;
        }
        const ReadsTest::Bytes& record = written.at(0).data;
        EXPECT_EQ(record[BIOS_DISABLE_FLAG], 0x04) << c.what << ": only the mark goes";
        EXPECT_EQ(record[SMALL_SPARE_MAP] == 0 && record[BIG_SPARE_MAP] == 0, c.sparesCleared) << c.what;
    }
}

TEST(WriteStopDriveErase, AFailedFollowUpIsNotReportedAndAFailedEraseCommandIs)
{
    {
        EraseTree tree({0, 3});
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        auto drive = erasedLogicalDrive(tree, 3, true);
        tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SET_CONFIGURATION);
        EXPECT_EQ(text(stop(*drive), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    }
    EraseTree tree({3});
    auto drive = erasedLogicalDrive(tree, 3, true);
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, ERASE_DRIVE);
    EXPECT_EQ(text(stop(*drive), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"E5/0", "E4/0"})) << "no follow-up";
}

TEST(WriteStopDriveErase, ARunningEraseThatCanBeStoppedIsOffered)
{
    struct Case {
        const char* eraseStatus;
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_COMPLETED, nullptr, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE, nullptr, AVAILABLE},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_ERASING, DriveNames::ATTR_VALUE_ERASE_PATTERN_2, AVAILABLE},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_FAILED, nullptr, AVAILABLE},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_ABORTED, nullptr, AVAILABLE},
        {LogicalNames::ATTR_VALUE_ERASE_STATUS_ERASING, DriveNames::ATTR_VALUE_ERASE_PATTERN_OVERWRITE,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED},
    };
    for (const Case& c : cases) {
        EraseTree tree;
        auto drive = tree.addDrive(9, "1000");
        if (c.eraseStatus != nullptr) {
            publish(*drive, LogicalNames::ATTR_NAME_ERASE_STATUS, c.eraseStatus);
        }
        if (c.pattern != nullptr) {
            publish(*drive, DriveNames::ATTR_NAME_ERASE_PATTERN, c.pattern);
        }
        EXPECT_EQ(availability(drive), c.expected) << (c.eraseStatus != nullptr ? c.eraseStatus : "no erase");
    }
}

TEST(WriteStopDriveErase, BackupsAreRefusedBeforeAnyOtherTest)
{
    EraseTree tree({3});
    auto logical = erasedLogicalDrive(tree, 3, true);
    publish(*logical, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP);
    publish(*logical, ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_EQ(availability(logical), Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);

    auto physical = tree.addDrive(9, "1000");
    publish(*tree.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
    SpareTree::associate(*physical, DriveNames::ASSOCIATION_DATA_DRIVE, tree.array);
    publish(*physical, ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_EQ(availability(physical), Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
}

} // namespace
