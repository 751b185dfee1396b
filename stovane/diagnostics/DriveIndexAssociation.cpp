#include "diagnostics/DriveIndexAssociation.h"

#include "common/NumberParsing.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/ControllerReadNames.h"
#include "schema/OwningController.h"

namespace Diagnostics {

namespace {

constexpr std::uint32_t DRIVES_PER_INDEX_GROUP = 7;

} // namespace

std::uint16_t driveIndexToDeviceNumber(const std::uint16_t& index, Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    if (!owner) {
        return index;
    }
    const Common::shared_ptr<Core::Device> controller = Schema::findArrayController(owner);
    const char* const drivesPerPortName = Interface::StorageMod::ArrayController::ATTR_NAME_DRIVES_PER_PORT;
    if (!controller || !controller->HasAttribute(drivesPerPortName)) {
        return index;
    }
    const std::uint32_t drivesPerPort = Common::toNumber<std::uint16_t>(controller->GetValueFor(drivesPerPortName));
    const std::uint32_t group = index / DRIVES_PER_INDEX_GROUP;
    const std::uint32_t position = index % DRIVES_PER_INDEX_GROUP;
    return static_cast<std::uint16_t>(group * drivesPerPort + position);
}

AttributeMap makePhysicalDriveAssociationFromDriveIndex(const std::uint16_t& index,
                                                        Common::shared_ptr<Core::Device> device)
{
    return makePhysicalDriveAssociation(driveIndexToDeviceNumber(index, device));
}

} // namespace Diagnostics
