/*
 * Checks when creating a caching array is offered on a controller, and which reason is given when
 * it is not. A fixture builds a device tree on which the operation is available. A table then
 * breaks that tree in one or two ways per row, and the filter's answer is compared as plain text.
 * Rows with two faults fix the order of the filter's tests, because only the reason of the earlier
 * test may come out. The controller's caching memory figures live outside the tree, so the fixture
 * clears them when it is built and when it is destroyed.
 */
#include "CachingTree.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageCreationNames.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/WriteCreateCachingArray.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace CachingTest;

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// 100 hashing lines of 2^15 blocks: data logical drives up to 3276800 blocks are cacheable.
constexpr std::uint64_t LIMIT = 100ULL << 15;

// A controller in good status with a data logical drive to cache and a free solid-state
// drive; its second array is made a data array, so no caching array exists yet.
struct CachingArrayTree {
    // Leaves the tree in a state the filter accepts, which the "in order" row confirms. Each other
    // row can then be read as a departure from it.
    CachingArrayTree()
    {
        // The call takes no tree or controller, so what it clears is shared by the whole process.
        // Figures left by an earlier test must not decide what is cacheable here.
        Operations::CachingMemory::clearCachingMemoryInfo();
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        // The 100 and the 15 are the two factors of LIMIT; change them together, or the rows at
        // the size limit no longer sit on the edge.
        tree.answerRamInfo(ramInfo(100, {{1, 1, 0, 0, 15}}));
        // 0x300000 is 3145728 blocks, between the smallest accepted size, 2097152, and LIMIT,
        // 3276800. Size therefore excludes this drive only where a row changes the size or the
        // memory figures.
        dataDrive = tree.addDataDrive(0, 0x300000);
        // The one drive a new array could be made from. It has to be unassigned, solid-state and
        // in working status together; rows below take away the status or the interface and expect
        // different reasons.
        freeDrive = tree.addPhysicalDrive(9, 0x6009, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        publish(*freeDrive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
        publish(*freeDrive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK);
    }
    ~CachingArrayTree() { Operations::CachingMemory::clearCachingMemoryInfo(); }

    CachingTree tree;
    Common::shared_ptr<Schema::LogicalDrive> dataDrive;
    Common::shared_ptr<Schema::PhysicalDrive> freeDrive;
};

// Folds both outcomes into one string, so a table row needs a single expected value whether the
// operation is available or not.
std::string reasonOf(const Core::FilterReturn& result)
{
    if (result.m_available) {
        return "available";
    }
    return result.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

// Attribute values are published as text, so the block count is given in decimal: 0x200000 becomes
// "2097152".
Common::string useable(std::uint64_t blocks)
{
    return Common::string(std::to_string(blocks).c_str());
}

TEST(WriteCreateCachingArrayFilter, TheFirstFailingTestNamesTheReason)
{
    // One row: a change applied to a fresh tree, and either "available" or the reason the filter
    // must then give.
    struct Case {
        const char* name;
        std::function<void(CachingArrayTree&)> change;
        std::string expected;
    };
    const std::string noVolumes = Interface::ConfigMod::LogicalDrive::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES;
    const std::string exists = Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS;
    // Reverses the constructor's choice of a data array for the second array. It is a named lambda
    // because several rows combine it with another fault.
    const auto cacheArrayExists = [](CachingArrayTree& t) {
        publish(*t.tree.cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
    };
    // Marks the other array, not the one cacheArrayExists changes, so both faults can be present
    // at once.
    const auto transforming = [](CachingArrayTree& t) {
        publish(*t.tree.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE);
    };
    // The double faults show that missing support and a transforming array are reported before an
    // existing caching array, which in turn is reported before a lack of cacheable volumes. The
    // size rows test both edges: 2097151 blocks is refused and 2097152 accepted, 3276800 is
    // accepted and 3276801 refused.
    const Case cases[] = {
        {"in order", [](CachingArrayTree&) {}, "available"},
        {"no free drive at all: the array creation's reason",
         [](CachingArrayTree& t) { publish(*t.freeDrive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"no solid-state caching, even with a caching array",
         [cacheArrayExists](CachingArrayTree& t) {
             // Adds the later fault as well, so the row fails if the existing array were reported
             // ahead of the missing support.
             cacheArrayExists(t);
             // The support flag is a private attribute, so it goes through its own publishing call
             // and not through the publish helper used for the other attributes.
             t.tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
                 Common::string(ControllerNames::ATTR_NAME_SSD_CACHING_SUPPORTED), Common::Any(Common::string(ControllerNames::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE))));
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
        {"cache not usable",
         [](CachingArrayTree& t) { publish(*t.tree.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
        {"a transforming array, even with a caching array",
         [transforming, cacheArrayExists](CachingArrayTree& t) { transforming(t); cacheArrayExists(t); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"a caching array exists", cacheArrayExists, exists},
        {"a caching array exists, nothing cacheable",
         [cacheArrayExists](CachingArrayTree& t) { cacheArrayExists(t); publish(*t.dataDrive, Volume::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         exists},
        {"the data logical drive not OK", [](CachingArrayTree& t) { publish(*t.dataDrive, Volume::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); }, noVolumes},
        {"the data logical drive accelerated by I/O bypass",
         [](CachingArrayTree& t) {
             // Status and size stay acceptable, so the accelerator value alone makes the drive
             // uncacheable.
             publish(*t.dataDrive, Volume::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Volume::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
         },
         noVolumes},
        {"just too small", [](CachingArrayTree& t) { publish(*t.dataDrive, Volume::ATTR_NAME_USEABLE_BLOCKS, useable(0x1FFFFF)); }, noVolumes},
        {"just big enough", [](CachingArrayTree& t) { publish(*t.dataDrive, Volume::ATTR_NAME_USEABLE_BLOCKS, useable(0x200000)); }, "available"},
        {"as large as can be cached", [](CachingArrayTree& t) { publish(*t.dataDrive, Volume::ATTR_NAME_USEABLE_BLOCKS, useable(LIMIT)); }, "available"},
        {"a block too large", [](CachingArrayTree& t) { publish(*t.dataDrive, Volume::ATTR_NAME_USEABLE_BLOCKS, useable(LIMIT + 1)); }, noVolumes},
        {"no caching memory known", [](CachingArrayTree& t) { t.tree.failRamInfo(); }, noVolumes},
        {"only a hard disk free",
         [](CachingArrayTree& t) { publish(*t.freeDrive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_SSD_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"a solid-state drive in predictive failure",
         [](CachingArrayTree& t) { publish(*t.freeDrive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE); }, "available"},
    };
    for (const Case& c : cases) {
        // A new tree for each row keeps one row's change from reaching the next; its destructor
        // also drops the memory figures that row had read.
        CachingArrayTree tree;
        c.change(tree);
        Operations::WriteCreateCachingArray operation;
        // EXPECT lets the remaining rows run after a mismatch, and the row's name in the message
        // tells which one failed.
        EXPECT_EQ(reasonOf(operation.GetFilter()->Apply(tree.tree.controller)), c.expected) << c.name;
    }
}

TEST(WriteCreateCachingArray, NameAndType)
{
    Operations::WriteCreateCachingArray operation;
    EXPECT_EQ(std::string(operation.GetName().c_str()), Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY);
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_WRITE);
}

}  // namespace
