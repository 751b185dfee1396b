/*
 * Checks the operation that replaces the spare set of an array, from its filter and capability
 * down to the bytes it writes back. A test arranges a SpareTree, runs the operation on its array
 * and compares the status, the commands the stub recorded and the published state. Commands read
 * as opcode/logical drive: 50 reads a configuration record and 51 writes it, so 50/0, 51/0 is one
 * complete update of logical drive 0. The capability tests flatten the nested tree into a string,
 * so that a single comparison covers the drives, their current marks and the maximum.
 */
#include "SpareTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/ConfigModNames.h"
#include "interface/SpareDriveNames.h"
#include "operations/maintenance/WriteManageSpareDrive.h"

namespace {

using namespace SpareTest;

namespace Cap = Interface::MAVEMod::Capability;
namespace Failure = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using Operation = Common::shared_ptr<Core::DeviceOperation>;

// An empty id list gives an operation with no drive argument at all, which the operation must tell
// apart from a set of drives. Modes are added in the order given, since the last of several is the
// one that counts.
Operation spareOperation(const std::vector<std::string>& ids, const std::vector<std::string>& modes = {})
{
    Operation operation(new Operations::WriteManageSpareDrive);
    for (const std::string& mode : modes) {
        setArgument(*operation, ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, mode);
    }
    for (const std::string& id : ids) {
        setArgument(*operation, DeviceNames::ATTR_NAME_UNIQUE_ID, id);
    }
    return operation;
}

// The index counts configuration writes alone: after 50/0, 51/0, 50/1, 51/1, index 1 is the record
// sent with 51/1. at() throws when fewer writes were sent, so a missing write fails the test
// instead of reading past the end.
ReadsTest::Bytes writtenRecord(const SpareTree& tree, std::size_t index = 0)
{
    return tree.stub.sentWith(SET_CONFIGURATION).at(index).data;
}

TEST(WriteManageSpareDrive, WritesTheNewSetIntoEveryRecordOfTheArray)
{
    SpareTree tree({0, 1}, {5});
    tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5, {5});
    tree.addLogicalDrive(1, LogicalNames::ATTR_VALUE_RAID_1, {5});
    // A drive may be larger than the array needs: 2000 blocks pass here, and elsewhere 1000 pass
    // while 999 are refused.
    tree.addDrive(6, "2000");
    const Core::OperationReturn result = run(*tree.array, spareOperation({tree.idOf(6)}));

    ASSERT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // Each record is read and written before the next is read. The order is part of the contract,
    // because a failure midway leaves the earlier records already changed.
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"50/0", "51/0", "50/1", "51/1"}));
    for (std::size_t index = 0; index < 2; ++index) {
        const ReadsTest::Bytes record = writtenRecord(tree, index);
        ASSERT_EQ(record.size(), 512U);
        EXPECT_TRUE(bitSet(record, BIG_SPARE_MAP, 6));
        EXPECT_FALSE(bitSet(record, BIG_SPARE_MAP, 5)) << "the set is absolute: the old spare leaves";
        // The new spare is recorded in the big map alone. The small map ends up empty although the
        // set is not.
        EXPECT_EQ(record[SMALL_SPARE_MAP], 0);
        EXPECT_EQ(record[SMALL_DATA_MAP], 0) << "the older data-drive field is emptied";
        EXPECT_EQ(record[BIG_DATA_MAP], 0x07) << "the data drives stay";
        EXPECT_EQ(record[MORE_UNIT_FLAGS], 0xF0) << "without roaming spares the mode byte stays as read";
    }
    // drives.back() is drive 6, the last one added. The run must also update its published type,
    // not just the controller's records.
    EXPECT_EQ(text(*tree.drives.back(), DriveNames::ATTR_NAME_DRIVE_TYPE), DriveNames::ATTR_VALUE_DRIVE_TYPE_SPARE);
}

