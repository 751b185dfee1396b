/*
 * Checks where a logical drive can be moved and when the move is available at all. The tests start
 * from a small tree, a controller with arrays A and B, change published attributes and then ask
 * about a logical drive. The answer, a tree of capabilities or a filter result, is flattened into
 * one line of text and compared with the expected string; a refusal becomes its bare reason value.
 * Two tables drive the parameterised tests, one row per situation, while other tests add
 * unassigned drives to see a new array offered. Changes have to come before the question, because
 * the answer reflects the tree at that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/TransformMoveNames.h"
#include "operations/transform/WriteMoveLogicalDrive.h"
#include "tests/stovane/operations/transform/MoveTree.h"

namespace {

using namespace TransformTest;

namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace MoveNames = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr const char* AVAILABLE = "available";
// render and answerOf both read the reason from this attribute, so choices and filter answers can
// be compared with plain reason values.
const char* const REASON = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// The choices in one line: each move type with "*" when it is the default, then its
// targets ("array <id>") or its interfaces ("<interface>*? [min..max] <drive ids>").
std::string render(const Common::shared_ptr<Core::Capability>& root)
{
    // A refusal carries its reason on the root itself, so this is tested before the walk; a failed
    // comparison then shows the reason instead of a line of targets.
    if (root->HasAttribute(REASON))
        return root->GetValueFor(REASON).c_str();
    std::string out;
    // Below the root come a grouping level, the move types, another grouping level and the
    // choices; an interface choice has groups of drives below it. The two grouping levels add
    // nothing to the text. Entries are printed in the order found, so comparing the line also
    // checks the order of the offers.
    for (auto types = root->BeginCapability(); types != root->EndCapability(); ++types) {
        for (auto type = (*types)->BeginCapability(); type != (*types)->EndCapability(); ++type) {
            // The text is empty only before the first move type, so the bar stands between two
            // types and never leads the line.
            out += std::string(out.empty() ? "" : " | ") + (*type)->GetValueFor(MoveNames::ATTR_NAME_MOVE_TYPE).c_str();
            if ((*type)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE))
                out += "*";
            for (auto cls = (*type)->BeginCapability(); cls != (*type)->EndCapability(); ++cls) {
                for (auto choice = (*cls)->BeginCapability(); choice != (*cls)->EndCapability(); ++choice) {
                    // A unique id on the choice marks an existing array, which is complete with
                    // that id. The interface and the drive groups read further down belong to the
                    // choices for a new array.
                    if ((*choice)->HasAttribute(DeviceNames::ATTR_NAME_UNIQUE_ID)) {
                        out += std::string(" ") + (*choice)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str();
                        continue;
                    }
                    out += std::string(" ") + (*choice)->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE).c_str();
                    if ((*choice)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE))
                        out += "*";
                    for (auto group = (*choice)->BeginCapability(); group != (*choice)->EndCapability(); ++group) {
                        // The limits say how many of the listed drives must be picked: "[2..2]"
                        // followed by three ids means exactly two of those three.
                        out += std::string(" [") + (*group)->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM).c_str() + ".." +
                               (*group)->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM).c_str() + "]";
                        for (auto drive = (*group)->BeginCapability(); drive != (*group)->EndCapability(); ++drive)
                            out += std::string(" ") + (*drive)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str();
                    }
                }
            }
        }
    }
    return out;
}

std::string answerOf(const Core::FilterReturn& answer)
{
    return answer.m_available ? AVAILABLE : answer.GetValueFor(REASON).c_str();
}

// Joins the googletest fixture with the device tree. googletest builds a new fixture object for
// each test, so a change made in one test does not reach the next. The helpers read last and b
// when they are called, which lets a test publish new values or replace b beforehand.
struct MoveChoices : ::testing::Test, MoveTree {
    std::string choices() { return render(Operations::WriteMoveLogicalDrive::moveChoices(last)); }
    std::string b_id() const { return b->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str(); }
    std::string filter()
    {
        Operations::WriteMoveLogicalDriveFilter moveFilter;
        return answerOf(moveFilter.Apply(last));
    }
};

TEST_F(MoveChoices, AnArrayOfTheSameDriveCountWithRoomIsTheDefaultTarget)
{
    // The untouched tree offers array B alone: the array that already holds the drive is not among
    // the targets, and without unassigned drives there is no second move type.
    EXPECT_EQ(choices(), std::string(MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY) + "* " + b_id());
}

// What keeps array B from being offered, one change at a time.
struct TargetCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
    // tree through the parameter.
    void (*change)(MoveChoices& tree);
    // False expects the reason that no valid target array is available, which is the same for all
    // refused rows.
    bool offered;
};

// Found by googletest through the namespace of the type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

// The limits in the rows rest on the size of the moved drive: 2000 blocks in total, which is 1000
// on each of two data drives.
const TargetCase TARGET_CASES[] = {
    {"OneDataDriveMore",
     [](MoveChoices& t) {
         // The first array B is filled up so that it cannot be offered in place of the three-drive
         // array that this row is about.
         publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0");
         // From here on b is the new array, with three drives against the two of the source; its
         // ample free space leaves the drive count as the thing that rules it out.
         t.b = t.addArray(2, {4, 5, 6});
         giveGeometry(*t.b);
         publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "200000");
     },
     false},
    {"StatusNotOk", [](MoveChoices& t) { publish(*t.b, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS); }, false},
    {"NotADataArray", [](MoveChoices& t) { publish(*t.b, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); }, false},
    {"AFailedLogicalDrive",
     [](MoveChoices& t) { publish(*t.addLogicalDrive(*t.b, 5), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); }, false},
    {"FreeBlocksExactlyTheSize", [](MoveChoices& t) { publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "2000"); }, true},
    {"OneBlockTooFew", [](MoveChoices& t) { publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "1999"); }, false},
    {"RoamingSparesForRaid0",
     [](MoveChoices& t) { publish(*t.b, ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING); }, false},
    {"RoamingSparesWithPredictiveRebuild",
     [](MoveChoices& t) {
         // The same spare mode as in the row before, which refuses the array. The predictive
         // rebuild setting on the controller is what turns the answer round.
         publish(*t.b, ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
         publishPrivate(*t.controller, ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
     },
     true},
    // 1048576-byte alignment: an allowance of 2047 blocks per drive on top of the 1000 reserved.
    {"AlignmentReserveLeavesTooLittle",
     [](MoveChoices& t) {
         // The need is 2000 for the drive, 1000 reserved and 2 * 2047 = 4094 of allowance,
         // together 7094, so 7093 is one block short. The 2047 is 1048576 / 512 = 2048 blocks less
         // one.
         publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "7093");
         publish(*t.b, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "1048576");
         publish(*t.b, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "1000");
     },
     false},
    {"AlignmentReserveLeavesJustEnough",
     [](MoveChoices& t) {
         // Exactly the 7094 blocks needed: a target that is filled to the last block is still
         // offered.
         publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "7094");
         publish(*t.b, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "1048576");
         publish(*t.b, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "1000");
     },
     true},
    {"AlignmentWithoutReservedBlocksReservesNothing",
     [](MoveChoices& t) {
         // This row publishes no total of blocks for alignment. The alignment size alone then
         // takes nothing off, neither a reserve nor the 4094 blocks of allowance, and 2000 free
         // blocks hold the 2000 of the drive.
         publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "2000");
         publish(*t.b, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "1048576");
     },
     true},
    {"AlignmentBelowOneBlockNeedsNoAllowance",
     [](MoveChoices& t) {
         // 256 bytes do not make up one 512-byte block, so the allowance per drive is zero. The
         // reserve still counts: 2000 + 1000 = 3000, exactly what is free.
         publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "3000");
         publish(*t.b, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "256");
         publish(*t.b, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, "1000");
     },
     true},
};

struct TargetRule : MoveChoices, ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetRule, DecidesWhetherTheArrayIsOffered)
{
    // The change runs before the expected text is built, because b_id() must name the array that b
    // points to afterwards.
    GetParam().change(*this);
    const std::string expected = GetParam().offered ? std::string(MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY) + "* " + b_id()
                                                    : Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE;
    EXPECT_EQ(choices(), expected);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TargetRule, ::testing::ValuesIn(TARGET_CASES),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// Unassigned drives offered for a new array, with array B full.
struct NewArrayChoices : MoveChoices {
    // A full array B is no target, which leaves the unassigned drives added by a test as the only
    // source of choices.
    NewArrayChoices() { publish(*b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0"); }

    // Adds the drive to the tree as well as returning its id, so a call whose result is dropped
    // still changes the choices. The default of 100000 blocks is far above the 1000 needed per
    // drive.
    std::string idOf(std::uint16_t number, const char* interfaceValue, const char* blocks = "100000")
    {
        return addUnassignedDrive(number, interfaceValue, blocks)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str();
    }
};

TEST_F(NewArrayChoices, OnlyGroupsWithEnoughDrivesAreOfferedTheFastestFirst)
{
    // The two interfaces alternate in drive number, so the expected line shows that drives are
    // grouped by interface and that SAS comes before SATA although a SATA drive was added first.
    const std::string sata8 = idOf(8, PhysicalNames::ATTR_VALUE_INTERFACE_SATA);
    const std::string sas9 = idOf(9, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    const std::string sata10 = idOf(10, PhysicalNames::ATTR_VALUE_INTERFACE_SATA);
    const std::string sas11 = idOf(11, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    // One drive of this interface is below the two required, so its group does not appear at all.
    idOf(12, PhysicalNames::ATTR_VALUE_INTERFACE_SAS_SSD);
    EXPECT_EQ(choices(), std::string(MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY) + "* " + PhysicalNames::ATTR_VALUE_INTERFACE_SAS +
                             "* [2..2] " + sas9 + " " + sas11 + " " + PhysicalNames::ATTR_VALUE_INTERFACE_SATA + " [2..2] " + sata8 +
                             " " + sata10);
}

TEST_F(NewArrayChoices, AnExistingArrayStaysTheDefault)
{
    // Gives array B room again, undoing the constructor. Both move types are then offered, and the
    // star goes to the existing array; SAS keeps its own star as the default interface within the
    // new array.
    publish(*b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "200000");
    const std::string one = idOf(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    const std::string two = idOf(9, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    EXPECT_EQ(choices(), std::string(MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY) + "* " + b_id() + " | " +
                             MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY + " " + PhysicalNames::ATTR_VALUE_INTERFACE_SAS + "* [2..2] " +
                             one + " " + two);
}

// Drives too small for the logical drive's blocks per drive, of no offered interface or of
// an excluded status do not count toward a group.
TEST_F(NewArrayChoices, DrivesThatCannotHoldTheDriveAreLeftOut)
{
    // 1000 blocks is exactly what the moved drive needs on each data drive, so this one counts and
    // the drive of 999 blocks does not.
    const std::string exact = idOf(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS, "1000");
    idOf(9, PhysicalNames::ATTR_VALUE_INTERFACE_SAS, "999");
    // Two drives would be enough in number, so it is their interface that keeps this group out.
    idOf(10, PhysicalNames::ATTR_VALUE_INTERFACE_PARALLEL);
    idOf(11, PhysicalNames::ATTR_VALUE_INTERFACE_PARALLEL);
    auto erasing = addUnassignedDrive(12, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    // Large enough and of an offered interface, this drive is excluded by its status alone.
    publish(*erasing, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    // One usable SAS drive is left, short of two, and the answer is the reason rather than an
    // empty list.
    EXPECT_EQ(choices(), Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE);
    const std::string more = idOf(13, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    // A second usable drive completes the group. The line names drives 8 and 13, which shows that
    // the three kinds left out before are still not counted.
    EXPECT_EQ(choices(), std::string(MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY) + "* " + PhysicalNames::ATTR_VALUE_INTERFACE_SAS +
                             "* [2..2] " + exact + " " + more);
}

TEST_F(NewArrayChoices, ALogicalDriveOutsideAnArrayHasNoChoices)
{
    // Attached straight to the controller, so there is no array above it from which a move could
    // start.
    auto loose = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::LogicalDrive>(
                                                     new Schema::LogicalDrive(9, "0", "0", "0", "0", 0x5009, false, "")));
    EXPECT_EQ(render(Operations::WriteMoveLogicalDrive::moveChoices(loose)),
              Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE);
}

// The filter, one change at a time on the movable tree; the first failing test decides.
struct FilterCase {
    const char* name;
    void (*change)(MoveChoices& tree);
    // Either AVAILABLE or the reason expected from the filter, compared as text.
    const char* answer;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

// The first row leaves the tree alone and is available, so the refusals in the other rows come
// from their own change.
const FilterCase FILTER_CASES[] = {
    {"EverythingInOrder", [](MoveChoices&) {}, AVAILABLE},
    {"NotADataLogicalDrive",
     [](MoveChoices& t) { publish(*t.last, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
    {"ControllerNotOk",
     [](MoveChoices& t) {
         // Controller and source array are both failed here. The expected answer names the
         // controller, which fixes the order: its status is tested before that of the array.
         publish(*t.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
         publish(*t.a, ArrayNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
     },
     Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
    {"ArrayInitialising",
     [](MoveChoices& t) { publish(*t.a, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
    {"ArrayWithGaps",
     [](MoveChoices& t) { publish(*t.a, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"ArrayWithoutStatus", [](MoveChoices& t) { t.a->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); }, AVAILABLE},
    {"MoveNotSupported",
     [](MoveChoices& t) {
         // The private and the public attribute contradict each other on purpose; the refusal
         // shows that the filter goes by the private one.
         publishPrivate(*t.controller, ControllerNames::ATTR_NAME_MOVE_LUN_SUPPORTED, ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_FALSE);
         publish(*t.controller, ControllerNames::ATTR_NAME_MOVE_LUN_SUPPORTED, ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
    {"AFailedLogicalDriveOnTheArray",
     [](MoveChoices& t) { publish(*t.first, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    {"NowhereToGo", [](MoveChoices& t) { publish(*t.b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0"); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE},
};

struct MoveFilter : MoveChoices, ::testing::WithParamInterface<FilterCase> {};

TEST_P(MoveFilter, AnswersTheFirstFailingTest)
{
    GetParam().change(*this);
    EXPECT_EQ(filter(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveFilter, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

}  // namespace
