/*
 * Checks the mirroring of a RAID 0 array, from the filter and the capability to the commands sent.
 * A tree with a stubbed controller is changed by publishing attributes, then the operation is
 * asked or performed and its answer or the recorded commands are compared. There are two ways to
 * the mirror: one transforms the array in place, the other creates a temporary logical drive on
 * the new drives and joins it to each logical drive in turn. The availability and capability tests
 * show when each way is open, and the later ones show what it sends and what happens after a
 * failure.
 */
#include "MirrorTree.h"
#include "tests/stovane/operations/transform/ExtendExpandTree.h"
#include "interface/MirrorArrayNames.h"
#include "operations/mirror/MirrorArrayPaths.h"
#include "operations/mirror/WriteMirrorArray.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

// Mirroring a RAID 0 array onto new drives: when it is offered and why not, what the
// capability offers, the argument checks, and the records each way sends.
namespace {

using namespace MirrorTest;

namespace MirrorNames = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Cap = Interface::MAVEMod::Capability;

// The same attribute name carries the reason in a filter's result and on the root of a capability,
// so both helpers below read it from here.
const char* const REASON_NAME = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// An empty optional means the operation is available, so a case table can state both outcomes in
// one field and compare them directly.
std::optional<std::string> verdictOf(MirrorTree& tree)
{
    Operations::WriteMirrorArray operation;
    const Core::FilterReturn result = operation.GetFilter()->Apply(tree.array);
    if (result.m_available)
        return std::nullopt;
    return std::string(result.GetValueFor(REASON_NAME).c_str());
}

// A capability flattened for comparison. Each type is paired with its default flag, and the limits
// stay text, as they are published. Where no class is offered, the lists and limits stay empty and
// only the reason is set.
struct Offer {
    std::vector<std::pair<std::string, bool>> types;
    std::vector<std::string> drives;
    std::string minimum;
    std::string maximum;
    std::optional<std::string> reason;
};

Offer offerOf(MirrorTree& tree)
{
    Operations::WriteMirrorArray operation;
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(tree.array);
    Offer offer;
    if (root->HasAttribute(REASON_NAME))
        offer.reason = root->GetValueFor(REASON_NAME).c_str();
    for (auto child = root->BeginCapability(); child != root->EndCapability(); ++child) {
        // The class names the attribute it offers, and every instance stores its value under that
        // name, so the name has to be read before the instances can be.
        const std::string name = (*child)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str();
        for (auto instance = (*child)->BeginCapability(); instance != (*child)->EndCapability(); ++instance) {
            const std::string value = (*instance)->GetValueFor(name.c_str()).c_str();
            if (name == MirrorNames::ATTR_NAME_MIRROR_TYPE)
                offer.types.emplace_back(value, (*instance)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE));
            else
                offer.drives.push_back(value);
        }
        // The limits on how many may be chosen are taken from the drive class only; the mirror
        // type is a single choice.
        if (name == DeviceNames::ATTR_NAME_UNIQUE_ID) {
            offer.minimum = (*child)->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM).c_str();
            offer.maximum = (*child)->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM).c_str();
        }
    }
    return offer;
}

