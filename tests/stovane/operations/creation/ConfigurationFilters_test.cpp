/*
 * Checks which reason the configuration filters give when a controller cannot take a new array or
 * logical drive, and that they answer available otherwise. The table-driven tests build a fresh
 * tree for each row, let the row change it, apply the filter and compare the answer with the
 * expected text. Rows that break two conditions at once pin down the order of the filter's checks,
 * so reordering those checks changes the reason reported.
 */
#include "CreationTree.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "operations/creation/ConfigurationFilters.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/framework/SharedFilters.h"
#include "schema/StorageSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using CreationTest::AVAILABLE;
using CreationTest::CreationTree;
using CreationTest::answerOf;
using CreationTest::publish;
using CreationTest::publishPrivate;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
const std::string NOT_APPLICABLE = Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
const std::string NO_FREE_DRIVE = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE;
const std::string NO_SPACE = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE;

// One table row: arrange alters a newly built tree, and expected is either AVAILABLE or the text
// of the reason.
struct Case {
    const char* name;
    std::function<void(CreationTree&)> arrange;
    std::string expected;
};

// Adds drive 9 outside any array. The tree's own drives do not count as free, as the row without
// this call expects NO_FREE_DRIVE, so the status given here decides the outcome.
void freeDrive(CreationTree& tree, const char* status = Drive::ATTR_VALUE_STATUS_OK)
{
    publish(*tree.addDrive(9, Drive::ATTR_VALUE_INTERFACE_SAS), Drive::ATTR_NAME_STATUS, status);
}

// Numbers run from 0 to count - 1, so a count of 32 uses 0 to 31 and fills a controller that
// allows 32.
void addLogicalDrives(CreationTree& tree, int count)
{
    for (int n = 0; n < count; ++n) {
        tree.addLogicalDrive(static_cast<std::uint16_t>(n), 0x5000 + n);
    }
}

