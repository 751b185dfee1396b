/*
 * Shows a volume that lies on remote storage, under the heading of the device it belongs to. In
 * detail mode its fields go on separate lines; otherwise the number, enclosure product and unique
 * identifier share one line and the bus address follows. The enclosure WWID appears in detail mode
 * only.
 */
#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/output/CLIStringMapper.h"
#include "interface/StorageModNames.h"

namespace {

namespace Volume = Interface::StorageMod::RemoteVolume;

// "Remote - ": where the volume lies, before the product of its enclosure.
std::string locationLabel()
{
    return Facade::DeviceQueries::toStd(getMappedString(Interface::StorageMod::ArrayController::ATTR_VALUE_LOCATION_REMOTE,
                                                Common::string())) +
           " - ";
}

} // namespace

void CShowOp::showRemoteVolume(DevicePtr volume)
{
    printHeadingIfChanged(volume);
    // The pieces take a plain character pointer, so the label is kept in a local that outlives
    // both of the calls that use it.
    const std::string location = locationLabel();
    if (m_bDetail) {
        printAttributePieces(volume, {{Volume::ATTR_NAME_VOLUME_NUMBER, "Logical Drive: ", "\n", 2, 0},
                                      {Volume::ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID, location.c_str(), "\n", 3, 0},
                                      {Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "Unique Identifier: ", "\n", 3, 0},
                                      {Volume::ATTR_NAME_VOLUME_ENCLOSURE_WWID, "Enclosure WWID: ", "\n", 3, 0},
                                      {Volume::ATTR_NAME_VOLUME_BUS_ID, "Bus: ", "\n", 3, 0},
                                      {Volume::ATTR_NAME_VOLUME_TARGET_ID, "Target: ", "\n", 3, 0},
                                      {Volume::ATTR_NAME_VOLUME_LUN_ID, "Lun: ", "\n", 3, 0}});
        return;
    }
    // The first two pieces end without a line break and the third supplies it. The bus, target and
    // lun pieces then start again at level 2, level with the logical drive number.
    printAttributePieces(volume, {{Volume::ATTR_NAME_VOLUME_NUMBER, "Logical Drive: ", " ", 2, 0},
                                  {Volume::ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID, location.c_str(), "", 0, 0},
                                  {Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "Unique Identifier: ", "\n", 0, 0},
                                  {Volume::ATTR_NAME_VOLUME_BUS_ID, "Bus: ", "\n", 2, 0},
                                  {Volume::ATTR_NAME_VOLUME_TARGET_ID, "Target: ", "\n", 2, 0},
                                  {Volume::ATTR_NAME_VOLUME_LUN_ID, "Lun: ", "\n", 2, 0}});
}
