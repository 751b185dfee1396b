#include "simulator/machine/AdapterFileWriter.h"

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/SizeText.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

std::string revisionText(const unsigned (&revision)[4])
{
    return std::to_string(revision[0]) + "." + std::to_string(revision[1]) + "." + std::to_string(revision[2]) + "." +
           std::to_string(revision[3]);
}

// The fields of an end device beside its name.
void writeEndDevice(JsonTextWriter& out, const EndDeviceDescription& device)
{
    out.member("kind", device.kind);
    out.member("protocol", device.protocol);
    if (device.sizeBytes != 0)
        out.member("size", formatSize(device.sizeBytes));
    out.member("vendor", device.vendor);
    out.member("model", device.model);
    out.member("revision", device.revision);
    out.member("serialNumber", device.serialNumber);
    out.member("sasAddress", wideHexText(device.sasAddress));
    if (device.bays != 0)
        out.member("bays", device.bays);
    if (device.solidState)
        out.member("solidState", true);
}

void writeHostAdapter(JsonTextWriter& out, const HostAdapterDescription& adapter)
{
    out.openObject();
    out.member("name", adapter.name);
    out.member("driver", adapter.driver);
    out.member("uniqueId", adapter.uniqueId);
    writePci(out, adapter.pci);
    out.member("subsystemVendorId", hexText(adapter.subsystemVendorId, 4));
    out.member("subsystemDeviceId", hexText(adapter.subsystemDeviceId, 4));
    out.openList("drives");
    for (const PlainDriveDescription& drive : adapter.drives) {
        out.openObject();
        out.member("channel", drive.channel);
        out.member("target", drive.target);
        out.member("lun", drive.lun);
        out.member("name", drive.device.name);
        writeEndDevice(out, drive.device);
        out.closeObject();
    }
    out.closeList();
    out.closeObject();
}

std::string endpointText(const CsmiAdapterDescription& adapter, const SasEndpoint& end)
{
    switch (end.kind) {
    case SasEndpoint::Kind::adapter:
        return "adapter:" + std::to_string(end.phy);
    case SasEndpoint::Kind::expander:
        return adapter.expanders[end.index].name + ":" + std::to_string(end.phy);
    default:
        return adapter.devices[end.index].name;
    }
}

void writeCsmiAdapter(JsonTextWriter& out, const CsmiAdapterDescription& adapter)
{
    out.openObject();
    out.member("name", adapter.name);
    out.member("controlNode", adapter.controlNode);
    out.member("controllerNumber", adapter.controllerNumber);
    out.member("serialNumber", adapter.serialNumber);
    out.member("firmware", revisionText(adapter.firmware));
    out.member("bios", revisionText(adapter.bios));
    out.member("slot", adapter.slot);
    writePci(out, adapter.pci);
    out.member("boardId", hexText(adapter.boardId, 8));
    out.member("controllerClass", adapter.controllerClass);
    out.member("flags", adapter.flags);
    out.member("status", adapter.status);
    if (adapter.configurationReturnCode != 0)
        out.member("configurationReturnCode", adapter.configurationReturnCode);
    out.member("sasAddress", wideHexText(adapter.sasAddress));
    out.member("phys", adapter.phys);
    if (!adapter.expanders.empty()) {
        out.openList("expanders");
        for (const ExpanderDescription& expander : adapter.expanders) {
            out.openObject();
            out.member("name", expander.name);
            out.member("kind", expander.kind);
            out.member("sasAddress", wideHexText(expander.sasAddress));
            out.member("phys", expander.phys);
            out.closeObject();
        }
        out.closeList();
    }
    if (!adapter.devices.empty()) {
        out.openList("devices");
        for (const EndDeviceDescription& device : adapter.devices) {
            out.openObject();
            out.member("name", device.name);
            writeEndDevice(out, device);
            out.closeObject();
        }
        out.closeList();
    }
    if (!adapter.links.empty()) {
        out.openList("links");
        for (const SasLinkDescription& link : adapter.links) {
            out.openObject();
            out.member("from", endpointText(adapter, link.from));
            out.member("to", endpointText(adapter, link.to));
            if (link.virtualPhy)
                out.member("virtual", true);
            out.closeObject();
        }
        out.closeList();
    }
    out.closeObject();
}

