/*
 * Checks the operation that hides or shows a logical drive by changing one bit in the drive's
 * configuration record and writing the record back. VisibilityFixture adds drives with a scripted
 * record each, and visibility() builds the operation with or without its argument. The tests run
 * it on one drive and on a whole array, comparing the commands and bytes sent, and then ask the
 * filter and the capability for drives and arrays. The masking switches used by the filter tests
 * are static members shared by the whole process, so a test that sets them also clears them.
 */
#include "operations/presentation/WriteSetVolumeVisibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "tests/stovane/operations/presentation/LogicalDrivePresentationTree.h"

namespace {

using namespace LogicalDrivePresentationTest;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Visibility = Interface::ConfigMod::LogicalDrive;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// The fixture lists commands as opcode in hex, a slash and the drive number, so a read of drive 2
// shows up as "50/2" and its write as "51/2".
constexpr std::uint8_t SENSE = 0x50;
constexpr std::uint8_t SET = 0x51;
constexpr std::size_t BIOS_DISABLE_FLAG = 73;
constexpr std::size_t CONFIG_MOD_MAJOR = 82;

// The hidden attribute and the flag byte of the record are set separately and nothing here keeps
// them in step. A test that needs both to agree has to pass matching values, such as flags 2 with
// hidden true.
struct VisibilityFixture : ControllerFixture {
    // A logical drive whose record holds the flag byte and the version given.
    Common::shared_ptr<Schema::LogicalDrive> addRecordedDrive(std::uint16_t number, std::uint8_t flags, std::uint8_t major = 6,
                                                             bool hidden = false)
    {
        auto drive = addLogicalDrive(number);
        publish(*drive, LogicalNames::ATTR_NAME_IS_VOLUME_HIDDEN,
                hidden ? LogicalNames::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE : LogicalNames::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE);
        Bytes record(512, 0);
        record[BIOS_DISABLE_FLAG] = flags;
        record[CONFIG_MOD_MAJOR] = major;
        // Bytes 84 and 85 start nonzero so that the zeros expected after a write prove they were
        // stamped and not just left alone.
        record[84] = 3;
        record[85] = 4;
        record[200] = 0xA5;
        putLittle(record, 256, 512, 4);
        // The reply is keyed by the drive number, so each drive of an array reads its own record
        // and a failure can be scripted for one drive alone.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE, record, number);
        return drive;
    }
};

// A null value leaves the argument off, which lets the same helper produce the missing-argument
// case.
Core::DeviceOperation* visibility(const char* value)
{
    auto* operation = new Operations::WriteSetVolumeVisibility;
    if (value != nullptr) {
        setArgument(*operation, Visibility::ATTR_NAME_VOLUME_VISIBLE, value);
    }
    return operation;
}

// Hidden is bit 0x02 of the flag byte: hiding turns 0x01 into 0x03 and showing turns 0x03 back
// into 0x01. The other two cases ask for the state the drive already has, 0x00 visible and 0xFE
// hidden, and expect the same flag byte to be written again.
TEST(WriteSetVolumeVisibility, TheHiddenBitChangesAloneAndTheVersionIsStamped)
{
    struct Case {
        const char* value;
        std::uint8_t read;
        std::uint8_t written;
    };
    for (const Case& c : {Case{Visibility::ATTR_VALUE_VOLUME_VISIBLE_FALSE, 0x01, 0x03}, Case{Visibility::ATTR_VALUE_VOLUME_VISIBLE_TRUE, 0x03, 0x01},
                          Case{Visibility::ATTR_VALUE_VOLUME_VISIBLE_TRUE, 0x00, 0x00}, Case{Visibility::ATTR_VALUE_VOLUME_VISIBLE_FALSE, 0xFE, 0xFE}}) {
        VisibilityFixture fixture;
        auto drive = fixture.addRecordedDrive(2, c.read);
        const Core::OperationReturn result = run(*drive, visibility(c.value));
        ASSERT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.value;
        EXPECT_EQ(fixture.commands(), (std::vector<std::string>{"50/2", "51/2"})) << "also when the bit is as asked";
        const Bytes record = fixture.sent(SET).at(0).data;
        ASSERT_EQ(record.size(), 512U);
        EXPECT_EQ(record[BIOS_DISABLE_FLAG], c.written) << c.value << " " << int{c.read};
        EXPECT_EQ(record[84], 0);
        EXPECT_EQ(record[85], 0);
        // The stamp is the same whatever was read: bytes 84, 85 and 86 become 0, 0 and 8, where
        // the fixture had put 3, 4 and 0.
        EXPECT_EQ(record[86], 8);
        EXPECT_NE(record[CONFIG_MOD_MAJOR], 15) << "never stamped 15 from another version";
        EXPECT_EQ(record[200], 0xA5) << "bytes the operation does not own go back as read";
    }
}

// The argument is judged before the first command, so the stub's log stays empty, and the result
// names the argument at fault. The text "true" is refused as well, since only the interface's own
// two values count.
TEST(WriteSetVolumeVisibility, AMissingOrUnknownValueSendsNothing)
{
    struct Case {
        const char* value;
        const char* status;
    };
    for (const Case& c : {Case{nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING}, Case{"true", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
                          Case{"", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID}}) {
        VisibilityFixture fixture;
        auto drive = fixture.addRecordedDrive(2, 0);
        const Core::OperationReturn result = run(*drive, visibility(c.value));
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status);
        EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), Visibility::ATTR_NAME_VOLUME_VISIBLE);
        EXPECT_TRUE(fixture.stub.tolk.empty());
    }
}