TEST(WriteManageSpareDrive, Raid0LogicalDrivesTakePartOnlyWithPredictiveActivation)
{
    // The same tree is run in both modes, so the commands for logical drive 0 can come only from
    // predictive activation. Without it a RAID 0 record is not even read: the list starts at 50/1.
    for (const bool predictive : {false, true}) {
        SpareTree tree({0, 1});
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_0);
        tree.addLogicalDrive(1, LogicalNames::ATTR_VALUE_RAID_5);
        tree.addDrive(6, "1000");
        if (predictive) {
            tree.predictive();
        }
        run(*tree.array, spareOperation({tree.idOf(6)}));
        const std::vector<std::string> expected =
            predictive ? std::vector<std::string>{"50/0", "51/0", "50/1", "51/1"} : std::vector<std::string>{"50/1", "51/1"};
        EXPECT_EQ(tree.sent(), expected) << "predictive " << predictive;
    }
}

TEST(WriteManageSpareDrive, TheRoamingBitCarriesTheLastModeGivenWhereTheControllerHasRoamingSpares)
{
    // flags is the whole byte expected in the written record, not just the roaming bit. The byte
    // is read as 0xF0, so 0xF1 means that the lowest bit was set and the other seven were kept.
    struct Case {
        const char* name;
        std::vector<std::string> modes;
        bool removeAll;
        std::uint8_t flags;
    };
    // The first two rows give the same modes in opposite order and differ only in the result,
    // which shows that the last one wins. An unrecognized mode is no error: the run succeeds and
    // the bit stays as it was. With removal of all spares a roaming request has no effect, as no
    // spare is left to roam.
    const Case cases[] = {
        {"dedicated then roaming", {ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING}, false, 0xF1},
        {"roaming then dedicated", {ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED}, false, 0xF0},
        {"an unknown mode keeps the array's", {"ROAMING"}, false, 0xF0},
        {"an empty set is always dedicated", {ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING}, true, 0xF0},
    };
    for (const Case& c : cases) {
        SpareTree tree({0});
        tree.roaming();
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        tree.addDrive(6, "1000");
        // A removal carries no drive ids. The request to remove all spares is a separate argument
        // and takes their place.
        const Operation operation = spareOperation(c.removeAll ? std::vector<std::string>{} : std::vector<std::string>{tree.idOf(6)}, c.modes);
        if (c.removeAll) {
            setArgument(*operation, Failure::ATTR_NAME_REMOVE_ALL_SPARES, Failure::ATTR_VALUE_REMOVE_ALL_SPARES_TRUE);
        }
        const Core::OperationReturn result = run(*tree.array, operation);
        ASSERT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS) << c.name;
        EXPECT_EQ(writtenRecord(tree)[MORE_UNIT_FLAGS], c.flags) << c.name;
    }
}

