#include "simulator/host/AdapterTree.h"

#include <algorithm>
#include <cstdio>

#include <sys/sysmacros.h>

#include "platform/kernel/ScsiAttachedControllers.h"
#include "platform/kernel/ScsiSysfs.h"
#include "simulator/devices/adapters/AdapterView.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/adapters/CsmiControlNode.h"
#include "simulator/devices/EndDeviceEmulator.h"
#include "simulator/host/PciTopology.h"

namespace Simulator {

namespace {

namespace Scsi = Kernel::Scsi;

constexpr char blockRoot[] = "/sys/block/";
constexpr char genericClass[] = "/sys/class/scsi_generic/";
constexpr char mediaDriver[] = "usb-storage";
constexpr char controllerDriver[] = "nadr";
constexpr unsigned miscMajor = 10;

// The minor numbers of the CSMI control nodes, by node number.
constexpr unsigned csmiMinors[] = {221, 220};

std::string fieldLine(const std::string& text, std::size_t width) { return padded(text, width) + "\n"; }

bool hasCsmiAdapters(const Machine& machine, unsigned node)
{
    const std::string name = CsmiControlNode::nodeName(node);
    for (const CsmiAdapterDescription& adapter : machine.csmiAdapters) {
        if (adapter.controlNode == name)
            return true;
    }
    return false;
}

class AdapterBuilder {
public:
    AdapterBuilder(FileTree& tree, const Machine& machine, const RuntimeState& runtime, const std::vector<DiskEntry>& disks)
        : tree(tree), machine(machine), disks(disks), devices(scsiDevicesOf(machine, runtime)),
          oldLayout(machine.system.release.rfind("2.", 0) == 0)
    {
    }

    void build()
    {
        hypervisorNodes();
        plainAdapters();
        scsiDevices();
        mediaHost();
        csmiNodes();
        if (!devices.empty())
            characterLines += " 21 sg\n";
        insert(Kernel::ScsiArray::PROC_DEVICES, characterLines, "\nBlock devices:");
        insert("/proc/partitions", partitionLines);
    }

private:
    FileTree& tree;
    const Machine& machine;
    const std::vector<DiskEntry>& disks;
    const std::vector<ScsiDeviceEntry> devices;
    const bool oldLayout;
    std::string characterLines;
    std::string partitionLines;

    void link(const std::string& path, const std::string& target) { tree.addLink(path, relativeLink(path, target)); }

    void hostEntries(const std::string& hostFolder, unsigned host, const std::string& driver, unsigned uniqueId)
    {
        const std::string name = "host" + std::to_string(host);
        const std::string classFolder = hostFolder + "/scsi_host/" + name;
        tree.addFile(classFolder + "/proc_name", driver + "\n");
        tree.addFile(classFolder + "/unique_id", std::to_string(uniqueId) + "\n");
        link(std::string(Scsi::HOST_CLASS) + "/" + name, classFolder);
        link(std::string(Scsi::DEVICES) + "/" + name, hostFolder);
    }

    void genericEntries(const std::string& deviceFolder, unsigned generic)
    {
        const std::string name = "sg" + std::to_string(generic);
        const dev_t number = makedev(Scsi::GENERIC_MAJOR, generic);
        tree.addDevice("/dev/" + name, false, number, 0660);
        if (oldLayout) {
            tree.addFile(genericClass + name + "/dev", numberText(number));
            link(genericClass + name + "/device", deviceFolder);
            link(deviceFolder + "/scsi_generic:" + name, genericClass + name);
        } else {
            tree.addFile(deviceFolder + "/scsi_generic/" + name + "/dev", numberText(number));
            link(genericClass + name, deviceFolder + "/scsi_generic/" + name);
        }
    }

