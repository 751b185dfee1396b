/*
 * Checks the operation that switches a controller between legacy and predictive spare activation.
 * A mode change reads the controller parameters (64), empties the spare maps of RAID 0 logical
 * drives by reading and writing their records (50, 51), and writes the parameters back last (63).
 * That order is what the failure tests rely on: an error on the way leaves the mode unwritten. The
 * tests run the operation on the controller and compare the status and the recorded commands; the
 * filter and capability are checked separately.
 */
#include "SpareTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/ConfigModNames.h"
#include "interface/ShowViewNames.h"
#include "interface/SpareDriveNames.h"
#include "operations/maintenance/WriteSetSpareMode.h"

namespace {

using namespace SpareTest;

namespace Cap = Interface::MAVEMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

// Byte offset in the 512-byte parameter record. The mode is the top bit, 0x80; the other bits of
// the byte have to survive a change.
constexpr std::size_t DRIVE_CONFIGURATION_FLAGS = 125;

// The controller answers its parameters with the drive-configuration flags given and a mark
// in the bytes around them.
void answerParameters(SpareTree& tree, std::uint8_t flags)
{
    ReadsTest::Bytes record(512, 0);
    // The two marks differ from each other and from the zeros around them, so a write that is
    // shifted or clears its neighbours is noticed.
    record[DRIVE_CONFIGURATION_FLAGS - 1] = 0x5A;
    record[DRIVE_CONFIGURATION_FLAGS] = flags;
    record[DRIVE_CONFIGURATION_FLAGS + 1] = 0xA5;
    tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_PARAMETERS, record);
}

// A null mode leaves the argument out, whereas "" is passed on as a value. The operation answers
// the two differently: missing and invalid.
Core::OperationReturn setMode(SpareTree& tree, const char* mode)
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteSetSpareMode);
    if (mode != nullptr) {
        setArgument(*operation, ControllerNames::ATTR_NAME_SPARE_MODE, mode);
    }
    return run(*tree.tree.controller, operation);
}

TEST(WriteSetSpareMode, TheModeTheControllerHasSendsNothing)
{
    // No parameter answer is prepared, because none is needed: the mode published on the
    // controller settles the matter before any read.
    for (const bool predictive : {false, true}) {
        SpareTree tree;
        if (predictive) {
            tree.predictive();
        }
        const char* mode = predictive ? ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD : ControllerNames::ATTR_VALUE_SPARE_MODE_LEGACY;
        EXPECT_EQ(text(setMode(tree, mode), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
        EXPECT_TRUE(tree.stub.tolk.empty()) << predictive;
    }
}

TEST(WriteSetSpareMode, ArgumentsMissingOrNotAModeAreRefused)
{
    struct Case {
        const char* mode;
        const char* status;
    };
    const Case cases[] = {
        {nullptr, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"ATTR_VALUE_SPARE_MODE_legacy", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& c : cases) {
        SpareTree tree;
        // The controller is in predictive mode, so legacy would be a real change. If the
        // lower-case spelling were accepted, commands would be sent and the test would fail.
        tree.predictive();
        const Core::OperationReturn result = setMode(tree, c.mode);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status);
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), ControllerNames::ATTR_NAME_SPARE_MODE);
        EXPECT_TRUE(tree.stub.tolk.empty());
    }
}