TEST(WriteManageSpareDrive, EmptyingTheSetIsAskedForExplicitly)
{
    // The array starts with spare 5, so an empty argument list taken as an empty set would be a
    // real loss.
    SpareTree tree({0}, {5});
    tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5, {5});
    const Core::OperationReturn refused = run(*tree.array, spareOperation({}));
    EXPECT_EQ(text(refused, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    // The missing argument is reported under the name of the drive id, not under that of the
    // removal request.
    EXPECT_EQ(text(refused, Result::ATTR_NAME_ARGUMENT_NAME), DeviceNames::ATTR_NAME_UNIQUE_ID);
    EXPECT_TRUE(tree.stub.tolk.empty());

    // The request in another action than "set" is not one.
    Operation other = spareOperation({});
    // The last parameter gives the argument an action other than the default one. Name and value
    // are right, so only the action can be the cause of the refusal.
    setArgument(*other, Failure::ATTR_NAME_REMOVE_ALL_SPARES, Failure::ATTR_VALUE_REMOVE_ALL_SPARES_TRUE, 4);
    EXPECT_EQ(text(run(*tree.array, other), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING);

    Operation all = spareOperation({});
    setArgument(*all, Failure::ATTR_NAME_REMOVE_ALL_SPARES, Failure::ATTR_VALUE_REMOVE_ALL_SPARES_TRUE);
    ASSERT_EQ(text(run(*tree.array, all), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // writtenRecord returns by value. Binding the result to a const reference keeps the temporary
    // alive to the end of the scope.
    const ReadsTest::Bytes& record = writtenRecord(tree);
    // 16 bytes of 8 bits cover the 128 positions of the fixed map, so a spare left at any of them
    // would show up.
    for (std::size_t byte = 0; byte < 16; ++byte) {
        EXPECT_EQ(record[BIG_SPARE_MAP + byte], 0) << byte;
    }
    EXPECT_EQ(record[SMALL_SPARE_MAP], 0);
}

TEST(WriteManageSpareDrive, ARefusedDriveChangesNothing)
{
    using Arrange = std::function<std::string(SpareTree&)>;
    // arrange prepares the tree and returns the id to ask for. It runs once the tree exists,
    // because the ids are known only then.
    struct Case {
        const char* name;
        Arrange arrange;
        const char* status;
        const char* reason;
    };
    // Builds an arrange step that adds drive 6 with the given size, status and interface. The
    // inner lambda captures by value because it runs long after the outer call has returned and
    // its parameters are gone.
    const auto drive = [](const char* blocks, const char* status, const char* interfaceText = DriveNames::ATTR_VALUE_INTERFACE_SAS) {
        return [=](SpareTree& tree) {
            auto added = tree.addDrive(6, blocks);
            publish(*added, DriveNames::ATTR_NAME_STATUS, status);
            publish(*added, DriveNames::ATTR_NAME_INTERFACE, interfaceText);
            return tree.idOf(6);
        };
    };
    // An id that names no physical drive is an invalid argument, while a known drive that does not
    // qualify is a failure with a reason. The size limit is inclusive: 999 blocks are too few, and
    // 1000 appear in the rows that test something else. A drive that is both too small and of
    // another interface reports the interface, so that test has to come before the size test.
    const Case cases[] = {
        {"an id of no device", [](SpareTree&) { return std::string("NO-SUCH-ID"); }, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"the id of the array", [](SpareTree& tree) { return text(*tree.array, DeviceNames::ATTR_NAME_UNIQUE_ID); },
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"a failed drive", drive("1000", DriveNames::ATTR_VALUE_STATUS_FAILED), Result::ATTR_VALUE_STATUS_FAILURE,
         Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK},
        {"a drive too small", drive("999", DriveNames::ATTR_VALUE_STATUS_OK), Result::ATTR_VALUE_STATUS_FAILURE,
         Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL},
        {"a drive of size 0", drive("0", DriveNames::ATTR_VALUE_STATUS_OK), Result::ATTR_VALUE_STATUS_FAILURE,
         Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL},
        {"another interface", drive("1000", DriveNames::ATTR_VALUE_STATUS_OK, DriveNames::ATTR_VALUE_INTERFACE_SATA),
         Result::ATTR_VALUE_STATUS_FAILURE, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE},
        {"too small and of another interface", drive("10", DriveNames::ATTR_VALUE_STATUS_OK, DriveNames::ATTR_VALUE_INTERFACE_SATA),
         Result::ATTR_VALUE_STATUS_FAILURE, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE},
        {"predictive failure under predictive activation",
         [&](SpareTree& tree) {
             // The mode is the point of this row: the same drive status is accepted when
             // predictive activation is off, as the next test shows.
             tree.predictive();
             return drive("1000", DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE)(tree);
         },
         Result::ATTR_VALUE_STATUS_FAILURE, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK},
    };
    for (const Case& c : cases) {
        SpareTree tree({0});
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        const std::string id = c.arrange(tree);
        const Core::OperationReturn result = run(*tree.array, spareOperation({id}));
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status) << c.name;
        EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason) << c.name;
        // The refusal comes before the first command, so not even a read may be recorded.
        EXPECT_TRUE(tree.stub.tolk.empty()) << c.name;
        // The tree starts without spares, so no drive in it may carry the spare type afterwards. A
        // refused run must not leave a drive marked in the model.
        for (const auto& added : tree.drives) {
            EXPECT_NE(text(*added, DriveNames::ATTR_NAME_DRIVE_TYPE), DriveNames::ATTR_VALUE_DRIVE_TYPE_SPARE) << c.name;
        }
    }
}

TEST(WriteManageSpareDrive, PredictiveFailureIsAcceptedWhileSparesStandInOnFailure)
{
    SpareTree tree({0});
    tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
    // A null size leaves the drive without a published block count. That differs from a size of
    // "0", which is refused as too small.
    auto drive = tree.addDrive(6, nullptr);
    publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    EXPECT_EQ(text(run(*tree.array, spareOperation({tree.idOf(6)})), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS)
        << "a drive without a size has no size test";
}

TEST(WriteManageSpareDrive, AnArrayWithoutLogicalDrivesKeepsTheSetOnItsDevice)
{
    // No logical drive means no configuration record to hold the set. The operation then has to
    // keep both the spare map and the mode on the array object.
    SpareTree tree;
    tree.roaming();
    tree.addDrive(6, "1000");
    const Core::OperationReturn result =
        run(*tree.array, spareOperation({tree.idOf(6)}, {ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING}));
    ASSERT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_TRUE(tree.stub.tolk.empty());
    EXPECT_TRUE(tree.array->getSpareDriveMap().isDriveSet(6));
    EXPECT_EQ(tree.array->getSpareDriveMap().count(), 1U);
    // 1 is the roaming mode, the same value that sets the lowest bit of the mode byte in a written
    // record.
    EXPECT_EQ(tree.array->getSpareRebuildMode(), 1U);
}

TEST(WriteManageSpareDrive, ExtendedMapsLieWhereTheRecordSays)
{
    // 129 positions are one more than the fixed 16-byte maps can hold, so the record uses extended
    // maps of 17 bytes. The data map lies at offset 300 and the spare map at 400.
    SpareTree tree({0}, {}, 129);
    tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5, {}, 300, 400);
    tree.addDrive(128, "1000");
    ASSERT_EQ(text(run(*tree.array, spareOperation({tree.idOf(128)})), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    const ReadsTest::Bytes& record = writtenRecord(tree);
    // With extended maps in use, both fixed maps must be empty in the written record, so that no
    // drive is listed in two places.
    for (std::size_t byte = 0; byte < 16; ++byte) {
        EXPECT_EQ(record[BIG_DATA_MAP + byte], 0) << byte;
        EXPECT_EQ(record[BIG_SPARE_MAP + byte], 0) << byte;
    }
    EXPECT_EQ(record[300], 0x07) << "the extended data map stays";
    // 136 is 17 bytes of 8 bits, the full extended map. Drive 128 lands in byte 400 + 128 / 8 =
    // 416, and checking each position also catches a stray bit.
    for (unsigned drive = 0; drive < 136; ++drive) {
        EXPECT_EQ(bitSet(record, 400, drive), drive == 128) << drive;
    }
}

TEST(WriteManageSpareDrive, AnExtendedMapOutsideTheRecordIsNotWritten)
{
    // 17 bytes from offset 500 run past the 512 of the record.
    for (const bool dataMapOutside : {false, true}) {
        // Just one of the two maps is out of range in each pass; the other, at 300 or 400, fits. A
        // bad data map offset must stop the write even though the spare map could be written.
        SpareTree tree({0}, {}, 129);
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5, {}, dataMapOutside ? 500 : 300, dataMapOutside ? 400 : 500);
        tree.addDrive(6, "1000");
        const Core::OperationReturn result = run(*tree.array, spareOperation({tree.idOf(6)}));
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE) << dataMapOutside;
        // Beyond 128 positions the read learns the record's length first.
        EXPECT_EQ(tree.sent(), (std::vector<std::string>{"50/0", "50/0"})) << dataMapOutside;
    }
}

TEST(WriteManageSpareDrive, AFailedReadEndsTheRunWithTheRecordsBeforeItWritten)
{
    SpareTree tree({0, 1, 2});
    for (std::uint16_t number = 0; number < 3; ++number) {
        tree.addLogicalDrive(number, LogicalNames::ATTR_VALUE_RAID_5);
    }
    // Makes the read for logical drive 1 fail, after logical drive 0 has been handled.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, 1);
    tree.addDrive(6, "1000");
    const Core::OperationReturn result = run(*tree.array, spareOperation({tree.idOf(6)}));
    EXPECT_NE(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // Nothing is rolled back: the write 51/0 stands, and logical drive 2 is never reached. A
    // caller that sees the failure must expect the records to disagree.
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"50/0", "51/0", "50/1"}));
}

