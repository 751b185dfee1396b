/*
 * Extends the inherited tree to a state in which a logical drive can be moved from one array to
 * another or onto unassigned drives. The constructor publishes controller status and move support,
 * then fills the source array through addMovableDrive and leaves the target array without logical
 * drives. Offsets, sizes and free blocks are separate texts that have to agree with each other, so
 * a change to one means adjusting the rest. After an operation, changes reduces the stub's log to
 * pairs that compare directly with an expected list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/Any.h"
#include "common/PrintfText.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "schema/PhysicalDrive.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

// A healthy controller that can move logical drives, with array A (drives 0 and 1) holding
// logical drives 0 and 1 (its last) one after the other, and the empty array B (drives 2 and
// 3) with room for either; every array and logical drive has the geometry the planner reads.
namespace TransformTest {

using namespace DeletionTest;

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;

using Command = std::pair<std::uint8_t, std::uint32_t>;
using Commands = std::vector<Command>;

constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;
// Size on one drive, not of the whole logical drive; it also serves as the offset of the second
// one.
constexpr std::uint64_t LOGICAL_DRIVE_BLOCKS = 1000;

// Private attributes are published through a separate call from ordinary ones, and the value is
// wrapped as a string, so a number given here is stored as text.
inline void publishPrivate(Core::PrivateAttributeSource& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

// Both arrays get identical values, so they differ in free space and content rather than in drive
// size or block size.
inline void giveGeometry(Core::Device& array)
{
    publish(array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "100000");
    publish(array, ArrayNames::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512");
    publish(array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
}

// The base is constructed first, so its controller is ready when the constructor body publishes on
// it.
struct MoveTree : Tree {
    MoveTree()
    {
        publish(*controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
        publish(*controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024");
        publishPrivate(*controller, ControllerNames::ATTR_NAME_MOVE_LUN_SUPPORTED, ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE);
        a = addArray(0, {0, 1});
        giveGeometry(*a);
        // The first drive covers blocks 0 to 999 on each data drive and the second 1000 to 1999,
        // with no gap between them.
        first = addMovableDrive(*a, 0, 0);
        last = addMovableDrive(*a, 1, LOGICAL_DRIVE_BLOCKS);
        // Must name the number of `last`; a test that places another drive behind it has to
        // publish this again.
        publish(*a, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "1");
        b = addArray(1, {2, 3});
        giveGeometry(*b);
        // All of both drives: 2 * 100000 blocks.
        publish(*b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "200000");
    }

    Common::shared_ptr<Schema::LogicalDrive> addMovableDrive(Schema::Array& array, std::uint16_t number, std::uint64_t offset)
    {
        auto drive = addLogicalDrive(array, number, offset);
        publish(*drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        // The cast makes the argument match %llu on platforms where a 64-bit integer is a plain
        // unsigned long.
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, Common::printfText("%llu", static_cast<unsigned long long>(LOGICAL_DRIVE_BLOCKS)));
        // RAID 0 over two drives keeps no redundancy, so the total is 2 * 1000 = 2000 blocks. The
        // factor is fixed and fits arrays of two data drives.
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, Common::printfText("%llu", static_cast<unsigned long long>(2 * LOGICAL_DRIVE_BLOCKS)));
        publish(*drive, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0);
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "256");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        publish(*drive, DriveNames::ATTR_NAME_BLOCK_SIZE, "512");
        return drive;
    }

    // An unassigned drive below the controller, of the interface and usable size.
    Common::shared_ptr<Schema::PhysicalDrive> addUnassignedDrive(std::uint16_t number, const char* interfaceValue,
                                                                 const char* blocks = "100000")
    {
        // Numbers 0 to 3 already belong to the two arrays, so a test should pick from 4 upwards.
        auto drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(
                                                         0x6000 + number, number, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED)));
        publish(*drive, PhysicalNames::ATTR_NAME_INTERFACE, interfaceValue);
        publish(*drive, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, blocks);
        publish(*drive, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_OK);
        return drive;
    }

    // The configuration reads and changes sent, in order: (opcode, logical drive).
    Commands changes() const
    {
        Commands sent;
        for (const ReadsTest::TolkSent& command : stub.tolk) {
            // Reads are kept along with the changes, so a test can check that a record was read
            // before it was changed. The unit is cut to its low 16 bits to leave the logical drive
            // number: 0x10001 would be listed as 1.
            if (command.opcode == READ_CONFIGURATION || command.opcode == CHANGE_CONFIGURATION)
                sent.emplace_back(command.opcode, command.unit & 0xFFFF);
        }
        return sent;
    }

    // The source array, holding `first` and `last`; `b` is the empty target.
    Common::shared_ptr<Schema::Array> a;
    Common::shared_ptr<Schema::Array> b;
    Common::shared_ptr<Schema::LogicalDrive> first;
    Common::shared_ptr<Schema::LogicalDrive> last;
};

}  // namespace TransformTest
