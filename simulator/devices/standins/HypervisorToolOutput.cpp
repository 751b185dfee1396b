#include "simulator/devices/standins/HypervisorToolOutput.h"

#include <algorithm>
#include <cctype>

#include "platform/kernel/HypervisorTools.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

namespace Hypervisor = Kernel::Hypervisor;

constexpr int usageStatus = 1;
constexpr char displayName[] = "TARSEL Serial Attached SCSI Disk";
constexpr char devicesHeading[] = "Device UID                            Device Type      Console Device            Size"
                                  "      Multipath PluginDisplay Name\n";

struct ToolDevice {
    std::string uid;         // "naa.600508b1..."
    std::string runtimeName; // "vmhba1:C0:T0:L2"
    std::string adapter;     // "vmhba1"
    std::string adapterId;
    std::string console;     // "/dev/sdb"
    std::uint64_t megabytes = 0;
};

std::vector<ToolDevice> toolDevicesOf(const Machine& machine)
{
    std::vector<ToolDevice> devices;
    for (const DiskEntry& disk : disksOf(machine)) {
        if (disk.key.kind != DeviceKey::Kind::logicalDrive)
            continue;
        const ControllerDescription& controller = machine.controllers[disk.key.controller];
        const ControllerDescription& holder = *volumeHolder(machine, disk.key);
        const LogicalDriveDescription& drive = *logicalDriveNumbered(holder, disk.key.logicalDrive)->drive;
        std::string identifier = toHex(logicalDriveIdentifier(holder, drive));
        std::transform(identifier.begin(), identifier.end(), identifier.begin(), [](unsigned char c) { return std::tolower(c); });
        ToolDevice device;
        device.uid = "naa." + identifier;
        device.adapter = "vmhba" + std::to_string(disk.key.controller + 1);
        device.runtimeName = device.adapter + ":C0:T" + std::to_string(disk.key.remote) + ":L" + std::to_string(drive.number);
        device.adapterId = "sas." + controller.serialNumber;
        device.console = "/dev/" + disk.name;
        device.megabytes = drive.sizeBytes / (1024 * 1024);
        devices.push_back(device);
    }
    return devices;
}

std::string briefLine(const ToolDevice& device)
{
    return device.uid + " " + device.runtimeName + " " + device.console + " " + displayName + "\n";
}

std::string mapLine(const ToolDevice& device)
{
    return device.runtimeName + " " + device.adapter + " " + device.adapterId + " sas.target0 " + device.uid + "\n";
}

std::string compactLine(const ToolDevice& device)
{
    return device.uid + "  Direct-Access    " + device.console + "  " + std::to_string(device.megabytes) + "MB  NMP     " +
           displayName + " (" + device.uid + ")\n";
}

ToolRun listing(const Machine& machine, std::string (*line)(const ToolDevice&), const std::string& heading = "")
{
    ToolRun run{0, heading};
    for (const ToolDevice& device : toolDevicesOf(machine))
        run.output += line(device);
    return run;
}

} // namespace

std::optional<ToolRun> hypervisorToolRun(const Machine& machine, const std::vector<std::string>& arguments)
{
    if (machine.system.systemName != Hypervisor::SYSTEM_NAME || arguments.empty())
        return std::nullopt;
    const std::string& program = arguments[0];
    if (program != Hypervisor::PATHS_PROGRAM && program != Hypervisor::DEVICES_PROGRAM)
        return std::nullopt;
    const std::string argument = arguments.size() == 2 ? arguments[1] : std::string();
    if (program == Hypervisor::PATHS_PROGRAM && argument == Hypervisor::PATHS_BRIEF)
        return listing(machine, briefLine);
    if (program == Hypervisor::PATHS_PROGRAM && argument == Hypervisor::PATHS_MAP)
        return listing(machine, mapLine);
    if (program == Hypervisor::DEVICES_PROGRAM && argument == Hypervisor::DEVICES_COMPACT)
        return listing(machine, compactLine, devicesHeading);
    return ToolRun{usageStatus, ""};
}

} // namespace Simulator
