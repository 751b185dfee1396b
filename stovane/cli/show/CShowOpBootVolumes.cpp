#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Names = DriveViewNames;

constexpr const char INDENT[] = "   ";
constexpr const char PRIMARY_LABEL[] = "Primary Boot Volume: ";
constexpr const char SECONDARY_LABEL[] = "Secondary Boot Volume: ";
constexpr const char NO_VOLUME[] = "00000000000000000000000000000000";
constexpr const char NONE[] = "None";

} // namespace

// The volume is the first logical drive below the controller with the recorded identifier,
// failing that the first such remote volume; nothing is printed when neither exists.
void CShowOp::showBootVolumes(DevicePtr controller, const Common::string& attributeName)
{
    const char* label = attributeName == Names::ATTR_NAME_BOOT_VOLUME_PRIMARY     ? PRIMARY_LABEL
                        : attributeName == Names::ATTR_NAME_BOOT_VOLUME_SECONDARY ? SECONDARY_LABEL
                                                                                  : nullptr;
    if (label == nullptr || !controller->HasAttribute(attributeName)) {
        return;
    }
    const Common::string identifier = controller->GetValueFor(attributeName);
    if (identifier == NO_VOLUME) {
        m_printer.printLine(INDENT + (label + std::string(NONE)));
        return;
    }
    const char* identifierName = StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER;
    for (const char* type : {StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                             StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME}) {
        const DevicePtr volume =
            findFirstBelow(controller, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, type}, {identifierName, identifier}});
        if (volume) {
            m_printer.printLine(INDENT + (label + m_facade.getLogicalDriveName(volume, 0)));
            return;
        }
    }
}
