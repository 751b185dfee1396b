#include "cli/create/CCreateOp.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cli/create/CreateNames.h"
#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/UnreadLines.h"

namespace {

using namespace CreateNames;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The drive-type keywords; the facade maps each to its interface value.
constexpr const char* DRIVE_TYPE_KEYWORDS[] = {"parallelscsi", "sas", "saslogical", "sata",
                                               "satalogical", "ss_sas", "ss_sata"};
constexpr const char NO_OPTIONS[] = "There are no options currently available.";
constexpr std::int32_t CREATE_ERROR_CODE = 1;

std::string driveTypeKeyword(const CMFacade& facade, const std::string& interfaceValue)
{
    for (const char* keyword : DRIVE_TYPE_KEYWORDS) {
        if (facade.mapParameterValue(Drive::ATTR_NAME_INTERFACE, keyword) == interfaceValue) {
            return keyword;
        }
    }
    return std::string();
}

// The interfaces of the physical drives below the controller, in byte order.
std::set<std::string> driveInterfaces(const DevicePtr& controller)
{
    std::set<std::string> interfaces;
    const Facade::DeviceQueries::DeviceList drives = Facade::DeviceQueries::findBelow(
        controller, {{Device::ATTR_NAME_TYPE, Common::string(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)}});
    for (const DevicePtr& drive : drives) {
        if (Facade::DeviceQueries::hasAttribute(drive, Drive::ATTR_NAME_INTERFACE)) {
            interfaces.insert(Facade::DeviceQueries::textOf(drive, Drive::ATTR_NAME_INTERFACE));
        }
    }
    return interfaces;
}

} // namespace

CCreateOp::CCreateOp(const std::string& raid, const std::string& parityGroups, const std::string& stripSize,
                     const std::string& sectors, const std::string& size, const std::string& arrayAccelerator,
                     const std::string& drives, const std::string& reserved, const std::string& driveType,
                     const std::string& parityInitMethod, std::ostream* stream)
    : CPerformOp(stream), m_raid(raid), m_parityGroups(parityGroups), m_stripSize(stripSize), m_sectors(sectors),
      m_size(size), m_arrayAccelerator(arrayAccelerator), m_drives(drives), m_reserved(reserved),
      m_driveType(driveType), m_parityInitMethod(parityInitMethod), m_printer(stream)
{
}

// A copy has a facade of its own; the facade keeps nothing, so assignment leaves it alone.
CCreateOp::CCreateOp(const CCreateOp& other)
    : CPerformOp(other), m_raid(other.m_raid), m_parityGroups(other.m_parityGroups), m_stripSize(other.m_stripSize),
      m_sectors(other.m_sectors), m_size(other.m_size), m_arrayAccelerator(other.m_arrayAccelerator),
      m_drives(other.m_drives), m_reserved(other.m_reserved), m_driveType(other.m_driveType),
      m_parityInitMethod(other.m_parityInitMethod), m_printer(other.m_printer)
{
}

CCreateOp& CCreateOp::operator=(const CCreateOp& other)
{
    if (this == &other) {
        return *this;
    }
    CPerformOp::operator=(other);
    m_raid = other.m_raid;
    m_parityGroups = other.m_parityGroups;
    m_stripSize = other.m_stripSize;
    m_sectors = other.m_sectors;
    m_size = other.m_size;
    m_arrayAccelerator = other.m_arrayAccelerator;
    m_drives = other.m_drives;
    m_reserved = other.m_reserved;
    m_driveType = other.m_driveType;
    m_parityInitMethod = other.m_parityInitMethod;
    m_printer = other.m_printer;
    return *this;
}

bool CCreateOp::perform(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::DeviceOperation>&)
{
    // The drive types of an external controller are those of its whole storage system.
    const DevicePtr controller = Facade::DeviceQueries::storageSystemOrSelf(m_facade.getController(device));
    // A storage system whose arrays could not be found has none that its drives are known to
    // be free of: the command says what could not be read and creates nothing.
    const std::vector<std::string> unread = Facade::unreadConfigurationLines(device);
    if (!unread.empty()) {
        printUnreadUnderName(m_printer, Facade::DeviceQueries::toStd(getDeviceDisplayName(controller)), unread);
        return false;
    }
    const bool stop = !m_driveType.empty() && !checkDriveType(controller);
    m_driveType = m_facade.mapParameterValue(Drive::ATTR_NAME_INTERFACE, m_driveType);
    m_parityInitMethod = m_facade.mapParameterValue(Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD, m_parityInitMethod);
    if (stop) {
        return false;
    }
    DevicePtr target = device;
    if (!prepareArray(target)) {
        return false;
    }
    const bool created = createLogicalDrive(target);
    const DevicePtr anyLogicalDrive = Facade::DeviceQueries::findFirstBelow(
        target, {{Device::ATTR_NAME_TYPE, Common::string(Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE)}});
    // Only an array chosen for a controller target and left without any logical drive goes.
    if (!created && target.get() != device.get() && !anyLogicalDrive) {
        deleteNewArray(target);
    }
    return false;
}

bool CCreateOp::checkDriveType(const Common::shared_ptr<Core::Device>& controller)
{
    const std::string wanted = m_facade.mapParameterValue(Drive::ATTR_NAME_INTERFACE, m_driveType);
    const std::set<std::string> interfaces = controller ? driveInterfaces(controller) : std::set<std::string>();
    if (interfaces.empty() && wanted != QUERY) {
        return true;
    }
    std::string options = OPTIONS_HEADING;
    for (const std::string& value : interfaces) {
        options += OPTION_INDENT + driveTypeKeyword(m_facade, value);
    }
    if (interfaces.empty()) {
        options = OPTION_INDENT + std::string(NO_OPTIONS);
    }
    options += "\n";
    if (wanted == QUERY) {
        m_printer.printLine(options, 0);
        return false;
    }
    if (interfaces.count(wanted) != 0) {
        return true;
    }
    CError::reportError(m_facade.invalidOptionMessage(controller, Drive::ATTR_NAME_INTERFACE, m_driveType), options,
                        CREATE_ERROR_CODE);
    return false;
}

void CCreateOp::deleteNewArray(const Common::shared_ptr<Core::Device>& array)
{
    if (!array->HasOperation(DELETE_ARRAY)) {
        return;
    }
    array->PerformOperation(array->GetOperation(DELETE_ARRAY));
}