TEST(WriteSetSpareMode, ChangingTheModeEmptiesTheSparesOfTheRaid0LogicalDrivesFirst)
{
    // Four logical drives share spare 5, but only number 0 is both RAID 0 and in a usable state.
    // Number 1 has another RAID level, number 2 has failed and number 3 has no status, so their
    // records are not even read.
    SpareTree tree({0, 1, 2, 3}, {5});
    tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_0, {5});
    tree.addLogicalDrive(1, LogicalNames::ATTR_VALUE_RAID_5, {5});
    publish(*tree.addLogicalDrive(2, LogicalNames::ATTR_VALUE_RAID_0, {5}), LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
    tree.addLogicalDrive(3, LogicalNames::ATTR_VALUE_RAID_0, {5})->UnpublishAttribute(LogicalNames::ATTR_NAME_STATUS);
    answerParameters(tree, 0x41);
    ASSERT_EQ(text(setMode(tree, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD), Result::ATTR_NAME_STATUS),
              Result::ATTR_VALUE_STATUS_SUCCESS);
    // The parameters are read first, so an unreadable record stops the run before any spare map is
    // touched. They are written last, once the maps are empty.
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"64/0", "50/0", "51/0", "63/0"}));
    const ReadsTest::Bytes record = tree.stub.sentWith(SET_CONFIGURATION).at(0).data;
    EXPECT_EQ(record[SMALL_SPARE_MAP], 0);
    for (std::size_t byte = 0; byte < 16; ++byte) {
        EXPECT_EQ(record[BIG_SPARE_MAP + byte], 0) << byte;
    }
    EXPECT_EQ(record[BIG_DATA_MAP], 0x07) << "only the spare map changes";
    // The small data map is kept here, whereas assigning spares with WriteManageSpareDrive empties
    // it.
    EXPECT_EQ(record[SMALL_DATA_MAP], 0x07);
    const ReadsTest::Bytes parameters = tree.stub.sentWith(SET_PARAMETERS).at(0).data;
    // 0x41 with the top bit set is 0xC1; the bits of 0x41 stay as they were read.
    EXPECT_EQ(parameters[DRIVE_CONFIGURATION_FLAGS], 0xC1);
    EXPECT_EQ(parameters[DRIVE_CONFIGURATION_FLAGS - 1], 0x5A);
    EXPECT_EQ(parameters[DRIVE_CONFIGURATION_FLAGS + 1], 0xA5);
}

TEST(WriteSetSpareMode, TheBitAsReadIsInverted)
{
    // predictive is what the controller's attribute says, while read and written are the flag byte
    // before and after. Keeping them apart lets a row make the two disagree.
    struct Case {
        bool predictive;
        const char* mode;
        std::uint8_t read;
        std::uint8_t written;
    };
    // The new byte is the old one with 0x80 flipped: 0xC1 becomes 0x41, and 0x00 becomes 0x80. The
    // attribute only decides whether there is a change to make.
    const Case cases[] = {
        {true, ControllerNames::ATTR_VALUE_SPARE_MODE_LEGACY, 0xC1, 0x41},
        {false, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD, 0x00, 0x80},
        // The attribute is out of date: the flag as read decides the new bit.
        {false, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD, 0x80, 0x00},
    };
    for (const Case& c : cases) {
        SpareTree tree;
        if (c.predictive) {
            tree.predictive();
        }
        answerParameters(tree, c.read);
        setMode(tree, c.mode);
        EXPECT_EQ(tree.sent(), (std::vector<std::string>{"64/0", "63/0"})) << "a controller without RAID 0 logical drives";
        EXPECT_EQ(tree.stub.sentWith(SET_PARAMETERS).at(0).data[DRIVE_CONFIGURATION_FLAGS], c.written);
    }
}

TEST(WriteSetSpareMode, AnExtendedSpareMapIsClearedWhereTheRecordSaysAndOnlyInsideIt)
{
    {
        // 129 positions bring in extended maps of 17 bytes: data at offset 300, spares at 400.
        // Spare 5 lies in the first spare byte, so byte 400 has a bit to clear.
        SpareTree tree({0}, {}, 129);
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_0, {5}, 300, 400);
        answerParameters(tree, 0);
        setMode(tree, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD);
        const ReadsTest::Bytes record = tree.stub.sentWith(SET_CONFIGURATION).at(0).data;
        EXPECT_EQ(record[400], 0);
        EXPECT_EQ(record[401], 0);
        EXPECT_EQ(record[BIG_SPARE_MAP], 0);
        EXPECT_EQ(record[SMALL_SPARE_MAP], 0);
        // The three data drives, bits 0 to 2, must survive the clearing of the spare map.
        EXPECT_EQ(record[300], 0x07);
    }
    {
        SpareTree tree({0}, {}, 129);
        // The spare map would cover bytes 500 to 516, but the record ends at 511.
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_0, {5}, 300, 500);
        answerParameters(tree, 0);
        const Core::OperationReturn result = setMode(tree, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
        // The record is read twice because its length is looked up first beyond 128 positions.
        EXPECT_EQ(tree.sent(), (std::vector<std::string>{"64/0", "50/0", "50/0"})) << "neither the record nor the mode is written";
    }
}

