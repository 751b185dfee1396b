/*
 * Checks the operation that heals an array by putting healthy unassigned drives in place of failed
 * ones. HealTree supplies an array with a failed drive and a stub that records the commands sent.
 * The tests follow the operation's stages: the filter decides whether healing is available, the
 * capability lists the drives to choose from, and performing it with chosen drive ids writes new
 * configuration records. Expected answers are compared as short strings or as fields of those
 * records. Counting the recorded commands shows how far the operation went before it stopped.
 */
#include "HealTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "interface/ArrayHealNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/transform/WriteHealArray.h"

namespace {

using namespace HealTest;

namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Failure = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;

using Arrange = std::function<void(HealTree&)>;

// The unique id is the key between the stages: the offer lists drives by it, and healing takes it
// as its argument.
std::string idOf(const Core::Device& device)
{
    return text(device, DeviceNames::ATTR_NAME_UNIQUE_ID);
}

// Applies the filter to the array itself. This can send status reads through the stub, which the
// tests count afterwards.
std::string availabilityOf(HealTree& heal)
{
    Operations::WriteHealArray operation;
    return answerOf(operation.GetFilter()->Apply(heal.array));
}

// The offered drives in order, "*" after a default one, then the count limits.
std::string offerOf(HealTree& heal)
{
    Operations::WriteHealArray operation;
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(heal.array);
    const char* reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    // A refused offer carries its reason on the root capability, so the reason replaces the list
    // in the result.
    if (root->HasAttribute(reasonName)) {
        return text(*root, reasonName);
    }
    std::string out;
    for (auto drives = root->BeginCapability(); drives != root->EndCapability(); ++drives) {
        // Writes the argument name and the least and greatest number of drives to choose, for
        // example "ATTR_NAME_UNIQUE_ID 2..2:".
        out += text(**drives, Cap::ATTR_NAME_ATTRIBUTE_NAME) + " " + text(**drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM) + ".." +
               text(**drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) + ":";
        for (auto drive = (*drives)->BeginCapability(); drive != (*drives)->EndCapability(); ++drive) {
            // Turns the offered id back into a device number, so that the expected strings stay
            // readable. A drive the tree does not know would add no number and so fail the
            // comparison.
            for (const auto& known : heal.drives) {
                if (text(**drive, DeviceNames::ATTR_NAME_UNIQUE_ID) == idOf(*known)) {
                    out += " " + std::to_string(known->getDeviceNumber());
                }
            }
            if ((*drive)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)) {
                out += "*";
            }
        }
    }
    return out;
}

// Performs the operation on the array with the ids as given. They are not checked here, so a test
// can pass an empty list or ids that do not belong.
Core::OperationReturn heal(HealTree& tree, const std::vector<std::string>& ids)
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteHealArray);
    for (const std::string& id : ids) {
        // All ids go in under one attribute name, which makes them a list of values for a single
        // choice. An empty list sets no argument at all.
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(Common::string(id.c_str())))));
    }
    operation->SetOperationContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(Core::OperationContext::MODE_NORMAL)));
    return tree.array->PerformOperation(operation);
}

LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
{
    // Starts from zeros and copies no more than either side holds, so a short payload leaves the
    // remaining fields zero instead of reading past its end.
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

TEST(WriteHealArray, NameTypeAndRegistrationShape)
{
    Operations::WriteHealArray operation;
    EXPECT_EQ(std::string(operation.GetName().c_str()), Interface::ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY);
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_WRITE);
    // A filter made and dropped unused releases cleanly; every call makes a new one.
    EXPECT_NE(operation.GetFilter().get(), operation.GetFilter().get());
}

