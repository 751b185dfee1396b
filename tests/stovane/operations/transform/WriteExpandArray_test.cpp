#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ExtendExpandTree.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageCreationNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/WriteExpandArray.h"

// Adding drives to an array: when it is offered, which drives and how many it offers for
// each expand type, and what it plans and sends.
namespace {

using namespace TransformTest;
using Operations::VirtualArrayFactory;
using Operations::WriteExpandArray;

namespace Cap = Interface::MAVEMod::Capability;
namespace Expansion = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

const std::string ORIGINAL = Expansion::ATTR_VALUE_EXPAND_TYPE_ORIGINAL;
const std::string ADD_GROUPS = Expansion::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS;
const char* const REASON = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// The offer in one line: per expand type "TYPE[*] min..max/increment: drive numbers", or the
// root's reason.
std::string offerOf(const ExtendExpandTree& bench)
{
    WriteExpandArray operation;
    const auto root = operation.GetCapability(bench.array);
    const auto types = Operations::Creation::findClass(root, Expansion::ATTR_NAME_EXPAND_TYPE);
    if (!types) {
        return text(*root, REASON);
    }
    EXPECT_FALSE(root->HasAttribute(REASON)) << "an offer carries no reason";
    std::map<std::string, std::string> numbers;
    for (auto child = bench.tree.controller->BeginChild(); child != bench.tree.controller->EndChild(); ++child) {
        numbers[text(**child, DeviceNames::ATTR_NAME_UNIQUE_ID)] = text(**child, DriveNames::ATTR_NAME_DEVICE_NUMBER);
    }
    std::string out;
    for (auto type = types->BeginCapability(); type != types->EndCapability(); ++type) {
        const auto drives = Operations::Creation::firstChild(*type);
        out += (out.empty() ? "" : "; ") + text(**type, Expansion::ATTR_NAME_EXPAND_TYPE);
        out += Operations::Creation::isDefault(**type) ? "* " : " ";
        out += text(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM) + ".." + text(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) +
               "/" + text(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT) + ":";
        for (auto drive = drives->BeginCapability(); drive != drives->EndCapability(); ++drive) {
            out += " " + numbers[text(**drive, DeviceNames::ATTR_NAME_UNIQUE_ID)];
        }
    }
    return out;
}

std::string idOf(const Core::Device& device)
{
    return text(device, DeviceNames::ATTR_NAME_UNIQUE_ID);
}

void addUnassigned(ExtendExpandTree& bench, std::initializer_list<std::uint16_t> numbers)
{
    for (const std::uint16_t number : numbers) {
        bench.addUnassigned(number);
    }
}

void setGroups(const Common::shared_ptr<Schema::LogicalDrive>& drive, const char* raid, const char* groups)
{
    publish(*drive, LogicalNames::ATTR_NAME_RAID, raid);
    publish(*drive, LogicalNames::ATTR_NAME_PARITY_GROUP_COUNT, groups);
}

// The controller's safe full-stripe limit, held by the owning controller.
void limitFullStripe(ExtendExpandTree& bench, std::uint64_t blocks)
{
    bench.tree.controller->PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE), Common::Any(blocks)));
}

struct OfferCase {
    const char* name;
    std::vector<std::uint32_t> dataDrives;
    std::function<void(ExtendExpandTree&)> change;
    std::string expected;
};

