/*
 * Converts between the per-drive cache use in the description and the record's flag and inverted
 * bit map, where a set bit means not served.
 */
#include "simulator/devices/controllers/CacheUseReplies.h"

#include <algorithm>
#include <cstring>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/controllers/ReplyMapPlaces.h"

namespace Simulator {

void describeCacheUseFlag(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller)
{
    const std::vector<LogicalDriveAt> drives = logicalDrivesOf(controller);
    // none_of is true for an empty list, so a controller without logical drives is excluded here
    // and reports flag 0.
    const bool noneServed = !drives.empty() && std::none_of(drives.begin(), drives.end(), [](const LogicalDriveAt& at) {
        return at.drive->arrayAccelerator;
    });
    reply.bDisableFlag = noneServed ? 1 : 0;
}

void describeCacheUseMap(ExtendedReply& reply, const ControllerDescription& controller)
{
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        if (!at.drive->arrayAccelerator)
            reply.setBit(ReplyMaps::CACHE_DISABLED, at.drive->number);
    }
}

bool takeCacheUse(ControllerDescription& controller, const std::uint8_t* record, std::uint32_t length)
{
    const MapPlaces& map = ReplyMaps::CACHE_DISABLED;
    const unsigned limit = limitsOf(controller).logicalDrives;
    const std::uint8_t* bits = record + map.direct;
    // Above the direct limit the map lies in an area whose offset the record holds. Its size
    // rounds up to whole bytes: a limit of 100 takes (100 + 7) / 8 = 13. A bad offset returns
    // before a drive is changed.
    if (limit > DIRECT_LOGICAL_DRIVES) {
        std::uint16_t area = 0;
        std::memcpy(&area, record + map.locationField, sizeof area);
        if (area == 0 || area + (limit + 7) / 8 > length)
            return false;
        bits = record + area;
    }
    const bool noneServed = record[offsetof(CACHE_CONFIG_STATUS, bDisableFlag)] != 0;
    for (ArrayDescription& array : controller.arrays) {
        // The flag overrides the map: when it is set, no drive is served, whatever its bit says.
        for (LogicalDriveDescription& drive : array.logicalDrives)
            drive.arrayAccelerator = !noneServed && !Bytes::mapBit(bits, drive.number);
    }
    return true;
}

} // namespace Simulator
