/*
 * Publishes where a drive sits, from its identify reply. publishLocation chooses the parts by the
 * kind of controller: port, box, bay and paths for SAS; box, bay, paths and the bus address for a
 * storage system; the bus address alone for the rest. The path list also needs the controller's
 * multi-path flag, and it is built as one record per path from parallel fields and bit maps of the
 * reply.
 */
#include <cstddef>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "common/List.h"
#include "common/Map.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

// In the box and bay bytes this value stands for a place the drive does not know, so placeText
// gives the unknown text in place of 255.
constexpr std::uint8_t UNKNOWN_PLACE = 0xFF;
constexpr unsigned PATH_COUNT = 8;
constexpr std::size_t PORT_CHARACTERS = sizeof(PHYSICAL_DRIVE_STATUS::sPhysicalPort);
constexpr char NO_PORT[] = "  ";
constexpr char UNKNOWN_PORT[] = "??";

using PathRecord = Common::map<Common::string, Core::AttributeValue>;

Common::string placeText(std::uint8_t number, const char* unknown)
{
    return number == UNKNOWN_PLACE ? Common::string(unknown) : Publish::decimalText(number);
}

void publishBus(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    Publish::decimal(drive, Names::ATTR_NAME_SCSI_BUS, identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bSCSIBus)));
    Publish::decimal(drive, Names::ATTR_NAME_SCSI_ID, identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bSCSIID)));
}

void publishPort(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    const Common::string port = identify.text(offsetof(PHYSICAL_DRIVE_STATUS, sPhysicalPort), PORT_CHARACTERS);
    if (port.empty() || port == NO_PORT)
        return;
    Publish::text(drive, Names::ATTR_NAME_PORT, port == UNKNOWN_PORT ? Common::string(Names::ATTR_VALUE_PORT_UNKNOWN) : port);
}

void publishBoxAndBay(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    Publish::text(drive, Names::ATTR_NAME_BOX, placeText(identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bPhysicalBox)), Names::ATTR_VALUE_BOX_UNKNOWN));
    Publish::text(drive, Names::ATTR_NAME_BAY, placeText(identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bPhysicalBay)), Names::ATTR_VALUE_BAY_UNKNOWN));
}

// Builds the record of one path, numbered from 0. The caller must keep the number below
// PATH_COUNT, since it is both a bit position in the failure map and an index into the port and
// box fields.
PathRecord pathRecord(const ReplyFields& identify, unsigned path)
{
    const std::uint8_t failures = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bRedundantPathFailureMap));
    const bool failed = ((failures >> path) & 1U) != 0;
    PathRecord record;
    // The ports of the paths lie one after another from sMultiPathPort1, each PORT_CHARACTERS
    // long, and the boxes one byte apart from bMultiPathBox1. Path 2 thus reads its box two bytes
    // past the first.
    record[Names::ATTR_NAME_PORT] =
        Core::AttributeValue(identify.text(offsetof(PHYSICAL_DRIVE_STATUS, sMultiPathPort1) + path * PORT_CHARACTERS, PORT_CHARACTERS));
    record[Names::ATTR_NAME_BOX] = Core::AttributeValue(Publish::decimalText(identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bMultiPathBox1) + path)));
    // The bay is the same for all paths, as the drive sits in one bay however it is reached.
    record[Names::ATTR_NAME_BAY] = Core::AttributeValue(Publish::decimalText(identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bPhysicalBay))));
    record[Names::ATTR_NAME_MULTI_DOMAIN_STATUS] =
        Core::AttributeValue(failed ? Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    record[Names::ATTR_NAME_IS_PATH_ACTIVE] = Core::AttributeValue(
        path == identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bActivePathNumber)) ? Names::ATTR_VALUE_IS_PATH_ACTIVE_TRUE
                                                                                   : Names::ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
    return record;
}

void publishPaths(Schema::PhysicalDrive& drive, const ReadPhysicalDriveInfo::Context& context, const ReplyFields& identify)
{
    if (!context.has(Interface::StorageMod::ArrayController::FLAG_MULTI_PATH_SUPPORTED))
        return;
    // A failed path may be missing from the present map, so the two maps are joined. Present 0x01
    // with failure 0x02 gives 0x03: two records, path 0 OK and path 1 failed.
    const unsigned paths = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bRedundantPathPresentMap)) |
                           identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bRedundantPathFailureMap));
    Common::list<Core::AttributeValue> records;
    for (unsigned path = 0; path < PATH_COUNT; ++path) {
        if (((paths >> path) & 1U) != 0)
            records.push_back(Core::AttributeValue(Common::Any(pathRecord(identify, path))));
    }
    // A list of records shows as blanks, so it is stored whatever its text.
    Publish::direct(drive, Names::ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(records));
}

} // namespace

void ReadPhysicalDriveInfo::publishLocation(Schema::PhysicalDrive& drive, const Context& context, const ReplyFields& identify)
{
    if (context.sasController) {
        publishPort(drive, identify);
        publishBoxAndBay(drive, identify);
        publishPaths(drive, context, identify);
        // Returning here keeps the bus number and SCSI ID off drives of SAS controllers.
        return;
    }
    if (context.storageSystem) {
        publishBoxAndBay(drive, identify);
        publishPaths(drive, context, identify);
    }
    publishBus(drive, identify);
}

} // namespace Operations
