#include "simulator/devices/adapters/AdapterView.h"

#include <algorithm>

#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

namespace {

constexpr unsigned firstDynamicMajor = 254;
constexpr unsigned healthMajor = 240;

} // namespace

std::string padded(const std::string& text, std::size_t width)
{
    std::string field(width, ' ');
    field.replace(0, std::min(width, text.size()), text.substr(0, width));
    return field;
}

std::string ScsiDeviceEntry::address() const
{
    return std::to_string(host) + ":" + std::to_string(channel) + ":" + std::to_string(target) + ":" + std::to_string(lun);
}

std::vector<HypervisorNodeEntry> hypervisorNodesOf(const Machine& machine)
{
    std::vector<HypervisorNodeEntry> nodes;
    unsigned major = firstDynamicMajor;
    std::map<std::string, unsigned> numbers;
    for (std::size_t c = 0; c < machine.controllers.size(); ++c) {
        const std::string& driver = machine.controllers[c].driver;
        if (driver != "nadr" && driver != "ormel")
            continue;
        if (major == healthMajor)
            --major;
        nodes.push_back({static_cast<unsigned>(c), driver, numbers[driver]++, major--});
    }
    return nodes;
}

unsigned plainHostNumber(const Machine& machine, unsigned adapter)
{
    const auto host = static_cast<unsigned>(machine.controllers.size()) + adapter;
    return host >= MEDIA_HOST ? host + 1 : host;
}

std::vector<ScsiDeviceEntry> scsiDevicesOf(const Machine& machine, const RuntimeState& runtime)
{
    std::vector<ScsiDeviceEntry> devices;
    unsigned generic = 0;
    for (std::size_t c = 0; c < machine.controllers.size(); ++c) {
        if (machine.controllers[c].driver != "sg")
            continue;
        ScsiDeviceEntry entry;
        entry.isController = true;
        entry.controller = entry.host = static_cast<unsigned>(c);
        entry.channel = CONTROLLER_CHANNEL;
        entry.generic = generic++;
        devices.push_back(entry);
    }
    auto disk = static_cast<unsigned>(disksOf(machine).size());
    for (std::size_t a = 0; a < machine.hostAdapters.size(); ++a) {
        const auto& drives = machine.hostAdapters[a].drives;
        for (std::size_t d = 0; d < drives.size(); ++d) {
            ScsiDeviceEntry entry;
            entry.adapter = static_cast<unsigned>(a);
            entry.drive = static_cast<unsigned>(d);
            entry.host = plainHostNumber(machine, entry.adapter);
            entry.channel = drives[d].channel;
            entry.target = drives[d].target;
            entry.lun = drives[d].lun;
            entry.generic = generic++;
            if (drives[d].device.isDisk())
                entry.disk = disk++;
            if (runtime.vanishedDevices.count(drives[d].device.name) == 0)
                devices.push_back(entry);
        }
    }
    return devices;
}

} // namespace Simulator
