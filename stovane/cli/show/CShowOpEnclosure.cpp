#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "cli/show/UnreadInformationView.h"
#include "common/NumberParsing.h"
#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Names = DriveViewNames;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

using namespace DriveViewSupport;

constexpr unsigned LINE_LEVEL = 2;
constexpr const char LINE_INDENT[] = "      ";
constexpr const char ACTIVE_PATH[] = "Active ";
constexpr const char STANDBY_PATH[] = "Standby ";
constexpr const char PHYSICAL_DRIVES_HEADING[] = "\n   Physical Drives";
constexpr const char NO_DRIVES[] = "      None attached";

// "Active Path: " or "Standby Path: ", port:box, the bay when the path ends in one, and the
// path's status.
std::string pathLine(const PathRecord& record)
{
    const bool active = entryText(record, Enclosure::ATTR_NAME_IS_PATH_ACTIVE) == Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_TRUE;
    std::string line = LINE_INDENT + std::string(active ? ACTIVE_PATH : STANDBY_PATH) + "Path: " +
                       entryText(record, Enclosure::ATTR_NAME_PORT) + ":" + entryText(record, Enclosure::ATTR_NAME_BOX);
    const std::string bay = entryText(record, StorageMod::PhysicalDrive::ATTR_NAME_BAY);
    if (!bay.empty()) {
        line += ":" + bay;
    }
    const std::string status = entryText(record, Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS);
    return line + ", " + mappedText(Common::string(status.c_str()));
}

std::string trimmedOfBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

DeviceList devicesOfType(const DevicePtr& enclosure, const char* type)
{
    return findBelow(enclosure, {{ATTR_NAME_TYPE, type}});
}

} // namespace

// Each view says what of the enclosure's own information could not be read. In detail the
// enclosure's processors and expanders are discovered, and each processor refreshed and read,
// before they are shown, with what of them its controller could not read; the changes stay in
// the tree.
void CShowOp::showStorageEnclosure(DevicePtr enclosure)
{
    const std::string description = m_facade.getEnclosureDescription(enclosure, true);
    printHeadingIfChanged(enclosure);
    m_printer.printLine("");
    m_printer.printLine(description);
    if (m_bDetail) {
        printEnclosureDetailLines(enclosure);
    }
    printUnreadOwnInformation(m_printer, enclosure);
    if (!m_bDetail) {
        return;
    }
    performIfOffered(enclosure, Enclosure::OPERATION_DISCOVER_SEPS);
    performIfOffered(enclosure, Enclosure::OPERATION_DISCOVER_EXPANDERS);
    for (const DevicePtr& expander : devicesOfType(enclosure, StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER)) {
        showSEPOrExpander(expander);
    }
    for (const DevicePtr& processor : devicesOfType(enclosure, StorageMod::SEP::ATTR_VALUE_TYPE_SEP)) {
        Core::Device::ReenumeratePredicate everything;
        processor->Reenumerate(everything);
        performIfOffered(processor, Interface::DiagnosticMod::SEP::OPERATION_READ_SEP_INFO);
        showSEPOrExpander(processor);
    }
    printUnreadDevices(m_printer, enclosure->GetParent());
    printEnclosureDrives(enclosure);
    m_printer.printLine("");
}

void CShowOp::printEnclosureDetailLines(const DevicePtr& enclosure) const
{
    printKeyLabelledLines(enclosure, {Enclosure::ATTR_NAME_FAN_STATUS, Enclosure::ATTR_NAME_TEMPERATURE_STATUS,
                                      Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS, Enclosure::ATTR_NAME_VENDOR_ID,
                                      Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL});
    if (hasAttribute(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER)) {
        m_printer.printLine(LINE_INDENT + keyLabel(Enclosure::ATTR_NAME_SERIAL_NUMBER) +
                            trimmedOfBlanks(textOf(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER)));
    }
    printKeyLabelledLines(enclosure, {Enclosure::ATTR_NAME_FIRMWARE_REVISION});
    std::uint32_t bays = 0;
    for (const DevicePtr& cage : devicesOfType(enclosure, StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)) {
        if (hasAttribute(cage, Interface::StorageMod::DriveCage::ATTR_NAME_DRIVE_BAYS)) {
            bays += Common::toNumber<std::uint32_t>(valueOf(cage, Interface::StorageMod::DriveCage::ATTR_NAME_DRIVE_BAYS));
        }
    }
    if (bays != 0) {
        m_printer.printLine(LINE_INDENT + keyLabel(Interface::StorageMod::DriveCage::ATTR_NAME_DRIVE_BAYS) + std::to_string(bays));
    }
    printKeyLabelledLines(enclosure, {Enclosure::ATTR_NAME_PORT, Enclosure::ATTR_NAME_BOX, Enclosure::ATTR_NAME_LOCATION});
    const Core::AttributeValue paths = enclosure->GetValue(Common::string(Enclosure::ATTR_NAME_MULTI_DOMAIN_PATHS));
    if (const PathList* list = paths.GetAs<PathList>()) {
        for (const Core::AttributeValue& element : *list) {
            const PathRecord* record = element.GetAs<PathRecord>();
            m_printer.printLine(pathLine(record != nullptr ? *record : PathRecord()));
        }
    }
}

// The drives below the enclosure, one listing line each through a show object of their own.
void CShowOp::printEnclosureDrives(const DevicePtr& enclosure)
{
    m_printer.printLine(PHYSICAL_DRIVES_HEADING);
    const DeviceList drives = devicesOfType(enclosure, StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    m_bDetail = false;
    for (const DevicePtr& drive : drives) {
        CShowOp listing(false, m_printer.m_stream, false, true, false, true, true, false, false, false, false, false);
        listing.showPhysicalDrive(drive, false);
    }
    m_bDetail = true;
    if (drives.empty()) {
        m_printer.printLine(NO_DRIVES);
    }
}
