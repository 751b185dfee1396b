/*
 * Tests a logical drive's configuration record by comparing its count of assigned drives with its
 * drive maps and the controller's drive limit.
 */
#include "operations/framework/ConfigurationRecordCheck.h"

#include <cstddef>

#include "commands/ConfigurationRecordMaps.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/ReplyFields.h"

namespace Operations {

namespace {

// The map was found inside the reply and names no drive at or beyond the controller's limit.
bool staysWithinLimit(const DriveMap& map, std::uint32_t limit)
{
    // A map that failed to load has no usable bits, so this comes before they are read.
    if (map.loadFailed()) {
        return false;
    }
    // With a limit of 128 and a map of 256 drives, bits 128 to 255 must be clear. A map no larger
    // than the limit passes at once.
    for (std::uint32_t drive = limit; drive < map.getMaxDrives(); ++drive) {
        if (map.isDriveSet(drive)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isConsistentConfigurationRecord(TOLKDevice& controller, const CommandBuffer& record)
{
    const std::uint16_t assigned = ReplyFields(record).word(offsetof(LOGICAL_DRIVE_CONFIG, wAssignedDrives));
    // An unconfigured record is accepted before its maps are looked at.
    if (assigned == 0) {
        return true;
    }
    const std::uint32_t limit = controller.getMaxPhysicalDrives();
    const LogicalDriveDataDriveMap data(controller, record);
    const LogicalDriveSpareDriveMap spares(controller, record);
    // Spares are checked against the limit but not counted: 4 assigned drives need 4 data bits,
    // however many spares there are.
    return staysWithinLimit(data, limit) && staysWithinLimit(spares, limit) && data.count() == assigned;
}

void publishInconsistentRecord(Core::OperationReturn& result)
{
    namespace Names = Interface::MAVEMod::OperationReturn;
    result.PublishAttribute(
        Core::Attribute(Common::string(Names::ATTR_NAME_STATUS), Core::AttributeValue(Names::ATTR_VALUE_STATUS_FAILURE)));
}

}  // namespace Operations