// A cache size of zero closes the transformation way only. Join and split stay possible, so the
// operation is still offered unless that way is closed too.
void withoutTransformationCache(MirrorTree& tree)
{
    publish(*tree.tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0");
}

// The count is the total for the controller, including logical drives 0 and 1 of the array under
// test. A count of 31 adds 2 to 30, and a count of 2 adds none. The extra ones belong to another
// array, so the one being mirrored stays as it was.
void fillLogicalDriveNumbers(MirrorTree& tree, std::uint16_t count)
{
    const auto other = tree.tree.addArray(2, {{9}, {}});
    for (std::uint16_t number = 2; number < count; ++number)
        tree.tree.addLogicalDrive(number, static_cast<IMHandle>(0x4300 + number), other.get());
}

struct FilterCase {
    const char* what;
    std::function<void(MirrorTree&)> change;
    std::optional<std::string> reason;
};

// Every row starts from a new healthy tree. The row with neither way open shows which reason is
// given then: the one of the transformation, not the one about join and split.
TEST(MirrorArrayAvailability, EachRefusalNamesItsReason)
{
    // The returned lambda runs only later, inside the loop, so it has to capture its text by
    // value. A reference to the parameter would dangle by then; the same holds for the helper
    // below.
    const auto arrayStatus = [](const char* status) { return [status](MirrorTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_STATUS, status); }; };
    const auto secondDrive = [](const char* name, const char* value) {
        return [=](MirrorTree& t) { publish(*t.logicalDrives.at(1), name, value); };
    };
    // Where several reasons could apply, the narrower one is expected: an initializing logical
    // drive is reported as such and not as a bad array status. In the last row, drives 3 and 4
    // become data drives, which leaves one new drive where two are needed.
    const FilterCase cases[] = {
        {"a healthy RAID 0 array", [](MirrorTree&) {}, std::nullopt},
        {"a spare too small passes", arrayStatus(ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL), std::nullopt},
        {"an array not OK", arrayStatus("ATTR_VALUE_STATUS_FAILED"), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"an initializing logical drive wins over not OK", arrayStatus(ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"a cache array", [](MirrorTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a controller not OK", [](MirrorTree& t) { publish(*t.tree.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"a logical drive not RAID 0", secondDrive(DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_5),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0},
        {"a logical drive without a level", [](MirrorTree& t) { t.logicalDrives.at(0)->UnpublishAttribute(DriveNames::ATTR_NAME_RAID); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0},
        {"a logical drive not OK", secondDrive(DriveNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"no transformation cache, but join and split", withoutTransformationCache, std::nullopt},
        {"neither way: the transformation's reason",
         [](MirrorTree& t) { withoutTransformationCache(t); t.setIdentify(false); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"one new drive for two data drives",
         [](MirrorTree& t) { for (std::size_t d : {3, 4}) publish(*t.drives.at(d), PhysicalNames::ATTR_NAME_DRIVE_TYPE, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
    };
    for (const FilterCase& c : cases) {
        MirrorTree tree;
        c.change(tree);
        EXPECT_EQ(verdictOf(tree), c.reason) << c.what;
    }
}

TEST(MirrorArrayAvailability, AnArrayWithoutLogicalDrivesIsNotSaved)
{
    MirrorTree tree;
    const auto empty = tree.tree.addArray(3, {{5, 6}, {}});
    // The type is set to data so that the array type cannot be the reason for the refusal. What
    // remains is the lack of logical drives.
    publish(*empty, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
    Operations::WriteMirrorArray operation;
    const Core::FilterReturn result = operation.GetFilter()->Apply(empty);
    EXPECT_FALSE(result.m_available);
    EXPECT_STREQ(result.GetValueFor(REASON_NAME).c_str(), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
}

// The temporary logical drive needs a number of its own. With 31 of the 32 in use one is left,
// which is enough however many logical drives are mirrored, as they take turns with it.
TEST(MirrorArrayPaths, TheRemirrorNeedsAFreeLogicalDriveNumberAndJoinSplit)
{
    struct Case {
        const char* what;
        std::uint16_t logicalDrives;
        bool mirrorPairs;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"31 of 32 numbers in use", 31, true, std::nullopt},
        {"all 32 numbers in use", 32, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED},
        {"no mirror drive pairs", 2, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        MirrorTree tree;
        fillLogicalDriveNumbers(tree, c.logicalDrives);
        tree.setIdentify(c.mirrorPairs);
        Core::FilterReturn result;
        const bool open = Operations::applyTempRemirrorFilters(tree.array, result);
        // The outcome is given twice, as the return value and in the result passed by reference.
        // The two must agree, and the reason is expected only on refusal.
        EXPECT_EQ(open, !c.reason.has_value()) << c.what;
        EXPECT_EQ(result.m_available, open) << c.what;
        if (c.reason) {
            EXPECT_STREQ(result.GetValueFor(REASON_NAME).c_str(), c.reason->c_str()) << c.what;
        }
    }
}

TEST(MirrorArrayPaths, ADeviceWithoutArrayControllerIsNotYetDiscovered)
{
    // This device stands alone with no array controller to be found from it. The filter must
    // answer that with a reason of its own and not go on to ask a controller.
    const Common::shared_ptr<Core::Device> lone((new Schema::ModRoot)->GetSharedPtr());
    Operations::FilterReMirrorFromOfflineLDSupported filter;
    const Core::FilterReturn result = filter.Apply(lone);
    EXPECT_FALSE(result.m_available);
    EXPECT_STREQ(result.GetValueFor(REASON_NAME).c_str(),
                 Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
}

// The transformation is listed first and carries the default mark. Three drives fit and are all
// listed, but exactly two must be chosen, one for each data drive of the array, so both limits are
// 2.
TEST(MirrorArrayCapability, BothWaysAreOfferedWithTheTransformationAsDefault)
{
    MirrorTree tree;
    const Offer offer = offerOf(tree);
    EXPECT_FALSE(offer.reason);
    EXPECT_EQ(offer.types, (std::vector<std::pair<std::string, bool>>{{MirrorNames::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING, true},
                                                                      {MirrorNames::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR, false}}));
    EXPECT_EQ(offer.drives, (std::vector<std::string>{tree.idOf(2), tree.idOf(3), tree.idOf(4)}));
    EXPECT_EQ(offer.minimum, "2");
    EXPECT_EQ(offer.maximum, "2");
}

// The default is not tied to one type: when the transformation drops out, the mark moves to the
// way that remains, so a choice is still preselected.
TEST(MirrorArrayCapability, WithoutTransformationOnlyTheRemirrorIsOfferedAndIsTheDefault)
{
    MirrorTree tree;
    withoutTransformationCache(tree);
    EXPECT_EQ(offerOf(tree).types, (std::vector<std::pair<std::string, bool>>{{MirrorNames::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR, true}}));
}

TEST(MirrorArrayCapability, OnlyUnassignedDrivesOfTheArraysKindAndSizeAreOffered)
{
    MirrorTree tree;
    // One block less than needed is enough to rule a drive out, while drive 8 below, with one
    // block more, is large enough.
    tree.addPhysical(5, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, ARRAY_BLOCKS_PER_DRIVE - 1);
    // Large enough but on another interface, so it is left out for that reason alone.
    tree.addPhysical(6, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, ARRAY_BLOCKS_PER_DRIVE, "ATTR_VALUE_INTERFACE_SATA");
    auto erasing = tree.addPhysical(7, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, ARRAY_BLOCKS_PER_DRIVE);
    publish(*erasing, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    auto predictive = tree.addPhysical(8, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, ARRAY_BLOCKS_PER_DRIVE + 1);
    publish(*predictive, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    EXPECT_EQ(offerOf(tree).drives, (std::vector<std::string>{tree.idOf(2), tree.idOf(3), tree.idOf(4), tree.idOf(8)}));
    // The same drive 8 changes sides without being touched itself: whether a drive with a
    // predicted failure is offered depends on this controller setting, which is read on each
    // request.
    setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
               ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    EXPECT_EQ(offerOf(tree).drives, (std::vector<std::string>{tree.idOf(2), tree.idOf(3), tree.idOf(4)}))
        << "a drive about to fail is not offered when the controller rebuilds onto spares ahead of failure";
}

TEST(MirrorArrayCapability, TooFewDrivesGiveTheReasonAndNoClass)
{
    // Only drive 2 stays unassigned. The mirror types disappear together with the drives, because
    // a type could not be used without enough drives.
    MirrorTree tree;
    for (std::size_t d : {3, 4})
        publish(*tree.drives.at(d), PhysicalNames::ATTR_NAME_DRIVE_TYPE, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA);
    const Offer offer = offerOf(tree);
    EXPECT_EQ(offer.reason, std::optional<std::string>(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE));
    EXPECT_TRUE(offer.types.empty());
    EXPECT_TRUE(offer.drives.empty());
}

// The execution.

struct Arg {
    std::string name;
    std::string value;
    Core::DeviceOperation::EnAction action = Core::DeviceOperation::ACTION_SET;
};

// Passes the arguments on in the order given, one for each drive, so the same name may occur
// several times. The tests depend on this to name two drives, or the same drive twice.
Core::OperationReturn mirror(MirrorTree& tree, const std::vector<Arg>& args)
{
    auto* operation = new Operations::WriteMirrorArray;
    for (const Arg& arg : args)
        operation->SetArgument(Core::DeviceOperation::Argument(
            arg.action, Core::Attribute(Common::string(arg.name.c_str()), Core::AttributeValue(arg.value.c_str()))));
    return ReadsTest::perform(*tree.array, operation);
}

Arg drive(MirrorTree& tree, std::size_t index) { return {DeviceNames::ATTR_NAME_UNIQUE_ID, tree.idOf(index)}; }
Arg remirrorType() { return {MirrorNames::ATTR_NAME_MIRROR_TYPE, MirrorNames::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR}; }
Arg expandType() { return {MirrorNames::ATTR_NAME_MIRROR_TYPE, MirrorNames::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING}; }

std::string text(const Core::OperationReturn& result, const char* name) { return result.GetValueFor(name).c_str(); }

// Starts from a zeroed record and copies no more than was sent, so fields beyond a short payload
// read as zero.
LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
{
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

using Sent = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

// The low 16 bits of the unit are what the expected lists call the logical drive number; the rest
// is dropped before comparing.
Sent sentBy(const MirrorTree& tree)
{
    Sent commands;
    for (const ReadsTest::TolkSent& command : tree.stub.tolk)
        commands.emplace_back(command.opcode, command.unit & 0xFFFF);
    return commands;
}

// The result has room for one argument, and a later finding replaces an earlier one. With nothing
// given, the missing type is what remains, but a drive that cannot be found replaces the missing
// type.
TEST(MirrorArrayArguments, RefusedArgumentsSendNothing)
{
    struct Case {
        const char* what;
        std::function<std::vector<Arg>(MirrorTree&)> args;
        const char* status;
        const char* argument;
    };
    // The identifiers are known only once a tree exists, and each case gets its own tree in the
    // loop, so this returns a function that looks the drive up then.
    const auto id = [](std::size_t d) { return [d](MirrorTree& t) { return drive(t, d); }; };
    const Case cases[] = {
        {"nothing given: the mirror type is named last", [](MirrorTree&) { return std::vector<Arg>{}; },
         Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MirrorNames::ATTR_NAME_MIRROR_TYPE},
        {"no drives", [](MirrorTree&) { return std::vector<Arg>{remirrorType()}; }, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
         DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"no type, and an unknown drive replaces it", [](MirrorTree&) { return std::vector<Arg>{{DeviceNames::ATTR_NAME_UNIQUE_ID, "nothing"}}; },
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"one drive for two", [&](MirrorTree& t) { return std::vector<Arg>{id(2)(t), remirrorType()}; }, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"one drive named twice", [&](MirrorTree& t) { return std::vector<Arg>{id(2)(t), id(2)(t), remirrorType()}; },
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"three drives for two", [&](MirrorTree& t) { return std::vector<Arg>{id(2)(t), id(3)(t), id(4)(t), remirrorType()}; },
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"a data drive of the array", [&](MirrorTree& t) { return std::vector<Arg>{id(0)(t), id(3)(t), remirrorType()}; },
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"the array itself", [&](MirrorTree& t) {
             // An identifier that does exist in the tree but belongs to an array. Finding a device
             // is not enough; it must be one of the drives on offer.
             return std::vector<Arg>{{DeviceNames::ATTR_NAME_UNIQUE_ID, t.array->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str()}, id(3)(t),
                                     remirrorType()};
         },
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    };
    for (const Case& c : cases) {
        MirrorTree tree;
        const Core::OperationReturn result = mirror(tree, c.args(tree));
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), c.argument) << c.what;
        EXPECT_TRUE(tree.stub.tolk.empty()) << c.what;
    }
}

class TemporaryRemirror : public ::testing::Test {
protected:
    // Logical drives 0 and 1 are taken, so 2 is the lowest free number. Its record must read as
    // free before each test, because the operation asks the controller about the number and does
    // not go by the tree alone.
    TemporaryRemirror() { tree.answerFree(2); }

    // Names drive 3 before drive 2 on purpose: the map in the sent records must come out the same
    // whatever order the drives are given in.
    Core::OperationReturn run(const char* type = MirrorNames::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR)
    {
        return mirror(tree, {drive(tree, 3), drive(tree, 2), {MirrorNames::ATTR_NAME_MIRROR_TYPE, type}});
    }

    MirrorTree tree;
};

// The walk follows the position on the array and not the number, so logical drive 1 comes before
// 0. For each one, its own record and that of number 2 are read, the temporary drive is written,
// and the join follows. Number 2 serves both, since the first join is finished before it is used
// again.
TEST_F(TemporaryRemirror, EachLogicalDriveIsJoinedWithATemporaryDriveOnTheNewDrivesLowestOffsetFirst)
{
    ASSERT_TRUE(run().IsSuccess());
    EXPECT_EQ(sentBy(tree), (Sent{{SENSE_CONFIGURATION, 1}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2}, {JOIN_SPLIT, 1},
                                  {SENSE_CONFIGURATION, 0}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2}, {JOIN_SPLIT, 0}}));
}

TEST_F(TemporaryRemirror, TheTemporaryRecordIsARaid0CopyOfTheLogicalDriveOnTheNewDrives)
{
    ASSERT_TRUE(run().IsSuccess());
    // The first record written belongs to logical drive 1, because the walk starts there. That is
    // why the size expected below is 1001 blocks.
    const LOGICAL_DRIVE_CONFIG temporary = recordOf(tree.stub.sentWith(SET_CONFIGURATION).at(0));
    EXPECT_EQ(temporary.wFaultToleranceMode, 0);
    EXPECT_EQ(temporary.wAssignedDrives, 2);
    // Only the new drives appear here: bits 2 and 3 give 0x04 + 0x08 = 0x0C. The old drives join
    // them only in the join record.
    EXPECT_EQ(temporary.pbBigDriveAssignmentMap[0], 0x0C) << "drives 2 and 3";
    EXPECT_EQ(temporary.dwDriveAssignmentMap, 0u);
    EXPECT_EQ(temporary.wCPCPort, 2);
    EXPECT_EQ(temporary.bDataDistributionMode, 2);
    EXPECT_EQ(temporary.wPhysicalDrives, 5);
    EXPECT_EQ(temporary.wBlockSize, 512);
    EXPECT_EQ(temporary.qwBigBlocksInLogicalDrive, 1001u) << "the size of logical drive 1";
    EXPECT_EQ(temporary.wDistribution, 0x77);
    EXPECT_EQ(temporary.wOS, 0x0C);
    EXPECT_EQ(temporary.bConfigModMajorVer, 9);
    EXPECT_EQ(temporary.bParityShiftFactor, 4);
    EXPECT_EQ(temporary.bBIOSDisableFlag, 0x03) << "hidden from the host, other bits kept";
    EXPECT_EQ(temporary.bBreakUpFlags, 0x40) << "kept as read";
    // Only the top four bits are compared. The rest of a new signature is left open, so the test
    // does not depend on a particular value.
    EXPECT_EQ(temporary.dwSignature >> 28, 0xAu) << "a new signature";
}

TEST_F(TemporaryRemirror, TheJoinRecordIsTheLogicalDrivesOwnAsAMirrorNamingTheTemporaryDrive)
{
    ASSERT_TRUE(run().IsSuccess());
    const std::vector<ReadsTest::TolkSent> joins = tree.stub.sentWith(JOIN_SPLIT);
    ASSERT_EQ(joins.size(), 2u);
    for (std::size_t index = 0; index < joins.size(); ++index) {
        SCOPED_TRACE(index);
        const LOGICAL_DRIVE_CONFIG record = recordOf(joins[index]);
        EXPECT_EQ(record.wFaultToleranceMode, 2);
        // Both joins name number 2, as the temporary drive is created anew under the same number
        // for each logical drive.
        EXPECT_EQ(record.wOtherVolumeDriveNumber, 2);
        EXPECT_EQ(record.wAssignedDrives, 4);
        // The old drives 0 and 1 give 0x03 and the new ones 0x0C, together 0x0F. The count of four
        // above has to match these bits.
        EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x0F) << "old and new drives";
        EXPECT_EQ(record.bBreakUpFlags, 2);
        EXPECT_EQ(record.dwOtherVolumeSignature, 0u);
        // The first join belongs to logical drive 1 and the second to 0, so the signatures come in
        // reverse order. This ties each join to the record read for its own logical drive.
        EXPECT_EQ(record.dwSignature, 0x5AFE0000U + (index == 0 ? 1 : 0)) << "the rest as read";
    }
}

// Only the exact value for expanding selects the transformation. Any other text leads to the
// temporary drive and is not refused, unlike a type that was not given.
TEST_F(TemporaryRemirror, AnyOtherTypeValueTakesThisWay)
{
    ASSERT_TRUE(run("ATTR_VALUE_SOMETHING_ELSE").IsSuccess());
    EXPECT_EQ(tree.stub.sentWith(JOIN_SPLIT).size(), 2u);
}

TEST_F(TemporaryRemirror, ATemporaryNumberInUseFailsWithoutChangingTheLogicalDrive)
{
    // Replaces the fixture's answer, so that the controller reports number 2 as occupied although
    // the tree shows it free. The check falls between the read and the first write, so nothing has
    // been changed when the operation stops.
    tree.answerFree(2, 2);
    const Core::OperationReturn result = run();
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(sentBy(tree), (Sent{{SENSE_CONFIGURATION, 1}, {SENSE_CONFIGURATION, 2}}));
}

// By the time the join fails, the temporary drive exists and has to be removed again. It is read
// once more and written back with no drives assigned. The release succeeds here, yet the result is
// still a failure, and logical drive 0 is not begun.
TEST_F(TemporaryRemirror, AFailedJoinReleasesTheTemporaryDriveAndReportsTheJoin)
{
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, JOIN_SPLIT, 1);
    const Core::OperationReturn result = run();
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(sentBy(tree), (Sent{{SENSE_CONFIGURATION, 1}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2}, {JOIN_SPLIT, 1},
                                  {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2}}));
    // The first SET_CONFIGURATION created the temporary drive, so the second one is the release.
    const LOGICAL_DRIVE_CONFIG released = recordOf(tree.stub.sentWith(SET_CONFIGURATION).at(1));
    EXPECT_EQ(released.wAssignedDrives, 0);
}

TEST_F(TemporaryRemirror, AFailedReadStopsTheWalk)
{
    // The read of the logical drive itself succeeds and the one of the temporary number fails.
    // Without that record there is nothing to build on, so no write and no further logical drive
    // may follow.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, 2);
    EXPECT_FALSE(run().IsSuccess());
    EXPECT_EQ(sentBy(tree), (Sent{{SENSE_CONFIGURATION, 1}, {SENSE_CONFIGURATION, 2}}));
}

TEST_F(TemporaryRemirror, WithEveryNumberTakenNothingIsSent)
{
    // Occupies all numbers from 0 to 31. The tree alone shows that no number is left, so the
    // operation ends before its first read.
    fillLogicalDriveNumbers(tree, 32);
    EXPECT_EQ(text(run(), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// On the transformation tests' array (two data drives, one logical drive), made RAID 0.
TEST(ExpandExistingMirror, TheArrayIsExpandedAndTheLogicalDriveMigratedToRaid10WithoutAJoin)
{
    TransformTest::ExtendExpandTree tree({0, 1});
    publish(*tree.logicalDrive, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0);
    // Spread over two data drives this is 80000 / 2 = 40000 blocks on each. After the change the
    // four drives hold two copies, so the data again lies on two drives and each still has 40000.
    publish(*tree.logicalDrive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "80000");
    std::vector<Arg> args{expandType()};
    for (std::uint16_t number : {2, 3})
        args.push_back({DeviceNames::ATTR_NAME_UNIQUE_ID, tree.addUnassigned(number)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str()});
    // Arguments are set here by hand because the helper above takes a MirrorTree, and this test
    // uses the tree of the transformation tests.
    auto* operation = new Operations::WriteMirrorArray;
    for (const Arg& arg : args)
        operation->SetArgument(Core::DeviceOperation::Argument(
            arg.action, Core::Attribute(Common::string(arg.name.c_str()), Core::AttributeValue(arg.value.c_str()))));
    const Core::OperationReturn result = ReadsTest::perform(*tree.array, operation);
    EXPECT_TRUE(result.IsSuccess()) << text(result, Result::ATTR_NAME_STATUS);
    EXPECT_TRUE(tree.stub.sentWith(JOIN_SPLIT).empty());
    const std::vector<ReadsTest::TolkSent> changes = tree.stub.sentWith(CHANGE_CONFIGURATION);
    // Adding the drives and changing the level are carried by a single command. Its record already
    // holds the final state, with all four drives and the mirror level.
    ASSERT_EQ(changes.size(), 1u);
    const LOGICAL_DRIVE_CONFIG record = recordOf(changes[0]);
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x0F);
    EXPECT_EQ(record.wAssignedDrives, 4);
    EXPECT_EQ(record.wFaultToleranceMode, 2) << "a mirror";
    EXPECT_EQ(record.dwBlocksPerDrive, 40000u) << "the same size on each drive";
}

}  // namespace
