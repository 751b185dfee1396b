#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
using namespace DriveViewSupport;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Phy = Interface::StorageMod::Phy;
namespace Names = DriveViewNames;

constexpr unsigned LINE_LEVEL = 3;
constexpr const char LINE_INDENT[] = "         ";
constexpr const char RATE_SEPARATOR[] = ", ";
constexpr const char NOT_APPLICABLE[] = "Not Applicable";
constexpr const char UNSUPPORTED_MEMBER_NOTE[] =
    "      This physical drive is part of a logical drive that is not supported by the current configuration. "
    "Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the "
    "controller will result in the loss of all existing data on the disabled logical drive(s).";

std::string phyRate(const DevicePtr& phy)
{
    if (hasValue(phy, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK)) {
        return mappedText(valueOf(phy, Phy::ATTR_NAME_NEGOTIATED_LINK_RATE));
    }
    return mappedText(Interface::StorageMod::Phy::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
}

std::string carrierStatusText(const DevicePtr& drive)
{
    if (hasValue(drive, Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK)) {
        return mappedText(Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK);
    }
    if (hasValue(drive, Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                 Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK)) {
        return NOT_APPLICABLE;
    }
    return mappedText(Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL);
}

} // namespace

// The number of PHYs below the drive and the rate of each, a PHY that is not OK counting as
// not attached; nothing for a drive without PHYs. Then the note of a drive of an unsupported
// logical drive.
void CShowOp::printDrivePhyLines(const DevicePtr& drive) const
{
    const DeviceList phys = findBelow(drive, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Phy::ATTR_VALUE_TYPE_PHY}});
    if (!phys.empty()) {
        std::string rates;
        for (const DevicePtr& phy : phys) {
            rates += (rates.empty() ? "" : RATE_SEPARATOR) + phyRate(phy);
        }
        m_printer.printLine(LINE_INDENT + ("PHY Count: " + std::to_string(phys.size())));
        m_printer.printLine(LINE_INDENT + ("PHY Transfer Rate: " + rates));
    }
    if (hasValue(drive, Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, Drive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE)) {
        m_printer.printLine(UNSUPPORTED_MEMBER_NOTE);
    }
}

// Only a controller that authenticates drive carriers gives them a status; a drive without a
// controller above it gets none.
void CShowOp::printDriveAuthenticationLines(const DevicePtr& drive) const
{
    const DevicePtr controller = m_facade.getController(drive);
    if (!controller || !controller->HasPrivateAttributeAndIs(Names::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT,
                                                             Names::ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE)) {
        return;
    }
    m_printer.printLine(LINE_INDENT + keyLabel(Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS) + carrierStatusText(drive));
    if (!hasValue(drive, Names::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Names::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK)) {
        return;
    }
    for (const char* version : {Names::ATTR_NAME_CARRIER_APPLICATION_VERSION, Names::ATTR_NAME_CARRIER_BOOTLOADER_VERSION}) {
        printAttributeLine(drive, version, keyLabel(version), "\n", LINE_LEVEL, 0);
    }
}