// The filter's answer for the array, each case one departure from an array that qualifies.
TEST(WriteManageSpareDrive, TheFirstTestThatRefusesGivesTheReason)
{
    using Arrange = std::function<void(SpareTree&)>;
    struct Case {
        const char* name;
        Arrange arrange;
        std::string answer;
    };
    // Returns an arrange step that overrides the status of the array. The value is captured by
    // copy, as the step runs after this call has ended.
    const auto status = [](const char* value) { return [=](SpareTree& tree) { publish(*tree.array, ArrayNames::ATTR_NAME_STATUS, value); }; };
    const Case cases[] = {
        {"a spare can be added", [](SpareTree&) {}, AVAILABLE},
        {"a cache array", [](SpareTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"no size per drive", [](SpareTree& t) { t.array->UnpublishAttribute(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE); },
         Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
        {"transforming", [](SpareTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"no fault tolerance", [](SpareTree& t) { t.array->UnpublishAttribute(ArrayNames::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE},
        {"no fault tolerance under predictive activation",
         [](SpareTree& t) {
             // Without a fault-tolerant logical drive the array is normally refused. Predictive
             // activation lifts that, in line with RAID 0 logical drives taking part in that mode.
             t.array->UnpublishAttribute(ArrayNames::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE);
             t.predictive();
         },
         AVAILABLE},
        {"initializing", status(ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"erasing", status(ArrayNames::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"nothing to offer", [](SpareTree& t) { publish(*t.drives.back(), DriveNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SATA); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE},
    };
    for (const Case& c : cases) {
        SpareTree tree({0});
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        // Drive 6 is the only candidate. It must be added before arrange runs, because the last
        // row turns drives.back() into an unsuitable one.
        tree.addDrive(6, "1000");
        // Runs last, since it withdraws or overrides attributes of the finished array. Building
        // the tree afterwards could put them back.
        c.arrange(tree);
        Operations::WriteManageSpareDrive operation;
        EXPECT_EQ(answerOf(operation.GetFilter()->Apply(tree.array)), c.answer) << c.name;
    }
}

TEST(WriteManageSpareDrive, FilterRefusesAnArrayOfOneDriveOrWithAFailedDataDrive)
{
    Operations::WriteManageSpareDrive operation;
    {
        SpareTree tree;
        // These arrays are added to the inner tree directly, so the test publishes their type and
        // size per drive itself. Without them the type or size test could be what refuses the
        // array.
        const auto single = tree.tree.addArray(3, {{8}});
        publish(*single, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*single, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
        EXPECT_EQ(answerOf(operation.GetFilter()->Apply(single)), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE);
    }
    {
        SpareTree tree;
        // Drive 4 is in the first list, the data drives, and also in the last one, which marks it
        // as failed. The third list, for spares, stays empty.
        const auto failed = tree.tree.addArray(2, {{3, 4}, {}, {}, {4}});
        publish(*failed, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*failed, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
        EXPECT_EQ(answerOf(operation.GetFilter()->Apply(failed)), Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE);
    }
}

// The offered drives of one class, "*" after a current one.
std::string offered(const SpareTree& tree, Core::Capability& drives)
{
    std::string out;
    for (auto drive = drives.BeginCapability(); drive != drives.EndCapability(); ++drive) {
        // Turns the offered id back into a device number, which keeps the expected strings short.
        // A drive that is not in tree.drives would add no number.
        for (const auto& known : tree.drives) {
            if (text(**drive, DeviceNames::ATTR_NAME_UNIQUE_ID) == text(*known, DeviceNames::ATTR_NAME_UNIQUE_ID)) {
                out += " " + std::to_string(known->getDeviceNumber());
            }
        }
        if ((*drive)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE)) {
            out += "*";
        }
    }
    // Only the maximum is read from the capability; the "0.." is fixed text. Two drives with the
    // first one current give " 5* 6 (0..2)".
    return out + " (0.." + text(drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) + ")";
}

// Every class of the capability: the drive class at the root, or one per mode.
std::string capabilityOf(SpareTree& tree)
{
    Operations::WriteManageSpareDrive operation;
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(tree.array);
    std::string out;
    for (auto top = root->BeginCapability(); top != root->EndCapability(); ++top) {
        // Without roaming spares the drive class hangs directly under the root. Otherwise the top
        // class holds modes, and each mode holds its own drive class one level further down.
        if (text(**top, Cap::ATTR_NAME_ATTRIBUTE_NAME) == DeviceNames::ATTR_NAME_UNIQUE_ID) {
            out += "drives:" + offered(tree, **top);
            continue;
        }
        for (auto mode = (*top)->BeginCapability(); mode != (*top)->EndCapability(); ++mode) {
            out += text(**mode, ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE) + ":";
            for (auto drives = (*mode)->BeginCapability(); drives != (*mode)->EndCapability(); ++drives) {
                out += offered(tree, **drives);
            }
            out += ";";
        }
    }
    return out;
}

TEST(WriteManageSpareDrive, CapabilityOffersSparesAndUnassignedDrivesByTheRules)
{
    // Drive 5 is the current spare, so it must be offered and marked. Leaving it out would give a
    // caller no way to keep it, as the set written is absolute.
    SpareTree tree({0}, {5});
    tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
    tree.addDrive(6, "1000");
    tree.addDrive(7, "10");                                                               // too small
    publish(*tree.addDrive(8, "1000"), DriveNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SATA);  // another interface
    publish(*tree.addDrive(9, "1000"), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_REBUILDING);
    publish(*tree.addDrive(10, "1000"), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);  // offered; execute refuses
    // Drives 7, 8 and 9 drop out for size, interface and status. The maximum of 3 equals the
    // number of drives offered, the current spare included.
    EXPECT_EQ(capabilityOf(tree), "drives: 5* 6 10 (0..3)");
}

TEST(WriteManageSpareDrive, CapabilityWithRoamingSparesOffersAModeClass)
{
    {
        SpareTree tree({0}, {5});
        tree.roaming();
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        tree.addDrive(6, "1000");
        // Drive 5 is also a spare of another array: shared, so not offered for a roaming set.
        const auto other = tree.tree.addArray(2, {{11, 12}, {}, {5}});
        // drives[3] is drive 5: the three data drives come first, then the spare. The association
        // is what lets the operation see that the drive also serves the other array.
        SpareTree::associate(*tree.drives[3], DriveNames::ASSOCIATION_SPARE_DRIVE, other);
        // The maximum follows each mode's own list: 2 drives when dedicated, 1 when roaming. Drive
        // 5 stays on offer for dedicated, where sharing is allowed.
        EXPECT_EQ(capabilityOf(tree), "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED: 5* 6 (0..2);ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING: 6 (0..1);");
    }
    {
        // Both logical drives share the array, so the RAID 0 one alone removes the roaming mode.
        // The dedicated mode is still wrapped in a mode class.
        SpareTree tree({0, 1});
        tree.roaming();
        tree.addLogicalDrive(0, LogicalNames::ATTR_VALUE_RAID_5);
        tree.addLogicalDrive(1, LogicalNames::ATTR_VALUE_RAID_0);
        tree.addDrive(6, "1000");
        EXPECT_EQ(capabilityOf(tree), "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED: 6 (0..1);") << "no roaming beside a RAID 0 logical drive";
    }
}

}  // namespace
