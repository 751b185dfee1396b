#include <cstddef>
#include <cstring>

#include "commands/ControllerCommand.h"
#include "commands/MaintenanceFlags.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "interface/DeviceBlinkNames.h"
#include "interface/MAVEModNames.h"
#include "operations/config_maintenance/WriteDeviceBlink.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Blink = Interface::ConfigMod::ArrayController;
namespace Status = Interface::MAVEMod::OperationReturn;

// A controller without the SAS features keeps drive n's flags in entry n + 128, the number by
// which its other commands know the drive.
constexpr std::uint32_t LEGACY_ENTRY_BASE = 128;
// The duration word counts tenths of a second, plus one; 1 alone stops.
constexpr std::uint32_t TENTHS_PER_SECOND = 10;
constexpr std::uint32_t STOP_DURATION = 1;

void putDword(std::vector<std::uint8_t>& payload, std::size_t offset, std::uint32_t value)
{
    std::memcpy(payload.data() + offset, &value, sizeof value);
}

// What the blink does to the flags of one controller.
struct BlinkChange {
    bool sas;
    bool merge;
    std::uint32_t duration;

    std::uint32_t entryOf(std::uint32_t drive) const { return sas ? drive : drive + LEGACY_ENTRY_BASE; }
    bool stops() const { return merge && duration == STOP_DURATION; }
};

void changeFlags(MaintenanceFlags& flags, const BlinkChange& change, const PhysicalDriveMap& selection)
{
    if (!change.merge)
        flags.clearAll();
    if (change.stops() && !change.sas) {
        for (std::uint32_t entry = 0; entry < LEGACY_ENTRY_BASE; ++entry)
            flags.setFlags(entry, 0);
    }
    for (std::uint32_t drive = 0; drive < selection.getMaxDrives(); ++drive) {
        const std::uint32_t entry = change.entryOf(drive);
        if (!selection.isDriveSet(drive) || entry >= flags.getMaxDrives())
            continue;
        const std::uint8_t old = flags.flagsOf(entry);
        flags.setFlags(entry, change.stops() ? static_cast<std::uint8_t>(old & ~MaintenanceFlags::BLINK)
                                             : static_cast<std::uint8_t>(old | MaintenanceFlags::BLINK));
    }
}

} // namespace

Core::OperationReturn applyDriveBlink(const Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& owner,
                                      TOLKDevice& channel, const PhysicalDriveMap& selection)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (selection.count() == 0)
        return result;
    FilterSASControllerFeatures sasFeatures;
    BlinkChange change;
    change.sas = sasFeatures.Apply(owner).m_available;
    change.duration = Common::toNumber<unsigned int>(operation.GetArgumentValueFor(Blink::ATTR_NAME_BLINK_INTERVAL)) *
                          TENTHS_PER_SECOND +
                      STOP_DURATION;
    change.merge = operation.HasArgumentAndIs(Blink::ATTR_NAME_CONCATENATE, Blink::ATTR_VALUE_CONCATENATE_TRUE);

    SenseControllerCommand<SenseMaintenanceTrait> sense;
    sense.setNoCacheStore(true);
    sense.setBypassCacheLookup(true);
    if (!executeCommand(sense, channel, result))
        return result;
    std::vector<std::uint8_t> payload = sense.buffer();
    std::optional<MaintenanceFlags> flags = MaintenanceFlags::read(payload, channel.getMaxPhysicalDrives(), !change.sas);
    if (!flags)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    if (!change.stops()) {
        putDword(payload, offsetof(MAINTENANCE_OPERATION, dwDuration), change.duration);
        putDword(payload, offsetof(MAINTENANCE_OPERATION, dwElapsed), 0);
    }
    changeFlags(*flags, change, selection);
    flags->writeBack(payload);

    SetControllerCommand<SetMaintenanceTrait> set(static_cast<std::uint32_t>(payload.size()));
    set.buffer() = payload;
    set.setBypassCacheLookup(true);
    executeCommand(set, channel, result);
    return result;
}

} // namespace Operations