    void diskEntries(const std::string& deviceFolder, unsigned disk, std::uint64_t blocks)
    {
        const std::string name = diskName(disk);
        const dev_t number = diskNumber(disk, 0);
        tree.addDevice("/dev/" + name, true, number, 0660);
        tree.addFile(blockRoot + name + "/dev", numberText(number));
        tree.addFile(blockRoot + name + "/size", std::to_string(blocks) + "\n");
        link(blockRoot + name + "/device", deviceFolder);
        if (oldLayout)
            link(deviceFolder + "/block:" + name, blockRoot + name);
        else
            tree.addFile(deviceFolder + "/block/" + name + "/dev", numberText(number));
        appendPartitionLine(partitionLines, number, blocks, name);
    }

    void deviceEntries(const std::string& hostFolder, const ScsiDeviceEntry& entry, const ScsiIdentity& identity)
    {
        const std::string address = entry.address();
        const std::string target = "target" + address.substr(0, address.rfind(':'));
        const std::string deviceFolder = hostFolder + "/" + target + "/" + address;
        tree.addFile(deviceFolder + "/type", std::to_string(identity.peripheralType) + "\n");
        tree.addFile(deviceFolder + "/vendor", fieldLine(identity.vendor, 8));
        tree.addFile(deviceFolder + "/model", fieldLine(identity.product, 16));
        tree.addFile(deviceFolder + "/rev", fieldLine(identity.revision, 4));
        link(std::string(Scsi::DEVICES) + "/" + target, hostFolder + "/" + target);
        link(std::string(Scsi::DEVICES) + "/" + address, deviceFolder);
        genericEntries(deviceFolder, entry.generic);
        if (entry.disk)
            diskEntries(deviceFolder, *entry.disk, identity.sectors());
    }

    void plainAdapters()
    {
        for (std::size_t a = 0; a < machine.hostAdapters.size(); ++a) {
            const HostAdapterDescription& adapter = machine.hostAdapters[a];
            const std::string pciFolder = pciDevicePath(adapter.pci);
            char identity[16];
            std::snprintf(identity, sizeof identity, "0x%04x\n", adapter.subsystemVendorId);
            tree.addFile(pciFolder + "/subsystem_vendor", identity);
            std::snprintf(identity, sizeof identity, "0x%04x\n", adapter.subsystemDeviceId);
            tree.addFile(pciFolder + "/subsystem_device", identity);
            const unsigned host = plainHostNumber(machine, static_cast<unsigned>(a));
            hostEntries(pciFolder + "/host" + std::to_string(host), host, adapter.driver, adapter.uniqueId);
        }
    }

    void scsiDevices()
    {
        for (const ScsiDeviceEntry& entry : devices) {
            if (entry.isController) {
                const ControllerDescription& controller = machine.controllers[entry.controller];
                const std::string hostFolder = pciDevicePath(controller.pci) + "/host" + std::to_string(entry.host);
                hostEntries(hostFolder, entry.host, controllerDriver, entry.host);
                ScsiIdentity identity;
                identity.peripheralType = Scsi::STORAGE_ARRAY_CONTROLLER;
                identity.vendor = Kernel::ScsiArray::MAKER_VENDOR;
                identity.product = controller.model;
                identity.revision = controller.firmware;
                deviceEntries(hostFolder, entry, identity);
                continue;
            }
            const HostAdapterDescription& adapter = machine.hostAdapters[entry.adapter];
            const std::string hostFolder = pciDevicePath(adapter.pci) + "/host" + std::to_string(entry.host);
            BlockStore none;
            deviceEntries(hostFolder, entry, EndDeviceEmulator(adapter.drives[entry.drive].device, none).identity());
        }
    }

    void mediaHost()
    {
        for (const DiskEntry& disk : disks) {
            std::string device;
            const std::string address = std::to_string(MEDIA_HOST) + ":0:" + std::to_string(disk.key.disk) + ":0";
            if (disk.key.medium && tree.find(std::string(Scsi::DEVICES) + "/" + address, true, &device) != nullptr) {
                hostEntries(FileTree::parentOf(FileTree::parentOf(device)), MEDIA_HOST, mediaDriver, 0);
                return;
            }
        }
    }

