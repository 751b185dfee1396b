/*
 * Identifies the data drives of an array in turn, folds the replies into one set of figures and
 * publishes them as attributes of the array. Members the array reports failed are skipped. The
 * walk stops at the first other drive that does not answer usable; the sizes then become zero and
 * a second walk looks for an interface. The caller learns from the return value whether the
 * figures are good, and through a reference whether an erase is running.
 */
#include <cstddef>
#include <cstdint>
#include <limits>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "common/Multiples.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/drive_info/DriveMapBits.h"
#include "operations/drive_info/ReadArrayInfo.h"
#include "operations/framework/ReplyFields.h"
#include "schema/OwningController.h"
#include "schema/PhysicalDrive.h"

// The per-drive figures of an array from the identify replies of its data drives: the
// smallest drive's size, reserved area and block size, the interface, the alignment new
// logical drives must keep, and the acceleration mode.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::uint32_t SECTOR_ALIGNMENT = 512;
constexpr std::uint8_t DRIVE_USABLE = 0x01;
constexpr std::uint16_t ERASE_IN_PROGRESS = 0x0010;
constexpr std::uint32_t TOTAL_BLOCKS_IN_BIG_COUNT = 0xFFFFFFFF;
constexpr unsigned SHIFT_WIDTH = 32;

// What the walk over the data drives gathers.
struct Geometry {
    // Starts at the maximum so that the first usable drive replaces it. With no data drives it
    // stays there, and publishSizes withdraws the attributes instead of showing it.
    std::uint64_t minTotal = std::numeric_limits<std::uint64_t>::max();
    std::uint32_t ris = 0;
    std::uint16_t blockSize = 0;
    std::uint32_t alignment = SECTOR_ALIGNMENT;
    Common::string interface;
    bool allOk = true;
};

struct IdentifiedDrive {
    // Zeroed at the start, so a reply that nothing was written to reads as not usable.
    PHYSICAL_DRIVE_STATUS reply{};
    bool sent = false;
};

IdentifiedDrive identify(Schema::Array& array, const Common::shared_ptr<Core::Device>& owner, std::uint32_t drive)
{
    IdentifiedDrive identified;
    // The result is local: a failed send shows only in the sent flag and does not fail the
    // caller's operation.
    Core::OperationReturn result;
    Schema::PhysicalDrive::sendIdentifyPhysicalDrive(result, owner, &array, static_cast<std::uint16_t>(drive), identified.reply);
    identified.sent = result.IsSuccess();
    return identified;
}

// 2 to the reply's exponent logical blocks of the block size; an exponent too large for 32
// bits gives 0, which leaves the alignment as it is.
std::uint32_t physicalBlockBytes(const PHYSICAL_DRIVE_STATUS& reply)
{
    const unsigned exponent = reply.bLogicalBlocksPerPhysicalBlock;
    // 512-byte blocks with exponent 3 give 4096. The test also keeps the shift below the width of
    // the type, beyond which it would be undefined.
    return exponent < SHIFT_WIDTH ? static_cast<std::uint32_t>(reply.wBlockSize) << exponent : 0;
}

void takeGoodDrive(Geometry& geometry, const PHYSICAL_DRIVE_STATUS& reply, bool gt2TiB, bool alignmentSupport)
{
    const std::uint32_t totalBlocks = reply.dwTotalBlocks;
    // The 32-bit count is full at 0xFFFFFFFF and then points to the 64-bit count, but only when
    // the controller supports such drives; otherwise the 32-bit value is taken as it is.
    const std::uint64_t total = gt2TiB && totalBlocks == TOTAL_BLOCKS_IN_BIG_COUNT ? reply.qwBIGTotalBlockCount : totalBlocks;
    // Reserved blocks and block size follow the smallest drive, so the three figures come from one
    // reply. On a tie the earlier drive stays.
    if (total < geometry.minTotal) {
        geometry.minTotal = total;
        geometry.ris = reply.dwReservedBlocks;
        geometry.blockSize = reply.wBlockSize;
    }
    // Every good drive counts here, not just the smallest. Starting from 512, a drive with
    // 4096-byte physical blocks raises the alignment to 4096, and a later one with 512 leaves it
    // there.
    if (alignmentSupport)
        geometry.alignment = Common::leastCommonMultiple(physicalBlockBytes(reply), geometry.alignment);
}