// Drive 1 fails its read, so it gets no write, but drive 2 is still read and written afterwards.
// The failure must survive that later success and be what the caller sees; returning the last
// drive's result would hide it.
TEST(WriteSetVolumeVisibility, AnArrayChangesEveryDriveAndReportsTheFirstFailure)
{
    VisibilityFixture fixture;
    fixture.addRecordedDrive(0, 0);
    fixture.addRecordedDrive(1, 0);
    fixture.addRecordedDrive(2, 0);
    fixture.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE, 1);
    const Core::OperationReturn result = run(*fixture.tree.array, visibility(Visibility::ATTR_VALUE_VOLUME_VISIBLE_FALSE));
    EXPECT_EQ(fixture.commands(), (std::vector<std::string>{"50/0", "51/0", "50/1", "50/2", "51/2"}));
    EXPECT_NE(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(text(result, Status::ATTR_NAME_SCSI_STATUS), "2");
}

// Drives that differ in visibility make the array unavailable, as do a bad status and an array
// without drives. Where one drive has failed and another is initialising, the failed status gives
// the reason. With masking on, the array is available only in the case where its drive is hidden
// and offline support is on.
TEST(WriteSetVolumeVisibility, AnArrayIsAvailableWhenItsDrivesAgree)
{
    struct Drive {
        bool hidden;
        const char* status;
    };
    struct Case {
        const char* what;
        std::vector<Drive> drives;
        bool masking;
        bool offline;
        const char* answer;
    };
    const char* OK = LogicalNames::ATTR_VALUE_STATUS_OK;
    const Case cases[] = {
        {"all visible", {{false, OK}, {false, OK}}, false, false, AVAILABLE},
        {"all hidden", {{true, OK}, {true, OK}}, false, false, AVAILABLE},
        {"one of each", {{true, OK}, {false, OK}}, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_VISIBILITY_NOT_CONSISTENT},
        {"no logical drive", {}, false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED},
        {"failed before initialising", {{false, LogicalNames::ATTR_VALUE_STATUS_FAILED}, {false, LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS}},
         false, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"initialising", {{false, OK}, {false, LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS}}, false, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"masked, visible", {{false, OK}}, true, true, Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"masked, hidden, no offline support", {{true, OK}}, true, false,
         Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"masked, hidden, offline support", {{true, OK}}, true, true, AVAILABLE},
    };
    for (const Case& c : cases) {
        VisibilityFixture fixture;
        for (std::size_t i = 0; i < c.drives.size(); ++i) {
            auto drive = fixture.addRecordedDrive(static_cast<std::uint16_t>(i), 0, 6, c.drives[i].hidden);
            // The case's status is published after the drive was added, so that it is the one the
            // filter finds.
            publish(*drive, LogicalNames::ATTR_NAME_STATUS, c.drives[i].status);
        }
        Mask::m_EnableZAMMasking = c.masking;
        Mask::m_EnableOfflineSupport = c.offline;
        // EXPECT is used and not ASSERT because the two switches below must be cleared even when
        // the answer is wrong; leaving the function here would carry them into later tests.
        EXPECT_EQ(answerOf(filterOf<Operations::WriteSetVolumeVisibility>(fixture.tree.array)), c.answer) << c.what;
        Mask::m_EnableZAMMasking = false;
        Mask::m_EnableOfflineSupport = false;
    }
}

// The second drive is hidden and masking is on, either of which would make the array unavailable.
// The visible drive is nevertheless judged by its own status alone. For initialising it also gets
// a reason of its own, different from the one an array reports.
TEST(WriteSetVolumeVisibility, ALogicalDriveIsRefusedForItsOwnStatusOnly)
{
    struct Case {
        const char* status;
        const char* answer;
    };
    const Case cases[] = {
        {LogicalNames::ATTR_VALUE_STATUS_OK, AVAILABLE},
        {LogicalNames::ATTR_VALUE_STATUS_FAILED, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING},
    };
    for (const Case& c : cases) {
        VisibilityFixture fixture;
        auto drive = fixture.addRecordedDrive(0, 0);
        fixture.addRecordedDrive(1, 0, 6, true);
        publish(*drive, LogicalNames::ATTR_NAME_STATUS, c.status);
        Mask::m_EnableZAMMasking = true;
        EXPECT_EQ(answerOf(filterOf<Operations::WriteSetVolumeVisibility>(drive)), c.answer) << c.status << ": the masking is for arrays";
        Mask::m_EnableZAMMasking = false;
    }
}

// Drive 0 is hidden and drive 1 visible, so the array's answer shows which drive it follows: C
// sits on the hidden value, as for drive 0. D stays on the visible value in both answers and does
// not depend on the drive's state.
TEST(WriteSetVolumeVisibility, TheCapabilityShowsTheDriveOrTheArraysFirstDrive)
{
    VisibilityFixture fixture;
    auto hidden = fixture.addRecordedDrive(0, 2, 6, true);
    auto visible = fixture.addRecordedDrive(1, 0, 6, false);
    const std::string visibleText = Visibility::ATTR_VALUE_VOLUME_VISIBLE_TRUE;
    const std::string hiddenText = Visibility::ATTR_VALUE_VOLUME_VISIBLE_FALSE;
    EXPECT_EQ(instancesOf(Operations::WriteSetVolumeVisibility().GetCapability(visible)),
              (std::vector<std::string>{visibleText + " D C", hiddenText}));
    EXPECT_EQ(instancesOf(Operations::WriteSetVolumeVisibility().GetCapability(fixture.tree.array)),
              (std::vector<std::string>{visibleText + " D", hiddenText + " C"}));
}

} // namespace
