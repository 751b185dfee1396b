/*
 * Checks the operation that moves a logical drive's preferred path to controller slot 0 or 1: it
 * reads a 512-byte record, changes the drive's bit in two maps and sends the record back. The map
 * tests go through assign(), which scripts the read reply, runs the operation on a new drive and
 * returns the result with the record that was sent, if there was one. The remaining tests fail the
 * read, ask the filter when the operation is offered and ask for a drive's capability. The
 * fixture's stub holds both the scripted replies and the commands sent, so a reply has to be in
 * place before the run.
 */
#include "operations/presentation/WriteSetPreferredPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "tests/stovane/operations/presentation/LogicalDrivePresentationTree.h"

namespace {

using namespace LogicalDrivePresentationTest;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr std::uint8_t SENSE = 0x82;
constexpr std::uint8_t SET = 0x81;
constexpr std::size_t SLOT_CONTROL_FLAGS = 8;
constexpr std::size_t CURRENT = 124;
constexpr std::size_t PREFERRED = 128;
constexpr std::size_t CURRENT_OFFSET = 136;
constexpr std::size_t PREFERRED_OFFSET = 138;

// The record the pair reports: the flag byte, the two 32-bit maps, the offsets of the
// extended maps and a mark beyond the fields the operation owns.
Bytes redundantRecord(std::uint32_t current, std::uint32_t preferred, std::uint16_t currentOffset = 0, std::uint16_t preferredOffset = 0)
{
    Bytes record(512, 0);
    record[SLOT_CONTROL_FLAGS] = 0x01;
    putLittle(record, CURRENT, current, 4);
    putLittle(record, PREFERRED, preferred, 4);
    putLittle(record, CURRENT_OFFSET, currentOffset, 2);
    putLittle(record, PREFERRED_OFFSET, preferredOffset, 2);
    // The 4-byte maps fill bytes 124 to 131 and the offsets start at 136, so byte 133 belongs to
    // neither. It shows whether the operation returns the record it read or builds a new one.
    record[133] = 0x5A;
    return record;
}

// An empty written means that no SET command went out, which tells a refused change from a record
// sent back unchanged.
struct PathRun {
    Core::OperationReturn result;
    std::optional<Bytes> written;
};

// The record is scripted before the run because the operation reads it during the run. A null slot
// leaves the argument off altogether, which the operation reports differently from an empty text.
PathRun assign(StorageSystemFixture& fixture, std::uint16_t number, const char* slot, const Bytes& record)
{
    fixture.stub.answer(BOX_CONTROLLER_HANDLE, SENSE, record);
    auto drive = fixture.addLogicalDrive(number);
    auto* operation = new Operations::WriteSetPreferredPath;
    if (slot != nullptr) {
        setArgument(*operation, ControllerNames::ATTR_NAME_IO_SLOT, slot);
    }
    PathRun out{run(*drive, operation), std::nullopt};
    const auto sets = fixture.stub.sentWith(SET);
    // Only the first SET is kept, and a run that was refused has none to take.
    if (!sets.empty()) {
        out.written = sets.at(0).data;
    }
    return out;
}

// Drive 5 owns bit 1 << 5 = 0x20. Moving it to slot 1 turns 0x1 into 0x21 in the current map and
// 0x0 into 0x20 in the preferred map; moving it to slot 0 takes 0x20 out again. Bit 0x1, which
// belongs to drive 0, has to survive both moves.
TEST(WriteSetPreferredPath, TheDrivesBitChangesInBothShortMaps)
{
    struct Case {
        const char* what;
        std::uint16_t number;
        const char* slot;
        std::uint32_t current;
        std::uint32_t preferred;
        std::uint32_t written;
        std::uint32_t writtenPreferred;
    };
    const Case cases[] = {
        {"to slot 1", 5, "1", 0x1, 0x0, 0x21, 0x20},
        {"to slot 0", 5, "0", 0x21, 0x20, 0x1, 0x0},
        {"already in slot 0", 2, "0", 0x0, 0x0, 0x0, 0x0},
        {"a drive past the short map", 40, "1", 0x3, 0x3, 0x3, 0x3},
    };
    for (const Case& c : cases) {
        // A limit of 32 keeps the operation on the short maps although the record also carries the
        // nonzero offsets 300 and 310. Drive 40 has no bit in a 32-bit map, so its maps go back
        // unchanged, yet the record is still sent.
        StorageSystemFixture fixture(32);
        const PathRun path = assign(fixture, c.number, c.slot, redundantRecord(c.current, c.preferred, 300, 310));
        ASSERT_EQ(text(path.result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        // The optional is dereferenced next, which is undefined when it is empty, so the test has
        // to stop here and not merely note the failure.
        ASSERT_TRUE(path.written) << c.what;
        const Bytes& record = *path.written;
        ASSERT_EQ(record.size(), 512U);
        EXPECT_EQ(little(record, CURRENT, 4), c.written) << c.what;
        EXPECT_EQ(little(record, PREFERRED, 4), c.writtenPreferred) << c.what;
        // The flag byte was read as 0x01, so 0x81 means that the operation adds 0x80 and keeps the
        // bit that was already set.
        EXPECT_EQ(record[SLOT_CONTROL_FLAGS], 0x81) << c.what;
        EXPECT_EQ(record[133], 0x5A) << c.what;
        EXPECT_EQ(little(record, CURRENT_OFFSET, 2), 300U) << "the short form leaves the offsets as read";
    }
}

TEST(WriteSetPreferredPath, AboveThirtyTwoLogicalDrivesTheMapsLieWhereTheControllerSays)
{
    StorageSystemFixture fixture(64);
    // All bits of the short maps start set, so that the zeros expected after the run can only come
    // from the operation.
    Bytes record = redundantRecord(0xFFFFFFFF, 0xFFFFFFFF, 400, 420);
    record[400 + 5] = 0x01; // drive 40 in slot 0, drive 40 of the current map
    // Drive 41 lies in byte 41 / 8 = 5 of a map at bit 41 % 8 = 1, which is mask 0x02. The current
    // map's byte 405 therefore goes from 0x01 to 0x03, keeping its neighbour's bit, and the
    // preferred map's byte 425 goes from 0 to 0x02.
    const PathRun path = assign(fixture, 41, "1", record);
    ASSERT_EQ(text(path.result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    ASSERT_TRUE(path.written);
    const Bytes& written = *path.written;
    EXPECT_EQ(little(written, CURRENT, 4), 0U) << "the short fields are emptied";
    EXPECT_EQ(little(written, PREFERRED, 4), 0U);
    EXPECT_EQ(written[400 + 5], 0x03);
    EXPECT_EQ(written[420 + 5], 0x02);
    EXPECT_EQ(written[SLOT_CONTROL_FLAGS], 0x81);
}

// The slot is checked before any command, so a bad one leaves no SENSE behind. The map offsets are
// known only from the reply, so a bad offset costs one SENSE, but still no SET follows.
TEST(WriteSetPreferredPath, MapsTheRecordCannotHoldAndUnknownSlotsChangeNothing)
{
    struct Case {
        const char* what;
        std::uint16_t limit;
        const char* slot;
        std::uint16_t currentOffset;
        std::uint16_t preferredOffset;
        const char* status;
        bool sensed;
    };
    const Case cases[] = {
        {"no slot", 32, nullptr, 0, 0, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, false},
        {"slot 2", 32, "2", 0, 0, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, false},
        {"an empty slot", 32, "", 0, 0, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, false},
        {"a slot with more", 32, "1 ", 0, 0, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, false},
        {"no extended current map", 64, "1", 0, 420, Status::ATTR_VALUE_STATUS_FAILURE, true},
        {"an extended preferred map past the record", 64, "1", 400, 508, Status::ATTR_VALUE_STATUS_FAILURE, true},
    };
    // With a limit of 64 a map takes 64 / 8 = 8 bytes. At offset 508 it would end at 516, past the
    // 512-byte record, and offset 0 counts as no map. The other offset in each of those cases
    // fits, so only one fault is tested at a time.
    for (const Case& c : cases) {
        StorageSystemFixture fixture(c.limit);
        const PathRun path = assign(fixture, 3, c.slot, redundantRecord(0, 0, c.currentOffset, c.preferredOffset));
        EXPECT_EQ(text(path.result, Status::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_FALSE(path.written) << c.what;
        EXPECT_EQ(fixture.stub.sentWith(SENSE).size(), c.sensed ? 1U : 0U) << c.what;
    }
}

// Without a record that was read there is nothing to modify, so the operation hands on the SCSI
// status of the failed read and stops.
TEST(WriteSetPreferredPath, AFailedSenseWritesNothing)
{
    StorageSystemFixture fixture;
    fixture.stub.fail(BOX_CONTROLLER_HANDLE, SENSE);
    auto drive = fixture.addLogicalDrive(1);
    auto* operation = new Operations::WriteSetPreferredPath;
    setArgument(*operation, ControllerNames::ATTR_NAME_IO_SLOT, "1");
    const Core::OperationReturn result = run(*drive, operation);
    EXPECT_EQ(text(result, Status::ATTR_NAME_SCSI_STATUS), "2");
    EXPECT_TRUE(fixture.stub.sentWith(SET).empty());
}

// The first case changes nothing, which proves that the plain fixture offers the operation; the
// reasons in the later cases thus come from what prepare() alters.
TEST(WriteSetPreferredPath, OnlyAStorageSystemRunningAsymmetricActiveActiveOffersIt)
{
    namespace MaveReason = Interface::MAVEMod::UnavailableOperationReason;
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; a capture would
        // keep the table from compiling.
        void (*prepare)(StorageSystemFixture&);
        const char* answer;
    };
    const Case cases[] = {
        {"asymmetric active-active", [](StorageSystemFixture&) {}, AVAILABLE},
        {"a controller not OK",
         [](StorageSystemFixture& f) {
             // Status and redundancy mode are both spoiled here, so the expected answer also fixes
             // the order of the checks: the controller status is judged before the redundancy.
             publish(*f.controller, ControllerNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
             f.box->UnpublishAttribute(BoxNames::ATTR_NAME_REDUNDANCY_MODE);
         },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"the alternate path algorithm",
         [](StorageSystemFixture& f) {
             privateFlag(*f.controller, ControllerNames::ATTR_NAME_ALTERNATE_Zoq_PREFERRED_PATH_ALGORITHM,
                         ControllerNames::ATTR_VALUE_ALTERNATE_Zoq_PREFERRED_PATH_ALGORITHM_TRUE);
         },
         MaveReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"no redundancy", [](StorageSystemFixture& f) { f.box->UnpublishAttribute(BoxNames::ATTR_NAME_REDUNDANCY_MODE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_CONTROLLER_NOT_REDUNDANT},
        {"active-standby",
         [](StorageSystemFixture& f) { publish(*f.box, BoxNames::ATTR_NAME_REDUNDANCY_MODE, BoxNames::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_REDUNDANCY_MODE_NOT_ASYMMETRICAL_ACTIVE_ACTIVE},
    };
    for (const Case& c : cases) {
        StorageSystemFixture fixture;
        c.prepare(fixture);
        EXPECT_EQ(answerOf(filterOf<Operations::WriteSetPreferredPath>(fixture.addLogicalDrive(1))), c.answer) << c.what;
    }

    ControllerFixture local;
    EXPECT_EQ(answerOf(filterOf<Operations::WriteSetPreferredPath>(local.addLogicalDrive(1))), MaveReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE)
        << "a controller of this host";
}

TEST(WriteSetPreferredPath, TheCapabilityShowsTheStorageSystemsPathOfTheDrive)
{
    StorageSystemFixture fixture;
    Bytes map(4, 0);
    // 0x08 is 1 << 3, so drive 3 alone has its bit set and shows slot 1, while drive 2 shows slot
    // 0. The marks D and C move together to the slot found.
    map[0] = 0x08;
    struct Bits : DriveMap {
        explicit Bits(const Bytes& bytes)
        {
            bind(0, static_cast<std::uint32_t>(bytes.size()), 0, 0);
            load(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        }
    };
    fixture.box->setPreferredPath(true, Bits(map));
    EXPECT_EQ(instancesOf(Operations::WriteSetPreferredPath().GetCapability(fixture.addLogicalDrive(3))),
              (std::vector<std::string>{"0", "1 D C"}));
    EXPECT_EQ(instancesOf(Operations::WriteSetPreferredPath().GetCapability(fixture.addLogicalDrive(2))),
              (std::vector<std::string>{"0 D C", "1"}));
}

} // namespace