    void hypervisorNodes()
    {
        for (const HypervisorNodeEntry& node : hypervisorNodesOf(machine)) {
            const std::string name = node.driverName + std::to_string(node.number);
            char line[64];
            std::snprintf(line, sizeof line, "%3u %s\n", node.major, name.c_str());
            characterLines += line;
            const ControllerDescription& controller = machine.controllers[node.controller];
            tree.addFile("/proc/driver/" + node.driverName + "/" + name, name + ": " + controller.model + " Controller\n");
        }
    }

    void csmiNodes()
    {
        for (unsigned n = 0; n < std::size(csmiMinors); ++n) {
            if (hasCsmiAdapters(machine, n))
                tree.addDevice("/dev/" + CsmiControlNode::nodeName(n), false, makedev(miscMajor, csmiMinors[n]), 0600);
        }
    }

    // Adds lines to a generated file: before `before` when it is there, else at its end.
    void insert(const char* path, const std::string& lines, const std::string& before = "")
    {
        const TreeNode* node = tree.find(path, true);
        if (node == nullptr || lines.empty())
            return;
        std::string content = node->content;
        const std::size_t at = before.empty() ? std::string::npos : content.find(before);
        content.insert(at == std::string::npos ? content.size() : at, lines);
        tree.addFile(path, content);
    }
};

} // namespace

std::string relativeLink(const std::string& link, const std::string& target)
{
    // Both folders with a slash after each component: they share the components up to the last
    // slash of their common beginning.
    const auto folder = [](std::string path) { return path.size() == 1 ? path : path + "/"; };
    const std::string from = folder(FileTree::parentOf(link));
    const std::string to = folder(FileTree::normal(target));
    const auto differ = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
    const std::size_t common = from.rfind('/', static_cast<std::size_t>(differ.first - from.begin()) - 1) + 1;
    std::string text;
    for (std::size_t up = std::count(from.begin() + static_cast<std::ptrdiff_t>(common), from.end(), '/'); up > 0; --up)
        text += "../";
    text.append(to, common, std::string::npos);
    if (!text.empty() && text.back() == '/' && to.size() > common)
        text.pop_back();
    return text;
}

void addAdapterEntries(FileTree& tree, const Machine& machine, const RuntimeState& runtime, const std::vector<DiskEntry>& disks)
{
    AdapterBuilder builder(tree, machine, runtime, disks);
    builder.build();
}

DeviceKey adapterDeviceAt(const Machine& machine, const std::vector<ScsiDeviceEntry>& devices, bool block, dev_t number)
{
    DeviceKey key;
    const unsigned high = major(number);
    const unsigned low = minor(number);
    for (const ScsiDeviceEntry& entry : devices) {
        const bool disk = block && entry.disk && diskNumber(*entry.disk, 0) == number;
        const bool generic = !block && high == Scsi::GENERIC_MAJOR && low == entry.generic;
        if (!disk && !generic)
            continue;
        key.kind = entry.isController ? DeviceKey::Kind::controllerNode : DeviceKey::Kind::plainDrive;
        key.controller = entry.controller;
        key.adapter = entry.adapter;
        key.drive = entry.drive;
        key.generic = generic;
        return key;
    }
    if (block)
        return key;
    for (unsigned n = 0; n < std::size(csmiMinors); ++n) {
        if (high == miscMajor && low == csmiMinors[n] && hasCsmiAdapters(machine, n)) {
            key.kind = DeviceKey::Kind::csmiNode;
            key.adapter = n;
            return key;
        }
    }
    for (const HypervisorNodeEntry& node : hypervisorNodesOf(machine)) {
        if (high == node.major && low == 0) {
            key.kind = DeviceKey::Kind::controller;
            key.controller = node.controller;
        }
    }
    return key;
}

} // namespace Simulator
