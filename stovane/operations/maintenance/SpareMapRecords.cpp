/*
 * Changes single parts of a logical drive's configuration record in the caller's buffer; sending
 * the record is left to rewriteRecord. The two map functions hand the placement to the map views
 * and pass on whether the write succeeded.
 */
#include "operations/maintenance/SpareMapRecords.h"

#include <cstddef>

#include "commands/ConfigurationRecordMaps.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/AttributeValue.h"
#include "interface/MAVEModNames.h"

namespace Operations::SpareMapRecords {

namespace {

constexpr std::size_t MORE_UNIT_FLAGS = offsetof(LOGICAL_DRIVE_CONFIG, bMoreUnitFlags);
constexpr std::uint8_t ROAMING_SPARE_BIT = 0x01;

} // namespace

bool writeSpareMap(TOLKDevice& controller, CommandBuffer& record, const PhysicalDriveMap& spares)
{
    LogicalDriveSpareDriveMap view(controller, spares);
    return view.writeBack(record);
}

bool rewriteDataDriveMap(TOLKDevice& controller, CommandBuffer& record)
{
    LogicalDriveDataDriveMap view(controller, record);
    // A map that failed to load is not written back, since it would replace the data drives with
    // an incomplete set.
    return !view.loadFailed() && view.writeBack(record);
}

void setSpareRebuildMode(CommandBuffer& record, std::uint32_t mode)
{
    if (record.size() <= MORE_UNIT_FLAGS)
        return;
    // Any mode other than 0 sets the bit: 0x04 becomes 0x05, and mode 0 turns it back into 0x04.
    record[MORE_UNIT_FLAGS] = static_cast<std::uint8_t>((record[MORE_UNIT_FLAGS] & ~ROAMING_SPARE_BIT) | (mode != 0 ? ROAMING_SPARE_BIT : 0));
}

void refuseRecord(Core::OperationReturn& result)
{
    namespace Status = Interface::MAVEMod::OperationReturn;
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(Status::ATTR_VALUE_STATUS_FAILURE)));
}

} // namespace Operations::SpareMapRecords