// Two rows fix the precedence. HBA mode wins over both the remote location and the absent free
// drive, and the absent free drive wins over the encryption lock-out. The other refusals are set
// up with a drive that would otherwise be accepted, so only the condition under test can cause
// them.
TEST(FilterCreateArray, TheFirstFailingTestNamesTheReason)
{
    const std::string tooMany = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED;
    const char* predictive = Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE;
    const char* lockout = Controller::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT;
    const Case cases[] = {
        {"a free drive", [](CreationTree& t) { freeDrive(t); }, AVAILABLE},
        {"no free drive", [](CreationTree&) {}, NO_FREE_DRIVE},
        {"only a failed drive", [](CreationTree& t) { freeDrive(t, Drive::ATTR_VALUE_STATUS_FAILED); }, NO_FREE_DRIVE},
        {"a predictive failure, no predictive spare rebuild", [predictive](CreationTree& t) { freeDrive(t, predictive); }, AVAILABLE},
        {"a predictive failure with predictive spare rebuild",
         [predictive](CreationTree& t) {
             // The same drive is accepted in the row above; it stops counting as free only once
             // predictive spare rebuild is enabled on the controller.
             freeDrive(t, predictive);
             publishPrivate(*t.controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
         },
         NO_FREE_DRIVE},
        {"remote controller", [](CreationTree& t) { freeDrive(t); publish(*t.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE); },
         NOT_APPLICABLE},
        {"remote controller in HBA mode keeps the HBA reason",
         [](CreationTree& t) {
             // No free drive is added here either, so the expected reason shows that HBA mode is
             // tested ahead of the drives as well.
             publish(*t.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
             publish(*t.controller, Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
         },
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
        {"32 logical drives of 32", [](CreationTree& t) { freeDrive(t); addLogicalDrives(t, 32); }, tooMany},
        {"32 arrays of 32",
         [](CreationTree& t) {
             freeDrive(t);
             // Starts at 1 because the tree already has an array: 31 added here make 32. Each
             // takes its own drive, 11 to 41, which leaves drive 9 free, so the array limit is the
             // only obstacle.
             for (std::uint16_t n = 1; n < 32; ++n) {
                 t.addArray(n, {{static_cast<std::uint32_t>(10 + n)}});
             }
         },
         tooMany},
        {"lock-out without a free drive names the drives",
         [lockout](CreationTree& t) { publish(*t.controller, lockout, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE); }, NO_FREE_DRIVE},
        {"lock-out", [lockout](CreationTree& t) { freeDrive(t); publish(*t.controller, lockout, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT},
    };
    for (const Case& c : cases) {
        // Built inside the loop because arrange changes the tree, and leftovers from one row would
        // alter the answer of the next.
        CreationTree tree;
        c.arrange(tree);
        Operations::FilterCreateArray filter;
        EXPECT_EQ(answerOf(filter.Apply(tree.controller)), c.expected) << c.name;
        // The unassigned-drive configuration does not apply to a remote controller at all.
        const bool remote = tree.controller->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
        // Shares the expected reasons of FilterCreateArray except on a remote controller. In the
        // row with both remote location and HBA mode, the first filter names HBA mode while this
        // one answers NOT_APPLICABLE.
        Operations::FilterConfigureUnassignedPhysicalDrive unassigned;
        EXPECT_EQ(answerOf(unassigned.Apply(tree.controller)), remote ? NOT_APPLICABLE : c.expected) << c.name;
    }
}

// One accepting array is enough, wherever it stands in the order. When none accepts, the reason
// comes from the last array looked at: a failed first array followed by a full second one yields
// NO_SPACE, not the reason for the failed state.
TEST(FilterConfigureUnusedSpace, AvailableAsSoonAsOneArrayTakesANewLogicalDrive)
{
    // Gives the controller a second array, on drive 5, that is fit for a new logical drive apart
    // from the free blocks passed in; "0" makes it full.
    const auto secondArray = [](CreationTree& t, const char* freeBlocks) {
        CreationTest::makeCreateable(*t.addArray(1, {{5}}), freeBlocks);
    };
    const Case cases[] = {
        {"one array with space", [](CreationTree&) {}, AVAILABLE},
        {"the first full, the second with space",
         [secondArray](CreationTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0"); secondArray(t, "2000000"); }, AVAILABLE},
        {"the first refused for its state, the second full: the last reason",
         [secondArray](CreationTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED); secondArray(t, "0"); },
         NO_SPACE},
        {"a caching array", [](CreationTree& t) { publish(*t.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"HBA mode", [](CreationTree& t) { publish(*t.controller, Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE); },
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
    };
    for (const Case& c : cases) {
        CreationTree tree;
        c.arrange(tree);
        Operations::FilterConfigureUnusedSpace filter;
        EXPECT_EQ(answerOf(filter.Apply(tree.controller)), c.expected) << c.name;
    }
}

TEST(FilterConfigureUnusedSpace, NoArrayMeansNoSpace)
{
    // The plain controller tree is used because CreationTree comes with an array. With no array
    // there is no last reason to pass on, so the filter has to supply NO_SPACE itself.
    ReadsTest::ControllerTree tree;
    Operations::FilterConfigureUnusedSpace filter;
    EXPECT_EQ(answerOf(filter.Apply(tree.controller)), NO_SPACE);
}

// Any array controller of a storage system in HBA mode takes configuration away, the
// second as well as the first.
TEST(FilterControllerStatusHBAMode, LooksAtEveryArrayControllerOfTheOwningController)
{
    // Selects the controller put in HBA mode: 0 for neither, 1 for the first, 2 for the second.
    // Value 2 would fail if the filter stopped after the first controller.
    for (int inHbaMode = 0; inHbaMode < 3; ++inHbaMode) {
        ReadsTest::ControllerTree tree;
        // The filter is applied to this storage system, so both controllers are attached beneath
        // it and have to be found from there.
        const auto storage = SchemaTest::Attach(*tree.root, SchemaTest::Make<SchemaTest::Plain>("storage"));
        publish(*storage, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
        for (int n = 1; n <= 2; ++n) {
            const auto controller = SchemaTest::Attach(*storage, SchemaTest::Make<SchemaTest::Plain>(n == 1 ? "first" : "second"));
            publish(*controller, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
            // n starts at 1, so an inHbaMode of 0 matches no controller and leaves the attribute
            // unpublished on both.
            if (n == inHbaMode) {
                publish(*controller, Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
            }
        }
        Operations::FilterControllerStatusHBAMode filter;
        EXPECT_EQ(answerOf(filter.Apply(storage)),
                  inHbaMode == 0 ? std::string(AVAILABLE) : std::string(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE))
            << inHbaMode;
    }
}

}  // namespace
