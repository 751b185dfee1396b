#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/HealthVocabulary.h"

// How a physical drive's condition shows in its identify reply, and the counters of its
// monitoring statistics.
namespace Simulator {

namespace {

constexpr std::uint8_t PARALLEL_OR_UNKNOWN = 0;
constexpr std::uint8_t SATA_DEVICE = 1;
constexpr std::uint8_t SAS_DEVICE = 2;
constexpr std::uint8_t USABLE = 0x01;
// Predictive failure: bits 0 and 2, with bit 1.
constexpr std::uint8_t PREDICTIVE_FAILURE = 0x07;
constexpr std::uint16_t ERASE_PENDING = 0x0010;
constexpr std::uint16_t SOLID_STATE = 0x0020;
constexpr std::uint16_t WEAR_OUT_TRIP = 0x0200;
constexpr std::uint16_t WEAR_DATA_PRESENT = 0x0400;
constexpr std::uint16_t WEAR_LOG_FULL = 0x8000;
constexpr std::uint16_t PERCENT_USED_BITS = 0x7FFF;
constexpr unsigned LEGACY_NUMBER_BITS = 0x7F;

} // namespace

// A storage system is reached with an address byte, for which the host byte-reverses the
// address word: the drive number's low byte then comes in the word's least significant byte.
unsigned addressedDrive(const ControllerDescription& controller, const LegacyCommand& command)
{
    const unsigned addressed = controller.onHostBus() ? command.address >> 24 : command.address & 0xFF;
    const unsigned low = addressed != 0 ? addressed : (command.unit & 0xFF);
    const unsigned number = low | (command.unit & 0xFF00);
    return controller.isSas() ? number : (number & LEGACY_NUMBER_BITS);
}

std::string driveBus(const PhysicalDriveDescription& drive)
{
    if (!drive.interface.empty())
        return drive.interface;
    return drive.type == "sata" ? "sata" : "sas";
}

std::string driveFirmware(const PhysicalDriveDescription& drive)
{
    return drive.health.firmware.empty() ? std::string(DEFAULT_DRIVE_FIRMWARE_REVISION) : drive.health.firmware;
}

void describeDriveHealth(PHYSICAL_DRIVE_STATUS& reply, const PhysicalDriveDescription& drive)
{
    const DriveHealth& health = drive.health;
    const std::string bus = driveBus(drive);
    reply.bDeviceType = bus == "sata" ? SATA_DEVICE : (bus == "sas" ? SAS_DEVICE : PARALLEL_OR_UNKNOWN);
    Bytes::putText(reply.sDriveFirmwareRevision, driveFirmware(drive));
    if (drive.status != "failed")
        reply.bDeviceFlags |= USABLE;
    if (drive.status == "predictive failure")
        reply.bMoreDeviceFlags |= PREDICTIVE_FAILURE;
    std::uint16_t extra = reply.wExtraDeviceFlags;
    if (drive.type == "ssd")
        extra |= SOLID_STATE;
    if (health.erase.present())
        extra |= ERASE_PENDING;
    if (health.wear.present) {
        extra |= WEAR_DATA_PRESENT;
        if (health.wear.tripped)
            extra |= WEAR_OUT_TRIP;
        reply.wPowerOnHours = static_cast<std::uint16_t>(health.wear.powerOnHours);
        reply.wPercentEnduranceUsed =
            static_cast<std::uint16_t>((health.wear.usedHundredths & PERCENT_USED_BITS) | (health.wear.logFull ? WEAR_LOG_FULL : 0));
    }
    reply.wExtraDeviceFlags = extra;
    reply.bCurrentTemperature = static_cast<std::uint8_t>(health.temperature.current);
    reply.bTemperatureThreshold = static_cast<std::uint8_t>(health.temperature.threshold);
    reply.bMaximumTemperature = static_cast<std::uint8_t>(health.temperature.maximum);
}

} // namespace Simulator
