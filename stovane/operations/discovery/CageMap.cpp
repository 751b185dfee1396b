#include "operations/discovery/CageMap.h"

#include "interface/StorageModNames.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/DevicePublishing.h"
#include "schema/DriveCage.h"

namespace Operations {

namespace {

constexpr std::size_t PROTOCOL_CHIP_COUNT_OFFSET = 44;
constexpr std::size_t DRIVES_PER_BUS_OFFSET = 53;
constexpr std::size_t MORE_FLAGS_OFFSET = 145;
constexpr unsigned SAS_FEATURES_BIT = 5;
constexpr std::size_t ENCLOSURE_COUNT_OFFSET = 160;
constexpr unsigned MAX_ENCLOSURE_INDEX = 254;
constexpr unsigned BOXES_PER_BUS = 2;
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

void addParallelCages(DriveMap& map, TOLKDevice& controller, const ReplyView& identify)
{
    const std::uint8_t chips = identify.byte(PROTOCOL_CHIP_COUNT_OFFSET);
    for (unsigned box = 0; box < BOXES_PER_BUS; ++box) {
        for (unsigned bus = 0; bus < chips; ++bus) {
            BusParameters parameters(static_cast<std::uint8_t>(bus), static_cast<std::uint8_t>(box));
            if (parameters.send(controller) && parameters.isServerCage()) {
                setBoxDrives(map, identify.byte(DRIVES_PER_BUS_OFFSET), static_cast<std::uint8_t>(bus),
                             static_cast<std::uint8_t>(box));
            }
        }
    }
}

void addSasCages(DriveMap& map, TOLKDevice& controller, const ReplyView& identify)
{
    const std::uint8_t wanted = identify.byte(ENCLOSURE_COUNT_OFFSET);
    unsigned found = 0;
    for (unsigned index = 0; wanted != 0 && index <= MAX_ENCLOSURE_INDEX && found < wanted; ++index) {
        BusParameters parameters(static_cast<std::uint8_t>(index), 0);
        if (!parameters.send(controller) || !(parameters.isServerCage() || parameters.bayCount() != 0)) {
            continue;
        }
        DriveMaps::orInto(map, parameters.busMap(controller));
        ++found;
    }
}

}  // namespace

bool isSASIdentify(const ReplyView& identify)
{
    return identify.bit(MORE_FLAGS_OFFSET, SAS_FEATURES_BIT);
}

PhysicalDriveMap buildCageMap(Core::Device& parent, TOLKDevice& controller, const ReplyView& identify)
{
    PhysicalDriveMap map = DriveMaps::emptyPhysicalMap(controller);
    if (const auto* cage = dynamic_cast<const Schema::DriveCage*>(&parent)) {
        const std::uint8_t drivesPerBus = identify.byte(DRIVES_PER_BUS_OFFSET);
        if (drivesPerBus == 0) {
            return cage->getDriveMap();
        }
        setBoxDrives(map, drivesPerBus, cage->getBusNumber(), cage->getBoxNumber());
        return map;
    }
    if (isSASIdentify(identify)) {
        addSasCages(map, controller, identify);
    } else {
        addParallelCages(map, controller, identify);
    }
    return map;
}

}  // namespace Operations
