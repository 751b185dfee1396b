#include "operations/discovery/CageMap.h"

#include "interface/StorageModNames.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/BusParameters.h"
#include "schema/DriveCage.h"

namespace Operations {

namespace {

constexpr unsigned DRIVES_PER_BOX = 16;

// The sixteen drive numbers of one box: boxes per bus is the upper nibble of the drives per
// bus. The numbers are 16-bit, so boxes beyond the sixteenth keep their own numbers.
void setBoxDrives(DriveMap& map, std::uint8_t drivesPerBus, std::uint8_t bus, std::uint8_t box)
{
    const unsigned first = (bus * (drivesPerBus >> 4U) + box) * DRIVES_PER_BOX;
    for (unsigned drive = first; drive < first + DRIVES_PER_BOX; ++drive) {
        map.setDrive(static_cast<std::uint16_t>(drive));
    }
}

// The drives of every storage box the controller reports: the server's cages, and on a SAS
// controller every enclosure that answers with bays. A box whose reply is not whole counts as
// none, as a refused address does: its drives stay with the controller.
void addEnclosureDrives(DriveMap& map, TOLKDevice& controller, const ReplyView& identify)
{
    const bool sas = isSASIdentify(identify);
    const std::uint8_t drivesPerBus = identify.byte(IdentifyControllerFields::DRIVES_PER_BUS);
    forEachEnclosureAddress(identify, [&](std::uint8_t bus, std::uint8_t box) {
        BusParameters parameters(bus, box);
        if (parameters.read(controller).has_value() || !(parameters.isServerCage() || (sas && parameters.bayCount() != 0))) {
            return false;
        }
        if (sas) {
            DriveMaps::orInto(map, parameters.busMap(controller));
        } else {
            setBoxDrives(map, drivesPerBus, bus, box);
        }
        return true;
    });
}

}  // namespace

PhysicalDriveMap buildCageMap(Core::Device& parent, TOLKDevice& controller, const ReplyView& identify)
{
    PhysicalDriveMap map = DriveMaps::emptyPhysicalMap(controller);
    if (const auto* cage = dynamic_cast<const Schema::DriveCage*>(&parent)) {
        const std::uint8_t drivesPerBus = identify.byte(IdentifyControllerFields::DRIVES_PER_BUS);
        if (drivesPerBus == 0) {
            return cage->getDriveMap();
        }
        setBoxDrives(map, drivesPerBus, cage->getBusNumber(), cage->getBoxNumber());
        return map;
    }
    addEnclosureDrives(map, controller, identify);
    return map;
}

}  // namespace Operations
