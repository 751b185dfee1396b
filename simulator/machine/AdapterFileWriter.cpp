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
    if (device.blockLength != BLOCK_BYTES)
        out.member("blockLength", device.blockLength);
    if (!device.integrityWord)
        out.member("integrityWord", false);
}

void writePlainDrive(JsonTextWriter& out, const PlainDriveDescription& drive)
{
    out.openObject();
    out.member("channel", drive.channel);
    out.member("target", drive.target);
    out.member("lun", drive.lun);
    out.member("name", drive.device.name);
    writeEndDevice(out, drive.device);
    out.closeObject();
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
    out.list("drives", adapter.drives, writePlainDrive);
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
    out.listIfAny("expanders", adapter.expanders, [](JsonTextWriter& list, const ExpanderDescription& expander) {
        list.openObject();
        list.member("name", expander.name);
        list.member("kind", expander.kind);
        list.member("sasAddress", wideHexText(expander.sasAddress));
        list.member("phys", expander.phys);
        list.closeObject();
    });
    out.listIfAny("devices", adapter.devices, [](JsonTextWriter& list, const EndDeviceDescription& device) {
        list.openObject();
        list.member("name", device.name);
        writeEndDevice(list, device);
        list.closeObject();
    });
    out.listIfAny("links", adapter.links, [&](JsonTextWriter& list, const SasLinkDescription& link) {
        list.openObject();
        list.member("from", endpointText(adapter, link.from));
        list.member("to", endpointText(adapter, link.to));
        if (link.virtualPhy)
            list.member("virtual", true);
        list.closeObject();
    });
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
        out.listIfAny("remotePorts", port.remotePorts, writeRemotePort);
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
    out.memberIfAny("missingEntries", library.missingEntries);
    out.listIfAny("adapters", library.adapters, writeFibreAdapter);
    out.closeObject();
}

} // namespace

void writeAdapters(JsonTextWriter& out, const Machine& machine)
{
    out.listIfAny("hostAdapters", machine.hostAdapters, writeHostAdapter);
    out.listIfAny("csmiAdapters", machine.csmiAdapters, writeCsmiAdapter);
    out.listIfAny("fibreLibraries", machine.fibreLibraries, writeFibreLibrary);
}

} // namespace Simulator