void writeRemotePort(JsonTextWriter& out, const RemotePortDescription& remote)
{
    out.openObject();
    out.member("name", remote.name);
    out.member("nodeWwn", wideHexText(remote.nodeWwn));
    out.member("portWwn", wideHexText(remote.portWwn));
    out.member("fcId", hexText(remote.fcId, 6));
    out.member("state", remote.state);
    if (remote.controller)
        out.member("controller", *remote.controller);
    if (remote.device) {
        out.openObject("device");
        writeEndDevice(out, *remote.device);
        out.closeObject();
    }
    out.closeObject();
}

void writeFibreAdapter(JsonTextWriter& out, const FibreAdapterDescription& adapter)
{
    out.openObject();
    out.member("name", adapter.name);
    out.member("model", adapter.model);
    out.member("manufacturer", adapter.manufacturer);
    out.member("serialNumber", adapter.serialNumber);
    out.member("modelDescription", adapter.modelDescription);
    out.member("hardwareVersion", adapter.hardwareVersion);
    out.member("driverVersion", adapter.driverVersion);
    out.member("optionRomVersion", adapter.optionRomVersion);
    out.member("firmwareVersion", adapter.firmwareVersion);
    out.member("driverName", adapter.driverName);
    out.member("nodeWwn", wideHexText(adapter.nodeWwn));
    writePci(out, adapter.pci);
    out.member("subsystemVendorId", hexText(adapter.subsystemVendorId, 4));
    out.member("subsystemDeviceId", hexText(adapter.subsystemDeviceId, 4));
    if (adapter.slot)
        out.member("slot", *adapter.slot);
    out.openList("ports");
    for (const FibrePortDescription& port : adapter.ports) {
        out.openObject();
        out.member("portWwn", wideHexText(port.portWwn));
        out.member("nodeWwn", wideHexText(port.nodeWwn));
        out.member("fcId", hexText(port.fcId, 6));
        out.member("state", port.state);
        if (!port.remotePorts.empty()) {
            out.openList("remotePorts");
            for (const RemotePortDescription& remote : port.remotePorts)
                writeRemotePort(out, remote);
            out.closeList();
        }
        out.closeObject();
    }
    out.closeList();
    out.closeObject();
}

void writeFibreLibrary(JsonTextWriter& out, const FibreLibraryDescription& library)
{
    out.openObject();
    out.member("library", library.library);
    out.member("loadStatus", library.loadStatus);
    if (!library.missingEntries.empty())
        out.member("missingEntries", library.missingEntries);
    if (!library.adapters.empty()) {
        out.openList("adapters");
        for (const FibreAdapterDescription& adapter : library.adapters)
            writeFibreAdapter(out, adapter);
        out.closeList();
    }
    out.closeObject();
}

} // namespace

void writeAdapters(JsonTextWriter& out, const Machine& machine)
{
    if (!machine.hostAdapters.empty()) {
        out.openList("hostAdapters");
        for (const HostAdapterDescription& adapter : machine.hostAdapters)
            writeHostAdapter(out, adapter);
        out.closeList();
    }
    if (!machine.csmiAdapters.empty()) {
        out.openList("csmiAdapters");
        for (const CsmiAdapterDescription& adapter : machine.csmiAdapters)
            writeCsmiAdapter(out, adapter);
        out.closeList();
    }
    if (!machine.fibreLibraries.empty()) {
        out.openList("fibreLibraries");
        for (const FibreLibraryDescription& library : machine.fibreLibraries)
            writeFibreLibrary(out, library);
        out.closeList();
    }
}

} // namespace Simulator
