/*
 * Checks when the gaps between the logical drives of an array can be closed, and what closing them
 * sends to a stubbed controller. The fixture turns array A into one with a gap; the filter is
 * asked about it row by row after a change, and the operation is performed on it directly. After a
 * failed commit a new plan is requested to show that the failed one was released.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/TransformMoveNames.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/WriteRemoveArrayGaps.h"
#include "tests/stovane/operations/transform/MoveTree.h"

namespace {

using namespace TransformTest;
using Operations::VirtualArray;
using Operations::VirtualArrayFactory;

namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr const char* AVAILABLE = "available";

// Array A with a gap of 500 blocks between its two logical drives.
struct GapTree : ::testing::Test, MoveTree {
    GapTree()
    {
        // Array A normally has its second drive at 1000, right behind the first; 1500 opens the
        // gap of 500.
        publish(*last, DriveNames::ATTR_NAME_DATA_OFFSET, "1500");
        // The filter goes by this status and not by the offsets: the row NoGaps changes the status
        // alone, keeps the offset of 1500 and is told there are no gaps.
        publish(*a, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS);
    }

    // Takes the array as a parameter so that the empty array B can be asked about as well as A.
    std::string filter(const Common::shared_ptr<Core::Device>& array)
    {
        Operations::WriteRemoveGapsFilter gapsFilter;
        const Core::FilterReturn answer = gapsFilter.Apply(array);
        return answer.m_available
                   ? AVAILABLE
                   : answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
    }

    // The operation needs no arguments, since the array it is performed on is all it has to know.
    Core::OperationReturn closeGaps()
    {
        return a->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteRemoveArrayGaps));
    }
};

struct GapCase {
    const char* name;
    void (*change)(GapTree& tree);
    const char* answer;
};

void PrintTo(const GapCase& c, std::ostream* out) { *out << c.name; }

// Only the status for gaps makes the operation available. A plain OK means there is nothing to
// close, while no status or a running initialisation counts as not OK.
const GapCase GAP_CASES[] = {
    {"AnArrayWithGaps", [](GapTree&) {}, AVAILABLE},
    {"ACacheArray", [](GapTree& t) { publish(*t.a, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
    {"NoGaps", [](GapTree& t) { publish(*t.a, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS},
    {"NoStatus", [](GapTree& t) { t.a->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"Initialising",
     [](GapTree& t) { publish(*t.a, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
    {"AFailedLogicalDrive", [](GapTree& t) { publish(*t.first, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    {"ControllerNotOk", [](GapTree& t) { publish(*t.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
     Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
    {"Transforming",
     [](GapTree& t) { publish(*t.a, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE); },
     Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
};

struct GapFilter : GapTree, ::testing::WithParamInterface<GapCase> {};

TEST_P(GapFilter, AnswersTheFirstFailingTest)
{
    GetParam().change(*this);
    EXPECT_EQ(filter(a), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, GapFilter, ::testing::ValuesIn(GAP_CASES),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// An empty array says nothing more specific, whatever else is wrong with it.
TEST_F(GapTree, AnArrayWithoutLogicalDrivesIsUnavailableForAnUnknownReason)
{
    // The failed controller would give a reason of its own, so the unknown reason shows that an
    // empty array is recognised before the controller's status is looked at.
    publish(*controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(filter(b), Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
}

TEST_F(GapTree, TheDriveBehindTheGapMovesDown)
{
    EXPECT_TRUE(closeGaps().IsSuccess());
    // Only drive 1, behind the gap, is read and rewritten; drive 0 already starts where it should
    // and gets no command.
    EXPECT_EQ(changes(), (Commands{{READ_CONFIGURATION, 1}, {CHANGE_CONFIGURATION, 1}}));
}

// A failed commit is the result, and its plan is not left behind for the next operation.
TEST_F(GapTree, AFailedCommitReleasesThePlan)
{
    // Fails the change of drive 1, the only commit that closing this gap needs.
    stub.fail(CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 1);
    EXPECT_FALSE(closeGaps().IsSuccess());
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(a);
    // Stops here if the plan is not the expected pair, because back() needs an element.
    ASSERT_EQ(plan->logicalDrives().size(), 2u);
    // A new plan takes the published offset of 1500; one left from the failed commit would already
    // have the drive moved down.
    EXPECT_EQ(plan->logicalDrives().back().m_dataOffset, 1500u);
    factory.releaseVirtualArray(plan);
}

}  // namespace