TEST(WriteHealArray, PerformedOnAnotherDeviceNeverRuns)
{
    HealTree tree;
    // A fitting replacement is present, so the wrong device is the one obstacle. The empty command
    // list below shows that not even a status read was sent.
    tree.addDrive(4, "1000");
    const Core::OperationReturn result = ReadsTest::perform(*tree.tree.controller, new Operations::WriteHealArray);
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

struct AvailabilityCase {
    const char* name;
    Arrange arrange;
    std::string reason;
    // The number of status commands expected. Zero means that the refusal came before the logical
    // drives were asked, which pins the order of the steps as well as the answer.
    std::size_t statusReads;
};

TEST(WriteHealArray, AvailabilityTakesTheFirstStepThatRefuses)
{
    // The helpers here return the change to be made later, so they capture by value: their own
    // parameters are gone by the time the change runs.
    const auto withUnit = [](std::uint32_t number, std::uint8_t code, std::uint8_t flags = 0) {
        return [=](HealTree& t) { t.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, unitStatus(code, flags), number); };
    };
    const auto controllerText = [](const char* name, const char* value) {
        return [=](HealTree& t) { publish(*t.tree.controller, name, value); };
    };
    const auto arrayText = [](const char* name, const char* value) { return [=](HealTree& t) { publish(*t.array, name, value); }; };
    // The rows follow the order of the steps. With a cache array and no transformation cache
    // together, the transformation cache is named, so it is tested first. Its size is compared as
    // the text "0", so "00" and "0 " pass. Of the unit states, 5, 10, 12 and 18 refuse, while 4,
    // 15 and 19 do not, and neither does a status that cannot be read. The array type, controller,
    // cache and drive tests come after the status read.
    const AvailabilityCase cases[] = {
        {"a degraded array with a replacement", [](HealTree&) {}, AVAILABLE, 1},
        {"array status OK", arrayText(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK, 0},
        {"no array status", [](HealTree& t) { t.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); }, AVAILABLE, 1},
        {"no transformation cache", [](HealTree& t) { t.tree.controller->UnpublishAttribute(ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO, 0},
        {"transformation cache 0", controllerText(ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO, 0},
        {"transformation cache 00", controllerText(ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "00"), AVAILABLE, 1},
        {"transformation cache with a trailing blank", controllerText(ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0 "),
         AVAILABLE, 1},
        {"a cache array", controllerText(ControllerNames::ATTR_NAME_CACHE_ARRAY_COUNT, "1"),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE, 0},
        {"a cache array and no transformation cache",
         [](HealTree& t) {
             // Two grounds for refusal at once, so the reason returned shows which is tested
             // first.
             publish(*t.tree.controller, ControllerNames::ATTR_NAME_CACHE_ARRAY_COUNT, "1");
             publish(*t.tree.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0");
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO, 0},
        {"rebuilding", withUnit(0, 5), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, 1},
        {"expanding", withUnit(0, 10), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, 1},
        {"queued for expansion", withUnit(0, 12), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, 1},
        {"parity initialization running", withUnit(0, 18), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, 1},
        {"ready for recovery", withUnit(0, 4), AVAILABLE, 1},
        {"parity initialization queued", withUnit(0, 19), AVAILABLE, 1},
        {"erase in progress", withUnit(0, 15), AVAILABLE, 1},
        {"OK but erasing", withUnit(0, 0, 0x80), AVAILABLE, 1},
        {"status read fails in transport",
         [](HealTree& t) { t.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, ReadsTest::StubReply::transportFailure(0x8000000C)); },
         AVAILABLE, 1},
        {"split mirror backup", arrayText(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE, 1},
        {"orphaned split mirror backup",
         arrayText(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE, 1},
        {"split mirror primary of RAID 5",
         arrayText(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE, 1},
        {"split mirror primary of RAID 1",
         [](HealTree& t) {
             publish(*t.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY);
             // The RAID level is read from the logical drive. A split mirror primary is refused at
             // the tree's own level and accepted as RAID 1.
             publish(*t.logical[0], LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_1);
         },
         AVAILABLE, 1},
        {"controller not OK", controllerText(ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"),
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK, 1},
        {"cache not OK", controllerText(ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_FAILED"),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, 1},
        {"no failed drive",
         [](HealTree& t) { publish(*t.driveNumbered(2), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES, 1},
        {"two failed drives, one replacement",
         [](HealTree& t) { publish(*t.driveNumbered(1), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE, 1},
    };
    for (const AvailabilityCase& c : cases) {
        HealTree tree;
        // The replacement is added before the change, so every row starts from an array that could
        // be healed and the change alone decides.
        tree.addDrive(4, "1000");
        c.arrange(tree);
        EXPECT_EQ(availabilityOf(tree), c.reason) << c.name;
        EXPECT_EQ(tree.stub.sentWith(SENSE_STATUS).size(), c.statusReads) << c.name;
    }
}

TEST(WriteHealArray, AnArrayWithoutLogicalDrivesIsRefusedWithoutAStatusRead)
{
    // Without logical drives there is no unit to ask, and the filter answers with the general
    // unknown reason. The capability is less strict and still offers drives for such an array.
    HealTree tree(std::vector<std::uint32_t>{});
    tree.addDrive(4, "1000");
    EXPECT_EQ(availabilityOf(tree), Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

TEST(WriteHealArray, StatusReadsStopAtTheFirstTransformingLogicalDrive)
{
    // The middle one of three units reports that it is rebuilding. Unit 5 must not be asked, as
    // the answer is already settled by then.
    HealTree tree({0, 3, 5});
    tree.addDrive(4, "1000");
    tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, unitStatus(5), 3);
    EXPECT_EQ(availabilityOf(tree), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
    std::vector<std::uint32_t> units;
    for (const ReadsTest::TolkSent& sent : tree.stub.sentWith(SENSE_STATUS)) {
        // The low 16 bits of the unit field are compared, which is where the logical drive number
        // is found.
        units.push_back(sent.unit & 0xFFFF);
    }
    EXPECT_EQ(units, (std::vector<std::uint32_t>{0, 3}));
}

TEST(WriteHealArray, AFailedStatusReadEndsTheReads)
{
    HealTree tree({0, 3});
    tree.addDrive(4, "1000");
    // Unit 3 would refuse the operation, but the failed read of unit 0 ends the loop before it is
    // reached. The array therefore counts as not transforming, and one command is sent.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, 0);
    tree.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, unitStatus(5), 3);
    EXPECT_EQ(availabilityOf(tree), AVAILABLE);
    EXPECT_EQ(tree.stub.sentWith(SENSE_STATUS).size(), 1U);
}

TEST(WriteHealArray, TheOfferIsTheSmallestDrivesFirstAsManyAsHaveFailed)
{
    HealTree tree;
    // The tree starts with drive 2 failed, so this makes two. The offer must then ask for exactly
    // two drives and mark two as defaults.
    publish(*tree.driveNumbered(1), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
    tree.addDrive(4, "3000");
    tree.addDrive(5, "1000");
    tree.addDrive(6, "2000");
    // Sorted by size the drives are 5 (1000), 6 (2000) and 4 (3000). The first two are the
    // defaults, which leaves the largest drive free.
    EXPECT_EQ(offerOf(tree), "ATTR_NAME_UNIQUE_ID 2..2: 5* 6* 4");
}

TEST(WriteHealArray, DrivesOfEqualSizeAreOfferedInReverse)
{
    HealTree tree;
    tree.addDrive(4, "1000");
    tree.addDrive(5, "1000");
    tree.addDrive(6, "1000");
    // The order among equal sizes decides which drive is the default: here it is the one added
    // last.
    EXPECT_EQ(offerOf(tree), "ATTR_NAME_UNIQUE_ID 1..1: 6* 5 4");
}

struct CandidateCase {
    const char* name;
    // Total blocks as text. The tree also gives the drive reserved blocks, so the usable size is
    // smaller than this figure.
    const char* blocks;
    std::function<void(HealTree&, Schema::PhysicalDrive&)> arrange;
    bool offered;
};

TEST(WriteHealArray, OnlyHealthyUnassignedDrivesThatHoldTheArrayAreOffered)
{
    // Two logical drives of 100 blocks per drive: a replacement must hold 200 usable blocks.
    const auto withStatus = [](const char* status) {
        return [=](HealTree&, Schema::PhysicalDrive& d) { publish(d, DriveNames::ATTR_NAME_STATUS, status); };
    };
    const auto none = [](HealTree&, Schema::PhysicalDrive&) {};
    // Adds a spare of the given size to the array, which sets an upper limit on the drives
    // offered.
    const auto withSpare = [](const char* blocks) {
        return [=](HealTree& t, Schema::PhysicalDrive&) {
            t.associate(ArrayNames::ASSOCIATION_SPARE_DRIVE, t.addDrive(9, blocks, Schema::PhysicalDrive::DRIVE_TYPE_SPARE));
        };
    };
    // A drive that predicts its failure is normally still offered. It is left out once the
    // controller rebuilds to spares on such a prediction, so both settings are made together.
    const auto predictiveRebuild = [](HealTree& t, Schema::PhysicalDrive& d) {
        publish(d, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
        t.tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
            Common::string(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD),
            Common::Any(Common::string(ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))));
    };
    // The rows fix the 32 reserved blocks: 232 - 32 = 200 just fits and 231 does not. With 31
    // blocks the subtraction would go below zero, and the drive must count as too small rather
    // than huge. A replacement's usable size may equal the spare's total but not pass it: 1032
    // gives 1000 and is offered, 1033 gives 1001 and is not. A spare of size 0 sets no limit.
    const CandidateCase cases[] = {
        {"exactly the used blocks", "232", none, true},
        {"one block short", "231", none, false},
        {"no total blocks", "", [](HealTree&, Schema::PhysicalDrive& d) { d.UnpublishAttribute(DriveNames::ATTR_NAME_TOTAL_BLOCKS); }, false},
        {"fewer blocks than it reserves", "31", none, false},
        {"failed", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_FAILED), false},
        {"not supported", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_NOT_SUPPORTED), false},
        {"queued for erase", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE), false},
        {"erasing", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS), false},
        {"erased", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_ERASE_COMPLETED), false},
        {"erase failed", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_ERASE_FAILED), false},
        {"erase aborted", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_ERASE_ABORTED), false},
        {"predictive failure", "1000", withStatus(DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE), true},
        {"predictive failure with predictive spare rebuild", "1000", predictiveRebuild, false},
        {"usable equal to the spare", "1032", withSpare("1000"), true},
        {"usable above the spare", "1033", withSpare("1000"), false},
        {"a spare of no size", "5000", withSpare("0"), true},
        {"another interface", "1000",
         [](HealTree&, Schema::PhysicalDrive& d) { publish(d, DriveNames::ATTR_NAME_INTERFACE, DriveNames::ATTR_VALUE_INTERFACE_SATA); }, false},
        {"a drive of another array", "1000",
         [](HealTree&, Schema::PhysicalDrive& d) { publish(d, DriveNames::ATTR_NAME_DRIVE_TYPE, DriveNames::ATTR_VALUE_DRIVE_TYPE_DATA); }, false},
    };
    for (const CandidateCase& c : cases) {
        HealTree tree({0, 1});
        auto drive = tree.addDrive(4, c.blocks);
        c.arrange(tree, *drive);
        const std::string offer = offerOf(tree);
        // With one failed drive the single candidate is also the default, hence the star. A
        // refused candidate leaves nothing to offer, so the reason takes the place of the list.
        EXPECT_EQ(offer, c.offered ? "ATTR_NAME_UNIQUE_ID 1..1: 4*" : Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE)
            << c.name;
    }
}

TEST(WriteHealArray, AnArrayWithoutLogicalDrivesTakesAnyHealthyDrive)
{
    HealTree tree(std::vector<std::uint32_t>{});
    // 33 blocks less the 32 reserved leave a single usable block, enough when no logical drive
    // needs room.
    tree.addDrive(4, "33");
    EXPECT_EQ(offerOf(tree), "ATTR_NAME_UNIQUE_ID 1..1: 4*");
}

TEST(WriteHealArray, HealingLaysTheArrayOnTheHealthyDrivesAndTheNamedOne)
{
    HealTree tree({0, 1});
    const auto drive = tree.addDrive(4, "1000");
    const Core::OperationReturn result = heal(tree, {idOf(*drive)});
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // The extended information is reserved for side effects, and without a spare there is none to
    // report.
    EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_OPERATION_EXTENDED_INFO));
    const std::vector<ReadsTest::TolkSent> writes = tree.writes();
    ASSERT_EQ(writes.size(), 2U);
    std::vector<std::uint32_t> units;
    for (const ReadsTest::TolkSent& sent : writes) {
        const LOGICAL_DRIVE_CONFIG record = recordOf(sent);
        // The map has one bit per drive: bits 0, 1 and 4 are 1 + 2 + 16 = 0x13. Bit 2, the failed
        // drive, is clear.
        EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x13U) << "drives 0, 1 and 4";
        units.push_back(sent.unit & 0xFFFF);
        if ((sent.unit & 0xFFFF) == 0) {
            EXPECT_EQ(record.dwDataOffset, 0U);
        } else {
            // The first logical drive takes up BLOCKS_PER_DRIVE blocks on each drive, so the
            // second must start at or after that point for the two not to overlap.
            EXPECT_GE(record.dwDataOffset, BLOCKS_PER_DRIVE);
        }
    }
    // Sorted because the order of the writes is not part of what is tested.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, (std::vector<std::uint32_t>{0, 1}));
}

TEST(WriteHealArray, AFailedSpareLeavesTheArrayAndIsReported)
{
    // One logical drive and spare 8. The spare is marked as failed below, in addition to the
    // failed data drive.
    HealTree tree({0}, {8});
    publish(*tree.driveNumbered(8), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
    const auto drive = tree.addDrive(4, "1000");
    const Core::OperationReturn result = heal(tree, {idOf(*drive)});
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_EXTENDED_INFO), Result::ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED);
    ASSERT_EQ(tree.writes().size(), 1U);
    // Each byte of the map holds eight drives, so drive 8 is the lowest bit of byte 1.
    EXPECT_EQ(recordOf(tree.writes()[0]).pbBigSpareAssignmentMap[1], 0U) << "spare 8 gone";
}

struct RefusalCase {
    const char* name;
    // A function and not a list, because the ids can be read only after the row's own tree has
    // been built.
    std::function<std::vector<std::string>(HealTree&)> ids;
    std::string status;
    std::string reason;
};

TEST(WriteHealArray, RefusedListsSendNothing)
{
    const auto named = [](std::vector<std::uint16_t> numbers) {
        return [=](HealTree& t) {
            std::vector<std::string> ids;
            for (std::uint16_t number : numbers) {
                ids.push_back(idOf(*t.driveNumbered(number)));
            }
            return ids;
        };
    };
    const std::string invalid = Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
    const std::string failure = Result::ATTR_VALUE_STATUS_FAILURE;
    // A wrong count or a drive that is too small is a failure with a reason, while an id that is
    // no possible replacement is an invalid argument without one. One bad id refuses the list even
    // after a good one. Members of the array, its failed drive and its spare count as bad ids
    // although the tree knows them.
    const RefusalCase cases[] = {
        {"no drive", named({}), failure, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"two drives for one", named({4, 5}), failure, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"one block short", named({6}), failure, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL},
        {"an unknown drive", [](HealTree&) { return std::vector<std::string>{"no such drive"}; }, invalid, ""},
        {"an unknown drive after a good one",
         [](HealTree& t) { return std::vector<std::string>{idOf(*t.driveNumbered(4)), "no such drive"}; }, invalid, ""},
        {"a data drive of the array", named({0}), invalid, ""},
        {"the failed drive itself", named({2}), invalid, ""},
        {"a spare", named({8}), invalid, ""},
        {"the controller", [](HealTree& t) { return std::vector<std::string>{idOf(*t.tree.controller)}; }, invalid, ""},
    };
    for (const RefusalCase& c : cases) {
        HealTree tree({0, 1}, {8});
        tree.addDrive(4, "1000");
        tree.addDrive(5, "1000");
        // One block under the 232 needed: two logical drives of 100 blocks and 32 reserved.
        tree.addDrive(6, "231");
        const Core::OperationReturn result = heal(tree, c.ids(tree));
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status) << c.name;
        EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason) << c.name;
        if (c.status == invalid) {
            EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), DeviceNames::ATTR_NAME_UNIQUE_ID) << c.name;
        }
        // All commands are counted here, reads as well as writes, so the list has to be judged
        // from the device tree alone.
        EXPECT_TRUE(tree.stub.tolk.empty()) << c.name;
    }
}

TEST(WriteHealArray, ADriveOfExactlyTheNeededSizeHeals)
{
    HealTree tree({0, 1});
    // The lower bound must agree with the one used for the offer, or a drive could be offered and
    // then refused: 232 - 32 = 200 blocks, just what the array uses.
    const auto drive = tree.addDrive(4, "232");
    EXPECT_EQ(text(heal(tree, {idOf(*drive)}), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
}

TEST(WriteHealArray, ADriveOfUnknownSizeIsNotTestedForSize)
{
    HealTree tree({0, 1});
    const auto drive = tree.addDrive(4, "100");
    // Without the reserved blocks the usable size cannot be worked out, and the size test is
    // passed over. The 100 total blocks would otherwise be too few for the 200 needed.
    drive->UnpublishAttribute(DriveNames::ATTR_NAME_RIS_BLOCKS);
    heal(tree, {idOf(*drive)});
    // The writes are what is checked, as they show that the plan went past the size test.
    EXPECT_FALSE(tree.writes().empty());
}

TEST(WriteHealArray, AFailedCommitIsTheResult)
{
    HealTree tree({0, 1});
    const auto drive = tree.addDrive(4, "1000");
    // Both configuration commands fail, so the result does not depend on which of them the commit
    // sends.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION);
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SET_CONFIGURATION);
    const Core::OperationReturn result = heal(tree, {idOf(*drive)});
    EXPECT_FALSE(result.IsSuccess());
    // Two logical drives would need two writes, so a single one shows that the commit stops at the
    // first error.
    EXPECT_EQ(tree.writes().size(), 1U) << "nothing more after the first failure";
    EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_OPERATION_EXTENDED_INFO));
}

}  // namespace

