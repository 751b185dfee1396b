/*
 * Checks moving array A's logical drives onto empty array B or onto new drives, through three
 * views of the same operation. One view performs the move, one reads the capability tree of
 * possible targets, and one asks the filter whether the move is available. The tests work on a
 * fresh fixture tree each time, whose stub controller records the commands sent, so a test can
 * check the returned result, the arrays left behind and the traffic. The table-driven tests first
 * run a case's change or argument builder on that tree and call the operation afterwards, because
 * ids and drives exist only once the fixture is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageCreationNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/transform/WriteReplaceArray.h"
#include "tests/stovane/operations/transform/MoveTree.h"

namespace {

using namespace TransformTest;

namespace DeviceNames = Interface::MAVEMod::Device;
namespace Failure = Interface::ConfigMod::Array;
namespace ReplaceNames = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// Stands for "no reason" in the answers of filter(), so FILTER_CASES can compare available and
// unavailable outcomes as one string.
constexpr const char* AVAILABLE = "available";

// The name points to a constant and isn't owned; the value is an owned string because unique ids
// are read from the tree at run time.
struct ReplaceArgument {
    const char* name;
    std::string value;
};

std::string uniqueIdOf(const Core::Device& device)
{
    return device.GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str();
}

// Array A (two logical drives of 2000 blocks) is to move onto empty array B or onto new
// drives; the controller supports it.
struct ReplaceTree : ::testing::Test, MoveTree {
    // The support flag goes in as a private attribute. The NoAceSupport case publishes the same
    // private attribute again as false to take the support away.
    ReplaceTree() { publishPrivate(*controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE); }

    // Builds a new operation for each call and sets the arguments in vector order. A name may
    // occur more than once: ontoNew passes one unique id argument for each drive.
    Core::OperationReturn replace(const std::vector<ReplaceArgument>& arguments)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteReplaceArray);
        for (const ReplaceArgument& argument : arguments)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(argument.name), Core::AttributeValue(Common::string(argument.value.c_str())))));
        return a->PerformOperation(operation);
    }
    // Passing A itself is allowed here and gives the ItselfAsTarget refusal.
    std::vector<ReplaceArgument> onto(const Core::Device& array)
    {
        return {{ReplaceNames::ATTR_NAME_REPLACE_TYPE, ReplaceNames::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY},
                {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(array)}};
    }
    // Keeps the order of the drives given, which the test with a drive of another interface in the
    // middle depends on.
    std::vector<ReplaceArgument> ontoNew(const std::vector<Common::shared_ptr<Schema::PhysicalDrive>>& drives)
    {
        std::vector<ReplaceArgument> arguments{{ReplaceNames::ATTR_NAME_REPLACE_TYPE, ReplaceNames::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY}};
        for (const auto& drive : drives)
            arguments.push_back({DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(*drive)});
        return arguments;
    }
    // Returns either the reason on the root or the offered values joined by blanks, so one string
    // comparison covers both outcomes. The reason is looked at first, and the tree is then not
    // walked.
    std::string choices()
    {
        const auto root = Operations::WriteReplaceArray::replaceChoices(a);
        const char* reason = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
        if (root->HasAttribute(reason))
            return root->GetValueFor(reason).c_str();
        std::string out;
        // Dereferences the root's first child, so a root without a reason must have one. The walk
        // begins below that child and doesn't visit its siblings.
        valuesBelow(*root->BeginCapability(), out);
        return out;
    }
    // The target arrays, interfaces and drives offered below a replace type, in tree order.
    static void valuesBelow(const Common::shared_ptr<Core::Capability>& node, std::string& out)
    {
        // Walks depth first and writes a node before its children. The string is shared by the
        // whole recursion, so the blank between values is right across levels: an interface is
        // followed by its drives, as in "SATA id id".
        for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
            // A node that names an attribute only groups the nodes below it, so it adds no value
            // of its own but is still descended into.
            const bool instance = !(*child)->HasAttribute(Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME);
            // Joins the two values without a separator; the expected strings hold because an
            // offered node shows either a unique id or an interface, not both.
            const std::string value = std::string((*child)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str()) +
                                      (*child)->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE).c_str();
            // Nodes for the replace type itself are left out of the text, while the recursion
            // below still reaches their targets.
            if (instance && !(*child)->HasAttribute(ReplaceNames::ATTR_NAME_REPLACE_TYPE))
                out += std::string(out.empty() ? "" : " ") + value;
            valuesBelow(*child, out);
        }
    }
    std::string filter()
    {
        Operations::WriteReplaceArrayFilter replaceFilter;
        const Core::FilterReturn answer = replaceFilter.Apply(a);
        return answer.m_available
                   ? AVAILABLE
                   : answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
    }
    // The tree starts with two arrays, A and B, so a third would be a new array left behind by a
    // refused move.
    std::size_t arrayCount() const { return Operations::arraysBelow(controller).size(); }
};

TEST_F(ReplaceTree, BothLogicalDrivesGoOntoTheEmptyArrayInOneCommit)
{
    EXPECT_TRUE(replace(onto(*b)).IsSuccess());
    // One configuration record is expected for each of A's two logical drives. The low 16 bits of
    // the unit are compared with the logical drive numbers, which also fixes the order 0, then 1.
    const std::vector<ReadsTest::TolkSent> written = stub.sentWith(CHANGE_CONFIGURATION);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].unit & 0xFFFF, 0u);
    EXPECT_EQ(written[1].unit & 0xFFFF, 1u);
    EXPECT_TRUE(a->isMarkedForDeletion());
}

TEST_F(ReplaceTree, AFailedCommitLeavesTheArrayUnmarked)
{
    // The failing command is recorded as well, so the count below is 1 and not 0; going on to the
    // second logical drive would make it 2.
    stub.fail(CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 0);
    EXPECT_FALSE(replace(onto(*b)).IsSuccess());
    EXPECT_FALSE(a->isMarkedForDeletion());
    EXPECT_EQ(stub.sentWith(CHANGE_CONFIGURATION).size(), 1u) << "nothing is sent after the first failure";
}

// The arguments are a function of the tree because the table is built before any fixture exists.
// The function may also change the tree or add drives. The attribute says where the result must
// carry the value: the argument at fault or the failure reason.
struct Refusal {
    const char* name;
    std::vector<ReplaceArgument> (*arguments)(ReplaceTree& tree);
    const char* attribute;
    const char* value;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

const Refusal REFUSALS[] = {
    {"NoArgument", [](ReplaceTree&) { return std::vector<ReplaceArgument>{}; }, ResultNames::ATTR_NAME_ARGUMENT_NAME,
     ReplaceNames::ATTR_NAME_REPLACE_TYPE},
    {"UnknownTarget",
     [](ReplaceTree&) {
         return std::vector<ReplaceArgument>{{ReplaceNames::ATTR_NAME_REPLACE_TYPE, ""}, {DeviceNames::ATTR_NAME_UNIQUE_ID, "nowhere"}};
     },
     ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"ItselfAsTarget", [](ReplaceTree& t) { return t.onto(*t.a); }, ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"ATargetWithASpareTooSmall",
     [](ReplaceTree& t) {
         // The same status on A doesn't stop the move, as OnlyTheSpareTooSmall shows in
         // FILTER_CASES; on the target it does.
         publish(*t.b, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL);
         return t.onto(*t.b);
     },
     ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK},
    {"OneNewDriveTooFew",
     [](ReplaceTree& t) { return t.ontoNew({t.addUnassignedDrive(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS)}); },
     ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"NewDrivesOfTwoInterfaces",
     [](ReplaceTree& t) {
         // Two SAS drives remain beside the SATA one, and two drives are enough for the move, so
         // the refusal comes from the mixed interfaces and not from the count.
         return t.ontoNew({t.addUnassignedDrive(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS),
                           t.addUnassignedDrive(9, PhysicalNames::ATTR_VALUE_INTERFACE_SATA),
                           t.addUnassignedDrive(10, PhysicalNames::ATTR_VALUE_INTERFACE_SAS)});
     },
     ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE},
};

// ReplaceTree already derives from Test, so WithParamInterface adds the parameter without a second
// Test base.
struct ReplaceRefusal : ReplaceTree, ::testing::WithParamInterface<Refusal> {};

TEST_P(ReplaceRefusal, NothingIsSentNoArrayIsMadeAndTheArrayStays)
{
    const Refusal& c = GetParam();
    const Core::OperationReturn result = replace(c.arguments(*this));
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(c.attribute), c.value);
    // No command of any kind may have been sent, not just no configuration change.
    EXPECT_TRUE(stub.tolk.empty());
    EXPECT_EQ(arrayCount(), 2u);
    EXPECT_FALSE(a->isMarkedForDeletion());
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceRefusal, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The walk goes on past a drive of another interface: the SAS drive after it is still taken.
TEST_F(ReplaceTree, DrivesAfterAMixedOneAreStillMarkedAsData)
{
    // Kept in a variable because its drive type is read after the call. It is created first but
    // passed last, and it's the place in the arguments that matters here. REFUSALS covers the
    // refusal of this same mix.
    auto third = addUnassignedDrive(10, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    replace(ontoNew({addUnassignedDrive(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS),
                     addUnassignedDrive(9, PhysicalNames::ATTR_VALUE_INTERFACE_SATA), third}));
    EXPECT_EQ(third->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA);
}

struct TargetCase {
    const char* name;
    void (*change)(ReplaceTree& tree);
    bool offered;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

// The two logical drives need 4000 blocks; B's capacity is its two drives' blocks.
const TargetCase TARGET_CASES[] = {
    {"AnEmptyArrayWithRoom", [](ReplaceTree&) {}, true},
    {"CapacityExactlyTheNeed", [](ReplaceTree& t) { publish(*t.b, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "2000"); }, true},
    {"OneBlockShort",
     [](ReplaceTree& t) {
         // The RIS blocks come off each drive: 2001 - 2 leaves 1999, and two drives hold 3998,
         // below the 4000 needed. Without that deduction 4002 would be enough and the array would
         // be offered.
         publish(*t.b, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "2001");
         publish(*t.b, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "2");
     },
     false},
    {"HoldsALogicalDrive", [](ReplaceTree& t) { t.addMovableDrive(*t.b, 5, 0); }, false},
    {"StatusNotOk", [](ReplaceTree& t) { publish(*t.b, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL); }, false},
    {"RoamingSparesForRaid0",
     [](ReplaceTree& t) { publish(*t.b, ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING); }, false},
};

struct ReplacementRule : ReplaceTree, ::testing::WithParamInterface<TargetCase> {};

TEST_P(ReplacementRule, DecidesWhetherTheArrayIsOffered)
{
    GetParam().change(*this);
    // An offered B must be the whole answer, so an additional choice fails the test too.
    EXPECT_EQ(choices(), GetParam().offered ? uniqueIdOf(*b) : Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacementRule, ::testing::ValuesIn(TARGET_CASES),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// New drives must each hold the last logical drive's end: offset 1000 plus 1000 blocks.
TEST_F(ReplaceTree, NewDrivesMustReachTheEndOfTheLastLogicalDrive)
{
    // Rules B out as a target, which leaves new drives as the one way to go.
    publish(*b, ArrayNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    // 2000 blocks just reach the end of the last logical drive, and the 1999 of drive 9 miss it by
    // one.
    const std::string exact = uniqueIdOf(*addUnassignedDrive(8, PhysicalNames::ATTR_VALUE_INTERFACE_SATA, "2000"));
    addUnassignedDrive(9, PhysicalNames::ATTR_VALUE_INTERFACE_SATA, "1999");
    // Drive 8 alone qualifies so far, and one drive is too few, so nothing is offered yet.
    EXPECT_EQ(choices(), Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE);
    const std::string more = uniqueIdOf(*addUnassignedDrive(10, PhysicalNames::ATTR_VALUE_INTERFACE_SATA));
    // Drive 9 stays out of the list even now that the interface is offered.
    EXPECT_EQ(choices(), std::string(PhysicalNames::ATTR_VALUE_INTERFACE_SATA) + " " + exact + " " + more);
}

struct FilterCase {
    const char* name;
    void (*change)(ReplaceTree& tree);
    const char* answer;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

// Each change breaks a single condition of a tree that is otherwise available. A missing status
// counts as not OK, while a spare that is too small is tolerated on the source. NowhereToGo puts a
// logical drive on B, which is then no longer empty, and there are no unassigned drives to use
// instead.
const FilterCase FILTER_CASES[] = {
    {"EverythingInOrder", [](ReplaceTree&) {}, AVAILABLE},
    {"OnlyTheSpareTooSmall",
     [](ReplaceTree& t) { publish(*t.a, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL); }, AVAILABLE},
    {"NoStatus", [](ReplaceTree& t) { t.a->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"NoAceSupport",
     [](ReplaceTree& t) {
         // Replaces the value that the fixture's constructor published.
         publishPrivate(*t.controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_FALSE);
     },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
    {"AFailedLogicalDrive", [](ReplaceTree& t) { publish(*t.last, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    {"NowhereToGo", [](ReplaceTree& t) { t.addMovableDrive(*t.b, 5, 0); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE},
    {"ACacheArray", [](ReplaceTree& t) { publish(*t.a, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
};

struct ReplaceFilter : ReplaceTree, ::testing::WithParamInterface<FilterCase> {};

TEST_P(ReplaceFilter, AnswersTheFirstFailingTest)
{
    GetParam().change(*this);
    EXPECT_EQ(filter(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceFilter, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

}  // namespace
