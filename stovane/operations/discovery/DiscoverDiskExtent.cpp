/*
 * Lists the disk extents under a logical drive's handle, reads each one's information record into
 * a fixed buffer, and publishes a DiskExtent built from it as a device of that drive.
 */
#include "operations/discovery/DiscoverDiskExtent.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "operations/topology/ReplyView.h"
#include "schema/DiskExtent.h"
#include "transport/CachedObjectAccess.h"
#include "transport/iterators/EnumerationWalk.h"

namespace Operations {

namespace {

// The buffer offered for an extent's record: the record and one more mount point.
constexpr std::size_t EXTENT_BUFFER_SIZE = 536;
constexpr std::size_t MOUNT_POINT_COUNT_OFFSET = 20;
// The first mount point ends at 24 + 256 = 280, so a buffer of 536 bytes leaves 256 for the
// second.
constexpr std::size_t MOUNT_POINT_OFFSET = 24;
constexpr std::size_t MOUNT_POINT_WIDTH = 256;
constexpr unsigned BLOCK_SHIFT = 9;

void buildExtent(Schema::LogicalDrive& logicalDrive, IMHandle extent)
{
    std::uint8_t buffer[EXTENT_BUFFER_SIZE] = {};
    buffer[MOUNT_POINT_COUNT_OFFSET] = 1;
    std::uint32_t size = sizeof buffer;
    // An extent whose record cannot be read is left out, and visit still returns its default
    // result.
    if (CacheMod::cacheModGetObjectInfo(extent, ReveVad::InfoCode::diskExtentInfo, 0, buffer, &size) !=
        ReveVad::Result::success) {
        return;
    }
    const ReplyView record(buffer, sizeof buffer);
    const Common::string mountPoint =
        record.dword(MOUNT_POINT_COUNT_OFFSET) == 1 ? record.text(MOUNT_POINT_OFFSET, MOUNT_POINT_WIDTH) : Common::string();
    // The shift divides both 64-bit values by 512 and drops a remainder: 1048576 becomes 2048. The
    // mount point stays empty unless the count read back is exactly 1.
    logicalDrive.PublishDevice(Common::shared_ptr<Core::Device>(new Schema::DiskExtent(
        record.dword(0), record.qword(4) >> BLOCK_SHIFT, record.qword(12) >> BLOCK_SHIFT, mountPoint)));
}

}  // namespace

Core::OperationReturn DiscoverDiskExtent::visit(Schema::LogicalDrive& logicalDrive)
{
    EnumerationWalk::rescanControllerClasses();
    EnumerationWalk::walkChildren(static_cast<ConcreteSCSIDevice&>(logicalDrive).getHandle(),
                                  ReveVad::ObjectType::diskExtent,
                                  [&logicalDrive](IMHandle extent) { buildExtent(logicalDrive, extent); });
    return Core::OperationReturn();
}

}  // namespace Operations