namespace {

// The alignment handed to the plan shows in the records as the logical drives' alignment.
TEST(WriteHealArray, WithAlignmentSupportTheNamedDrivesBlockSizeAligns)
{
    const struct {
        const char* name;
        bool support;
        const char* nativeBlockSize;
        // The alignment is recorded as a power of two: 4096 is 512 * 2^3, so 3 is expected. Zero
        // stands for no alignment set, whether the block size is missing or support is off.
        std::uint8_t exponent;
    } cases[] = {
        {"4096-byte blocks", true, "4096", 3},
        {"no block size", true, nullptr, 0},
        {"support off", false, "4096", 0},
    };
    for (const auto& c : cases) {
        // Assigned in each round, before the tree is built, so no row depends on the setting of
        // the one before.
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = c.support;
        HealTree tree;
        const auto drive = tree.addDrive(4, "1000");
        // A null entry leaves the attribute unpublished, which is not the same as publishing an
        // empty size.
        if (c.nativeBlockSize != nullptr) {
            publish(*drive, DriveNames::ATTR_NAME_NATIVE_BLOCK_SIZE, c.nativeBlockSize);
        }
        EXPECT_TRUE(heal(tree, {idOf(*drive)}).IsSuccess()) << c.name;
        ASSERT_EQ(tree.writes().size(), 1U) << c.name;
        EXPECT_EQ(recordOf(tree.writes()[0]).bLogicalDriveAlignment, c.exponent) << c.name;
    }
    // The switch is static and outlives the test, so it is set back to off for the tests that run
    // later in the same process.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false;
}

}  // namespace