// Discards what earlier good drives gathered: one bad member makes the sizes zero and puts the
// alignment back to 512.
void takeBadDrive(Geometry& geometry, bool alignmentSupport)
{
    if (alignmentSupport)
        geometry.alignment = SECTOR_ALIGNMENT;
    geometry.minTotal = 0;
    geometry.ris = 0;
    geometry.blockSize = 0;
    geometry.allOk = false;
}

// After a bad drive the interface is that of the lowest-numbered drive that answers usable.
void findGoodInterface(Schema::Array& array, const Common::shared_ptr<Core::Device>& owner, Geometry& geometry)
{
    // This walk begins again at the first data drive and does not skip failed members. If none
    // answers usable, the interface keeps the value it had.
    for (std::uint32_t drive : setDrivesOf(array.getDataDriveMap())) {
        const IdentifiedDrive identified = identify(array, owner, drive);
        if ((identified.reply.bDeviceFlags & DRIVE_USABLE) != 0) {
            geometry.interface = Schema::PhysicalDrive::getInterface(identified.reply);
            return;
        }
    }
}

void publishSizes(Schema::Array& array, const Geometry& geometry, bool anyDataDrive)
{
    // An array without data drives loses the three attributes, while one with a bad drive shows
    // them as zeros, so the two cases stay distinct.
    if (!anyDataDrive) {
        Publish::unpublish(array, {Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE,
                                   Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE});
        return;
    }
    Publish::decimal(array, Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, geometry.minTotal);
    Publish::decimal(array, Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, geometry.ris);
    Publish::decimal(array, Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, geometry.blockSize);
}

} // namespace

// The erasing flag is only ever set, never cleared, so the caller must initialise it. An array
// without data drives returns true.
bool ReadArrayInfo::publishPhysicalDriveGeometry(Schema::Array& array, bool& erasing)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(array.GetSharedPtr());
    const Common::shared_ptr<Core::Device> controller = findArrayControllerOf(array.GetSharedPtr());
    // The controller may be null; large drives then count as unsupported and the acceleration mode
    // further down is left alone.
    const bool gt2TiB = controller && Publish::hasPrivateFlag(*controller, Controller::FLAG_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED);
    const bool alignmentSupport = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport;
    const std::vector<std::uint32_t> drives = setDrivesOf(array.getDataDriveMap());
    const DriveMap& failed = array.getFailedDriveMap();
    Geometry geometry;
    bool anyMember = false;
    for (std::uint32_t drive : drives) {
        // A member the array itself reports failed no longer holds its share: the array's
        // figures come from the members that do, so its free space stays known.
        if (failed.isDriveSet(drive))
            continue;
        anyMember = true;
        const IdentifiedDrive identified = identify(array, owner, drive);
        const bool driveOk = identified.sent && (identified.reply.bDeviceFlags & DRIVE_USABLE) != 0;
        // Tested before the usable check can end the loop, so an erase on the drive that stops the
        // walk is still noted.
        if ((identified.reply.wExtraDeviceFlags & ERASE_IN_PROGRESS) != 0)
            erasing = true;
        if (driveOk)
            takeGoodDrive(geometry, identified.reply, gt2TiB, alignmentSupport);
        else
            takeBadDrive(geometry, alignmentSupport);
        // Each drive overwrites the interface, so when all are good the last one decides.
        geometry.interface = Schema::PhysicalDrive::getInterface(identified.reply);
        // Going on would let a later good drive raise the alignment again after the reset.
        if (!driveOk)
            break;
    }
    // When every data drive is reported failed, the loop identified none and the minimum is still
    // at its starting value; this turns the figures into zeros and the return value into false.
    if (!drives.empty() && !anyMember)
        takeBadDrive(geometry, alignmentSupport);
    if (!geometry.allOk)
        findGoodInterface(array, owner, geometry);
    publishSizes(array, geometry, !drives.empty());
    Publish::text(array, Names::ATTR_NAME_INTERFACE, geometry.interface);
    if (alignmentSupport)
        Publish::decimal(array, Names::ATTR_NAME_ALIGNMENT_SIZE, geometry.alignment);
    if (controller && Publish::hasPrivateFlag(*controller, Controller::FLAG_IO_BYPASS_SUPPORTED))
        Publish::flag(array, Names::FLAG_ACCELERATION_MODE, array.isIOBypassEnabled());
    return geometry.allOk;
}

} // namespace Operations