TEST(ExpandArrayOffer, FollowsTheDrivesTheLogicalDrivesAndTheLimits)
{
    const auto mpg = [](ExtendExpandTree& b) { b.setPrivate(ControllerNames::ATTR_NAME_MPG_SUPPORTED, ControllerNames::ATTR_VALUE_MPG_SUPPORTED_TRUE); };
    const auto workedExample = [mpg](ExtendExpandTree& b) {
        mpg(b);
        b.limitDrivesPerArray(32);
        setGroups(b.logicalDrive, LogicalNames::ATTR_VALUE_RAID_50, "2");
    };
    const std::vector<OfferCase> cases = {
        {"RAID 5 with four drives of the array's size", {0, 1, 2}, [](ExtendExpandTree& b) { addUnassigned(b, {3, 4, 5, 6}); },
         ORIGINAL + "* 1..4/1: 3 4 5 6"},
        {"no unassigned drive", {0, 1, 2}, [](ExtendExpandTree&) {}, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
        {"a drive one block small, one exactly large enough", {0, 1, 2},
         [](ExtendExpandTree& b) {
             b.addUnassigned(3, DRIVE_BLOCKS - 1);
             b.addUnassigned(4, DRIVE_BLOCKS);
         },
         ORIGINAL + "* 1..1/1: 4"},
        {"a drive of another interface", {0, 1, 2},
         [](ExtendExpandTree& b) {
             b.addUnassigned(3, DRIVE_BLOCKS, DriveNames::ATTR_VALUE_INTERFACE_SATA);
             b.addUnassigned(4);
         },
         ORIGINAL + "* 1..1/1: 4"},
        {"drives being erased, erased or not supported", {0, 1, 2},
         [](ExtendExpandTree& b) {
             std::uint16_t number = 3;
             for (const char* status : {DriveNames::ATTR_VALUE_STATUS_NOT_SUPPORTED, DriveNames::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE,
                                        DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, DriveNames::ATTR_VALUE_STATUS_ERASE_COMPLETED,
                                        DriveNames::ATTR_VALUE_STATUS_ERASE_FAILED, DriveNames::ATTR_VALUE_STATUS_ERASE_ABORTED}) {
                 publish(*b.addUnassigned(number++), DriveNames::ATTR_NAME_STATUS, status);
             }
             publish(*b.addUnassigned(number), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
         },
         ORIGINAL + "* 1..1/1: 9"},
        {"a drive in predictive failure with predictive spare rebuild", {0, 1, 2},
         [](ExtendExpandTree& b) {
             b.setPrivate(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
             publish(*b.addUnassigned(3), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
        {"room for two more drives", {0, 1, 2},
         [](ExtendExpandTree& b) {
             b.limitDrivesPerArray(5);
             addUnassigned(b, {3, 4, 5, 6});
         },
         ORIGINAL + "* 1..2/1: 3 4 5 6"},
        {"no limit on the drives per array", {0, 1, 2},
         [](ExtendExpandTree& b) {
             b.removeDriveLimit();
             addUnassigned(b, {3, 4});
         },
         ORIGINAL + "* 1..2/1: 3 4"},
        {"RAID 50 in two groups of three, five drives", {0, 1, 2, 3, 4, 5},
         [workedExample](ExtendExpandTree& b) {
             workedExample(b);
             addUnassigned(b, {6, 7, 8, 9, 10});
         },
         ORIGINAL + "* 2..4/2: 6 7 8 9 10; " + ADD_GROUPS + " 3..3/3: 6 7 8 9 10"},
        {"RAID 50 in two groups without multiple-parity-group support", {0, 1, 2, 3, 4, 5},
         [](ExtendExpandTree& b) {
             b.limitDrivesPerArray(32);
             setGroups(b.logicalDrive, LogicalNames::ATTR_VALUE_RAID_50, "2");
             addUnassigned(b, {6, 7, 8, 9, 10});
         },
         ORIGINAL + "* 2..4/2: 6 7 8 9 10"},
        {"RAID 50 in two groups, one drive", {0, 1, 2, 3, 4, 5},
         [workedExample](ExtendExpandTree& b) {
             workedExample(b);
             addUnassigned(b, {6});
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS},
        {"RAID 50 in three groups of two, two drives: only whole groups", {0, 1, 2, 3, 4, 5},
         [mpg](ExtendExpandTree& b) {
             mpg(b);
             setGroups(b.logicalDrive, LogicalNames::ATTR_VALUE_RAID_50, "3");
             addUnassigned(b, {6, 7});
         },
         ADD_GROUPS + "* 2..2/2: 6 7"},
        {"a triple mirror beside RAID 50 in two groups", {0, 1, 2, 3, 4, 5},
         [workedExample](ExtendExpandTree& b) {
             workedExample(b);
             b.addLogicalDrive(1, 40000, 1000, LogicalNames::ATTR_VALUE_RAID_1ADM);
             addUnassigned(b, {6, 7, 8, 9, 10, 11, 12});
         },
         ORIGINAL + "* 6..6/6: 6 7 8 9 10 11 12; " + ADD_GROUPS + " 3..6/3: 6 7 8 9 10 11 12"},
        {"mirrors and stripes never constrain", {0, 1, 2},
         [](ExtendExpandTree& b) {
             publish(*b.logicalDrive, LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_10);
             b.addLogicalDrive(1, 40000, 1000, LogicalNames::ATTR_VALUE_RAID_0);
             limitFullStripe(b, 1);
             addUnassigned(b, {3, 4, 5});
         },
         ORIGINAL + "* 1..3/1: 3 4 5"},
        {"a full stripe limit two drives wide keeps the whole maximum", {0, 1, 2},
         [](ExtendExpandTree& b) {
             limitFullStripe(b, (3 + 2) * 16);
             addUnassigned(b, {3, 4, 5, 6});
         },
         ORIGINAL + "* 1..4/1: 3 4 5 6"},
        {"a full stripe limit below one more drive", {0, 1, 2},
         [](ExtendExpandTree& b) {
             limitFullStripe(b, (3 + 1) * 16 - 1);
             addUnassigned(b, {3, 4});
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExtendExpandTree bench(c.dataDrives);
        c.change(bench);
        EXPECT_EQ(offerOf(bench), c.expected);
    }
}

struct AvailabilityCase {
    const char* name;
    std::function<void(ExtendExpandTree&)> change;
    std::string expected;
    // An unassigned drive of the array's interface and size is there to be added.
    bool driveToAdd = true;
};

TEST(ExpandArrayAvailability, TheFirstFailingTestNamesTheReason)
{
    const std::vector<AvailabilityCase> cases = {
        {"a data array with a drive to add", [](ExtendExpandTree&) {}, AVAILABLE},
        {"a caching array", [](ExtendExpandTree& b) { publish(*b.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a controller with a caching logical drive",
         [](ExtendExpandTree& b) { publish(*b.tree.controller, ControllerNames::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "1"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE},
        {"no logical drive, whatever the status",
         [](ExtendExpandTree& b) {
             b.array = b.tree.addArray(2, {{7, 8}});
             publish(*b.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
         },
         Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
        {"a transforming array",
         [](ExtendExpandTree& b) { publish(*b.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"a spare too small",
         [](ExtendExpandTree& b) { publish(*b.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"no array status", [](ExtendExpandTree& b) { b.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"a status not OK and a failed logical drive",
         [](ExtendExpandTree& b) {
             publish(*b.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE);
             publish(*b.logicalDrive, LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"one failed logical drive among healthy ones",
         [](ExtendExpandTree& b) {
             publish(*b.addLogicalDrive(1, 40000, 1000), LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
        {"no drive to add",
         [](ExtendExpandTree& b) { b.addUnassigned(3, DRIVE_BLOCKS - 1); }, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE,
         false},
        {"the array holds the most drives", [](ExtendExpandTree& b) { b.limitDrivesPerArray(3); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES},
        {"the array holds one drive fewer", [](ExtendExpandTree& b) { b.limitDrivesPerArray(4); }, AVAILABLE},
        {"the array holds more than the most drives", [](ExtendExpandTree& b) { b.limitDrivesPerArray(2); }, AVAILABLE},
        {"no drive limit", [](ExtendExpandTree& b) { b.removeDriveLimit(); }, AVAILABLE},
    };
    for (const AvailabilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExtendExpandTree bench;
        c.change(bench);
        if (c.driveToAdd) {
            bench.addUnassigned(3);
        }
        WriteExpandArray operation;
        EXPECT_EQ(answerOf(operation.GetFilter()->Apply(bench.array)), c.expected);
    }
}

TEST(ExpandArrayOperation, NameTypeAndOneFilterPerCall)
{
    WriteExpandArray operation;
    EXPECT_EQ(operation.GetName(), Interface::ConfigMod::Array::OPERATION_WRITE_EXPAND_ARRAY);
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_WRITE);
    EXPECT_NE(operation.GetFilter().get(), operation.GetFilter().get());
}

TEST(ExpandArrayOperation, NeverReachesADeviceThatIsNoArray)
{
    ExtendExpandTree bench;
    bench.addUnassigned(3);
    const Core::OperationReturn result = ExtendExpandTree::perform(
        *bench.logicalDrive, new WriteExpandArray, {{Expansion::ATTR_NAME_EXPAND_TYPE, ORIGINAL}, {DeviceNames::ATTR_NAME_UNIQUE_ID, "x"}});
    EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_TRUE(bench.writes().empty());
}

using Arguments = std::vector<std::pair<const char*, std::string>>;

class ExpandArray : public ::testing::Test {
protected:
    ExpandArray()
    {
        addUnassigned(bench, {3, 4, 5, 6});
        bench.limitDrivesPerArray(5);
    }

    std::string drive(std::uint16_t number)
    {
        for (auto child = bench.tree.controller->BeginChild(); child != bench.tree.controller->EndChild(); ++child) {
            if (text(**child, DriveNames::ATTR_NAME_DEVICE_NUMBER) == std::to_string(number)) {
                return idOf(**child);
            }
        }
        return "no drive " + std::to_string(number);
    }

    Core::OperationReturn expand(const std::string& type, const std::vector<std::string>& drives)
    {
        Arguments arguments;
        if (!type.empty()) {
            arguments.emplace_back(Expansion::ATTR_NAME_EXPAND_TYPE, type);
        }
        for (const std::string& id : drives) {
            arguments.emplace_back(DeviceNames::ATTR_NAME_UNIQUE_ID, id);
        }
        return ExtendExpandTree::perform(*bench.array, new WriteExpandArray, arguments);
    }

    ExtendExpandTree bench;
};

TEST_F(ExpandArray, SpreadsTheLogicalDriveOverTheAddedDrives)
{
    const Core::OperationReturn result = expand(ORIGINAL, {drive(3), drive(4)});
    ASSERT_TRUE(result.IsSuccess()) << text(result, Result::ATTR_NAME_STATUS);
    const auto written = bench.writes();
    ASSERT_EQ(written.size(), 1U);
    const LOGICAL_DRIVE_CONFIG record = ExtendExpandTree::recordOf(written[0]);
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x1F) << "drives 0 to 4";
    EXPECT_EQ(record.wAssignedDrives, 5);
    EXPECT_EQ(record.wFaultToleranceMode, 3) << "still RAID 5";
    EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, 1);
    EXPECT_EQ(record.dwSignature, 0x5AFE0000U) << "the logical drive keeps its identity";
}

TEST_F(ExpandArray, AddingParityGroupsKeepsTheirSize)
{
    setGroups(bench.logicalDrive, LogicalNames::ATTR_VALUE_RAID_50, "1");
    bench.limitDrivesPerArray(8);
    ASSERT_TRUE(expand(ADD_GROUPS, {drive(3), drive(4), drive(5)}).IsSuccess());
    ASSERT_EQ(bench.writes().size(), 1U);
    EXPECT_EQ(ExtendExpandTree::recordOf(bench.writes()[0]).bNumberOfParityGroups, 2);
}

TEST_F(ExpandArray, AnyOtherTypeKeepsTheParityGroupsAndAnInvalidPlanSendsNothing)
{
    // One parity group over six drives is no RAID 50: the plan fails its check as a whole.
    setGroups(bench.logicalDrive, LogicalNames::ATTR_VALUE_RAID_50, "1");
    bench.limitDrivesPerArray(8);
    for (const std::string& type : {ORIGINAL, std::string("ATTR_VALUE_EXPAND_TYPE_SOMETHING_ELSE")}) {
        SCOPED_TRACE(type);
        const Core::OperationReturn result = expand(type, {drive(3), drive(4), drive(5)});
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
        EXPECT_TRUE(bench.writes().empty());
    }
}

TEST_F(ExpandArray, RefusedArgumentsPlanAndSendNothing)
{
    const std::string tooMany = Expansion::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY;
    struct Case {
        const char* name;
        std::string type;
        std::vector<std::string> drives;
        std::string status;
        std::string argument;
        std::string reason;
    };
    // The drives named below are on the controller before their unique identifiers are taken.
    bench.tree.addPhysicalDrive(1, 0x6001);
    bench.addUnassigned(130);
    bench.tree.addArray(2, {{7}, {}, {8}});
    bench.tree.addPhysicalDrive(7, 0x6007, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    bench.tree.addPhysicalDrive(8, 0x6008, Schema::PhysicalDrive::DRIVE_TYPE_SPARE);
    for (const std::uint16_t number : {1, 7, 8, 130}) {
        ASSERT_NE(drive(number), "no drive " + std::to_string(number));
    }
    const std::vector<Case> cases = {
        {"no expand type", "", {drive(3)}, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Expansion::ATTR_NAME_EXPAND_TYPE, ""},
        {"no expand type and too many drives", "", {drive(3), drive(4), drive(5)}, Result::ATTR_VALUE_STATUS_FAILURE, "", tooMany},
        {"an unknown drive between two known ones", ORIGINAL, {drive(3), "no such drive", drive(4)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
        {"no expand type, then an unknown drive", "", {"no such drive"}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
        {"one drive past the limit", ORIGINAL, {drive(3), drive(4), drive(5)}, Result::ATTR_VALUE_STATUS_FAILURE, "", tooMany},
        {"a drive of the array itself", ORIGINAL, {drive(1)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
        {"a device that is no physical drive", ORIGINAL, {idOf(*bench.logicalDrive)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
        {"a drive the drive map cannot hold", ORIGINAL, {drive(130)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID,
         ""},
        {"a data drive of another array", ORIGINAL, {drive(7)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
        {"a spare", ORIGINAL, {drive(8)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
        {"an unassigned drive and a spare", ORIGINAL, {drive(3), drive(8)}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DeviceNames::ATTR_NAME_UNIQUE_ID, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bench.stub.tolk.clear();
        const Core::OperationReturn result = expand(c.type, c.drives);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status);
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), c.argument);
        EXPECT_EQ(text(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason);
        EXPECT_TRUE(bench.writes().empty());
    }
}

TEST_F(ExpandArray, ADriveNamedTwiceCountsOnce)
{
    EXPECT_TRUE(expand(ORIGINAL, {drive(3), drive(4), drive(3)}).IsSuccess());
    ASSERT_EQ(bench.writes().size(), 1U);
    EXPECT_EQ(ExtendExpandTree::recordOf(bench.writes()[0]).wAssignedDrives, 5);
}

TEST_F(ExpandArray, WithoutADriveLimitEveryDriveMayJoin)
{
    bench.removeDriveLimit();
    EXPECT_TRUE(expand(ORIGINAL, {drive(3), drive(4), drive(5), drive(6)}).IsSuccess());
    ASSERT_EQ(bench.writes().size(), 1U);
    EXPECT_EQ(ExtendExpandTree::recordOf(bench.writes()[0]).wAssignedDrives, 7);
}

TEST_F(ExpandArray, AFailedCommitIsReportedAndItsPlanReleased)
{
    bench.stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION);
    bench.stub.fail(ReadsTest::CONTROLLER_HANDLE, SET_CONFIGURATION);
    EXPECT_FALSE(expand(ORIGINAL, {drive(3)}).IsSuccess());
    VirtualArrayFactory factory;
    const auto plan = factory.getVirtualArray(bench.array);
    EXPECT_EQ(plan->m_dataDriveMap.count(), 3U) << "the next plan starts from the array as it is";
    factory.releaseVirtualArray(plan);
}

}  // namespace

namespace {

struct AlignmentCase {
    const char* name;
    bool alignmentSupport;
    const char* arrayAlignment;
    std::uint8_t recordedExponent;
};

// The alignment handed to the planner shows in the record as the power of two of 512-byte
// blocks it lays the logical drive out on.
TEST(ExpandArrayAlignment, WidensToTheArrayAndTheAddedDrives)
{
    const std::vector<AlignmentCase> cases = {
        {"alignment off, whatever the array and the drives say", false, "65536", 0},
        {"alignment on, no array alignment: the widest native block", true, nullptr, 3},
        {"alignment on, an array alignment wider than the blocks", true, "65536", 7},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = c.alignmentSupport;
        ExtendExpandTree bench;
        if (c.arrayAlignment != nullptr) {
            publish(*bench.array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, c.arrayAlignment);
        }
        publish(*bench.addUnassigned(3), DriveNames::ATTR_NAME_NATIVE_BLOCK_SIZE, "512");
        publish(*bench.addUnassigned(4), DriveNames::ATTR_NAME_NATIVE_BLOCK_SIZE, "4096");
        auto* operation = new WriteExpandArray;
        operation->SetArgument(Operations::Creation::valueArgument(Expansion::ATTR_NAME_EXPAND_TYPE, Expansion::ATTR_VALUE_EXPAND_TYPE_ORIGINAL));
        for (const std::uint16_t number : {3, 4}) {
            for (auto child = bench.tree.controller->BeginChild(); child != bench.tree.controller->EndChild(); ++child) {
                if (text(**child, DriveNames::ATTR_NAME_DEVICE_NUMBER) == std::to_string(number)) {
                    operation->SetArgument(Operations::Creation::valueArgument(DeviceNames::ATTR_NAME_UNIQUE_ID, idOf(**child).c_str()));
                }
            }
        }
        const Core::OperationReturn result = ReadsTest::perform(*bench.array, operation);
        Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false;
        ASSERT_TRUE(result.IsSuccess());
        ASSERT_EQ(bench.writes().size(), 1U);
        EXPECT_EQ(ExtendExpandTree::recordOf(bench.writes()[0]).bLogicalDriveAlignment, c.recordedExponent);
    }
}

}  // namespace
