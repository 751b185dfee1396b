#include "CreationTree.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/creation/FilterCreateLogicalDrive.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using CreationTest::AVAILABLE;
using CreationTest::CreationTree;
using CreationTest::publish;
using CreationTest::publishPrivate;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;

struct Case {
    const char* name;
    std::function<void(CreationTree&)> arrange;
    std::string expected;
    bool skipCount = false;
    bool caching = false;
};

void addLogicalDrives(CreationTree& tree, int count)
{
    for (int n = 0; n < count; ++n) {
        tree.addLogicalDrive(static_cast<std::uint16_t>(n), 0x5000 + n);
    }
}

void setArray(CreationTree& tree, const char* name, const char* value)
{
    publish(*tree.array, name, value);
}

void setController(CreationTree& tree, const char* name, const char* value)
{
    publish(*tree.controller, name, value);
}

const char* const INITIALIZING = ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE;
const char* const ENHANCED_INIT = Controller::ATTR_NAME_ENHANCED_RPI_SUPPORTED;
const char* const BIG_DRIVES = Controller::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED;
const char* const LOCKOUT = Controller::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT;

TEST(FilterCreateLogicalDrive, TheFirstFailingTestNamesTheReason)
{
    const std::string noSpace = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE;
    const std::string notOk = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    const std::string tooMany = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED;
    const std::string pastOffset = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_CREATEABLE_OFFSET_REACHED;
    const std::string initializing = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    const std::string lockedOut = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT;
    const std::string wrongKind = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
    const Case cases[] = {
        {"in order, no array status", [](CreationTree&) {}, AVAILABLE},
        {"array status OK", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK); }, AVAILABLE},
        {"cache array", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); }, wrongKind},
        {"caching filter on a data array hides every later reason",
         [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0"); }, wrongKind, false, true},
        {"caching filter on a cache array",
         [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); }, AVAILABLE, false, true},
        {"controller status not OK",
         [](CreationTree& t) { setController(t, Controller::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"HBA mode hides the array's reasons",
         [](CreationTree& t) {
             setController(t, Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
             setArray(t, ArrayNames::ATTR_NAME_STATUS, INITIALIZING);
         },
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
        {"initializing without enhanced initialisation, full and locked",
         [](CreationTree& t) {
             setArray(t, ArrayNames::ATTR_NAME_STATUS, INITIALIZING);
             setArray(t, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0");
             setController(t, LOCKOUT, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE);
         },
         initializing},
        {"initializing with enhanced initialisation",
         [](CreationTree& t) {
             setArray(t, ArrayNames::ATTR_NAME_STATUS, INITIALIZING);
             publishPrivate(*t.controller, ENHANCED_INIT, Controller::ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE);
         },
         AVAILABLE},
        {"other array state", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED); }, notOk},
        {"no next data offset", [](CreationTree& t) { t.array->UnpublishAttribute(ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET); }, notOk},
        {"no free blocks", [](CreationTree& t) { t.array->UnpublishAttribute(ArrayNames::ATTR_NAME_FREE_BLOCKS); }, notOk},
        {"31 logical drives of 32", [](CreationTree& t) { addLogicalDrives(t, 31); }, AVAILABLE},
        {"32 logical drives of 32, with free space", [](CreationTree& t) { addLogicalDrives(t, 32); }, tooMany},
        {"32 logical drives, limit left out", [](CreationTree& t) { addLogicalDrives(t, 32); }, AVAILABLE, true},
        {"offset 4294967295", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, "4294967295"); }, AVAILABLE},
        {"offset 4294967296 on a small-drive controller",
         [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, "4294967296"); }, pastOffset},
        {"offset 4294967296 with large drives",
         [](CreationTree& t) {
             setArray(t, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, "4294967296");
             publishPrivate(*t.controller, BIG_DRIVES, Controller::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
         },
         AVAILABLE},
        // Two drives of 16258 free blocks each hold whole 512-block strips and the rest, 32130
        // blocks: two cylinders. One block less rounds down to one cylinder.
        {"two cylinders free", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_FREE_BLOCKS, "32516"); }, AVAILABLE},
        {"one block short of two cylinders", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_FREE_BLOCKS, "32515"); }, noSpace},
        {"free space not a number", [](CreationTree& t) { setArray(t, ArrayNames::ATTR_NAME_FREE_BLOCKS, "lots"); }, noSpace},
        {"full array on a locked controller",
         [](CreationTree& t) {
             setArray(t, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0");
             setController(t, LOCKOUT, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE);
         },
         noSpace},
        {"encryption lock-out", [](CreationTree& t) { setController(t, LOCKOUT, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE); }, lockedOut},
    };
    for (const Case& c : cases) {
        CreationTree tree;
        c.arrange(tree);
        Operations::FilterCreateLogicalDrive filter(c.skipCount, c.caching);
        EXPECT_EQ(CreationTest::answerOf(filter.Apply(tree.array)), c.expected) << c.name;
    }
}

TEST(FilterCreateLogicalDrive, AnArrayWithoutDataDrivesHasNoSpace)
{
    CreationTree tree;
    const auto empty = tree.addArray(1, {});
    CreationTest::makeCreateable(*empty);
    Operations::FilterCreateLogicalDrive filter;
    EXPECT_EQ(CreationTest::answerOf(filter.Apply(empty)), Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE);
}

// With alignment support on, the blocks alignment would take come off the free space first.
TEST(FilterCreateLogicalDrive, AlignmentTakesItsBlocksFromTheFreeSpace)
{
    struct AlignmentCase {
        const char* alignmentBlocks;
        bool alignmentSupport;
        std::string expected;
    };
    const AlignmentCase cases[] = {
        {"2000000", true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE},
        {"3000000", true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE},
        {"1967484", true, AVAILABLE},
        {"1967485", true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE},
        {"2000000", false, AVAILABLE},
    };
    auto& alignment = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport;
    for (const AlignmentCase& c : cases) {
        CreationTree tree;
        publish(*tree.array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, c.alignmentBlocks);
        alignment = c.alignmentSupport;
        Operations::FilterCreateLogicalDrive filter;
        EXPECT_EQ(CreationTest::answerOf(filter.Apply(tree.array)), c.expected) << c.alignmentBlocks;
        alignment = false;
    }
}

}  // namespace