TEST(WriteSetSpareMode, AFailedReadLeavesTheModeAsItWas)
{
    SpareTree tree({0, 1, 2});
    for (std::uint16_t number = 0; number < 3; ++number) {
        tree.addLogicalDrive(number, LogicalNames::ATTR_VALUE_RAID_0);
    }
    // The read for logical drive 1 fails, when logical drive 0 has already lost its spares.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, 1);
    answerParameters(tree, 0);
    const Core::OperationReturn result = setMode(tree, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD);
    EXPECT_NE(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // Logical drive 2 is not reached and no 63 follows, so the mode is unchanged. The emptied
    // record of logical drive 0 is not restored.
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"64/0", "50/0", "51/0", "50/1"}));

    SpareTree unread;
    unread.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_PARAMETERS);
    EXPECT_NE(text(setMode(unread, ControllerNames::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD), Result::ATTR_NAME_STATUS),
              Result::ATTR_VALUE_STATUS_SUCCESS);
    // Without the flags as read there is no byte to flip, so nothing is written.
    EXPECT_EQ(unread.sent(), std::vector<std::string>{"64/0"});
}

TEST(WriteSetSpareMode, TheFirstTestThatRefusesGivesTheReason)
{
    using Arrange = std::function<void(SpareTree&)>;
    struct Case {
        const char* name;
        Arrange arrange;
        std::string answer;
    };
    // Support is a flag on the controller that the tree does not set by itself. Rows that test a
    // later condition must set it, or they would get the answer for a missing feature.
    const auto supported = [](SpareTree& t) {
        privateFlag(*t.tree.controller, ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                    ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
    };
    // Sets up a roaming array that has a RAID 0 logical drive but leaves out the controller's
    // roaming support. The two rows that use it differ in that support alone, so it must be what
    // turns the answer.
    const auto roamingRaid0 = [=](SpareTree& t) {
        supported(t);
        t.predictive();
        t.addLogicalDrive(1, LogicalNames::ATTR_VALUE_RAID_0);
        t.array->setSpareRebuildMode(1);
    };
    // Support is tested first: with a failed controller status as well, the answer is still that
    // the feature is not supported.
    const Case cases[] = {
        {"supported", supported, AVAILABLE},
        {"not supported", [](SpareTree&) {}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
        {"not supported, whatever else", [](SpareTree& t) { publish(*t.tree.controller, ControllerNames::ATTR_NAME_STATUS, "failed"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
        {"not configured",
         [=](SpareTree& t) {
             supported(t);
             publish(*t.tree.controller, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0");
         },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
        {"a roaming array with a RAID 0 logical drive",
         [=](SpareTree& t) {
             roamingRaid0(t);
             t.roaming();
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROAMING_SPARE_ARRAY_HAS_RAID_0_DRIVE},
        {"the same without roaming spares", roamingRaid0, AVAILABLE},
        {"transforming",
         [=](SpareTree& t) {
             supported(t);
             publish(*t.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
    };
    for (const Case& c : cases) {
        // Logical drive 1 is allowed for but not added here; only the roaming rows add it, as RAID
        // 0.
        SpareTree tree({0, 1});
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        c.arrange(tree);
        Operations::WriteSetSpareMode operation;
        // The filter is given the controller, yet it must also look at the arrays below it: one
        // that is transforming is enough to refuse the change.
        EXPECT_EQ(answerOf(operation.GetFilter()->Apply(tree.tree.controller)), c.answer) << c.name;
    }
}

TEST(WriteSetSpareMode, CapabilityMarksLegacyTheDefaultAndTheControllersModeCurrent)
{
    for (const bool predictive : {false, true}) {
        SpareTree tree;
        if (predictive) {
            tree.predictive();
        }
        Operations::WriteSetSpareMode operation;
        const Common::shared_ptr<Core::Capability> root = operation.GetCapability(tree.tree.controller);
        std::string marks;
        // The outer loop walks the classes under the root and the inner one the modes in each.
        // Every mode adds its name, its marks and a semicolon, so order and marks are compared
        // together.
        for (auto modes = root->BeginCapability(); modes != root->EndCapability(); ++modes) {
            for (auto mode = (*modes)->BeginCapability(); mode != (*modes)->EndCapability(); ++mode) {
                marks += text(**mode, ControllerNames::ATTR_NAME_SPARE_MODE);
                marks += (*mode)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? " default" : "";
                marks += (*mode)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE) ? " current" : "";
                marks += ";";
            }
        }
        // The default mark stays on legacy in both passes, and only the current mark moves. On a
        // legacy controller one mode carries both.
        EXPECT_EQ(marks, predictive ? "ATTR_VALUE_SPARE_MODE_LEGACY default;ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD current;"
                                    : "ATTR_VALUE_SPARE_MODE_LEGACY default current;ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD;");
    }
}

}  // namespace
