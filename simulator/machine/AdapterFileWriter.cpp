#include "simulator/machine/AdapterFileWriter.h"

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/SizeText.h"

namespace Simulator {

namespace {

using nlohmann::ordered_json;

std::string revisionText(const unsigned (&revision)[4])
{
    return std::to_string(revision[0]) + "." + std::to_string(revision[1]) + "." + std::to_string(revision[2]) + "." +
           std::to_string(revision[3]);
}

// The fields of an end device beside its name.
void endDeviceJson(const EndDeviceDescription& device, ordered_json& value)
{
    value["kind"] = device.kind;
    value["protocol"] = device.protocol;
    if (device.sizeBytes != 0)
        value["size"] = formatSize(device.sizeBytes);
    value["vendor"] = device.vendor;
    value["model"] = device.model;
    value["revision"] = device.revision;
    value["serialNumber"] = device.serialNumber;
    value["sasAddress"] = wideHexText(device.sasAddress);
    if (device.bays != 0)
        value["bays"] = device.bays;
    if (device.solidState)
        value["solidState"] = true;
}

ordered_json hostAdapterJson(const HostAdapterDescription& adapter)
{
    ordered_json value;
    value["name"] = adapter.name;
    value["driver"] = adapter.driver;
    value["uniqueId"] = adapter.uniqueId;
    value["pci"] = pciJson(adapter.pci);
    value["subsystemVendorId"] = hexText(adapter.subsystemVendorId, 4);
    value["subsystemDeviceId"] = hexText(adapter.subsystemDeviceId, 4);
    value["drives"] = ordered_json::array();
    for (const PlainDriveDescription& drive : adapter.drives) {
        ordered_json entry = {{"channel", drive.channel}, {"target", drive.target}, {"lun", drive.lun}, {"name", drive.device.name}};
        endDeviceJson(drive.device, entry);
        value["drives"].push_back(std::move(entry));
    }
    return value;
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

ordered_json csmiAdapterJson(const CsmiAdapterDescription& adapter)
{
    ordered_json value;
    value["name"] = adapter.name;
    value["controlNode"] = adapter.controlNode;
    value["controllerNumber"] = adapter.controllerNumber;
    value["serialNumber"] = adapter.serialNumber;
    value["firmware"] = revisionText(adapter.firmware);
    value["bios"] = revisionText(adapter.bios);
    value["slot"] = adapter.slot;
    value["pci"] = pciJson(adapter.pci);
    value["boardId"] = hexText(adapter.boardId, 8);
    value["controllerClass"] = adapter.controllerClass;
    value["flags"] = adapter.flags;
    value["status"] = adapter.status;
    if (adapter.configurationReturnCode != 0)
        value["configurationReturnCode"] = adapter.configurationReturnCode;
    value["sasAddress"] = wideHexText(adapter.sasAddress);
    value["phys"] = adapter.phys;
    for (const ExpanderDescription& expander : adapter.expanders)
        value["expanders"].push_back({{"name", expander.name},
                                      {"kind", expander.kind},
                                      {"sasAddress", wideHexText(expander.sasAddress)},
                                      {"phys", expander.phys}});
    for (const EndDeviceDescription& device : adapter.devices) {
        ordered_json entry = {{"name", device.name}};
        endDeviceJson(device, entry);
        value["devices"].push_back(std::move(entry));
    }
    for (const SasLinkDescription& link : adapter.links) {
        ordered_json entry = {{"from", endpointText(adapter, link.from)}, {"to", endpointText(adapter, link.to)}};
        if (link.virtualPhy)
            entry["virtual"] = true;
        value["links"].push_back(std::move(entry));
    }
    return value;
}

ordered_json remotePortJson(const RemotePortDescription& remote)
{
    ordered_json value = {{"name", remote.name},
                          {"nodeWwn", wideHexText(remote.nodeWwn)},
                          {"portWwn", wideHexText(remote.portWwn)},
                          {"fcId", hexText(remote.fcId, 6)},
                          {"state", remote.state}};
    if (remote.controller)
        value["controller"] = *remote.controller;
    if (remote.device) {
        value["device"] = ordered_json::object();
        endDeviceJson(*remote.device, value["device"]);
    }
    return value;
}

ordered_json fibreAdapterJson(const FibreAdapterDescription& adapter)
{
    ordered_json value = {{"name", adapter.name},
                          {"model", adapter.model},
                          {"manufacturer", adapter.manufacturer},
                          {"serialNumber", adapter.serialNumber},
                          {"modelDescription", adapter.modelDescription},
                          {"hardwareVersion", adapter.hardwareVersion},
                          {"driverVersion", adapter.driverVersion},
                          {"optionRomVersion", adapter.optionRomVersion},
                          {"firmwareVersion", adapter.firmwareVersion},
                          {"driverName", adapter.driverName},
                          {"nodeWwn", wideHexText(adapter.nodeWwn)},
                          {"pci", pciJson(adapter.pci)},
                          {"subsystemVendorId", hexText(adapter.subsystemVendorId, 4)},
                          {"subsystemDeviceId", hexText(adapter.subsystemDeviceId, 4)}};
    if (adapter.slot)
        value["slot"] = *adapter.slot;
    value["ports"] = ordered_json::array();
    for (const FibrePortDescription& port : adapter.ports) {
        ordered_json entry = {{"portWwn", wideHexText(port.portWwn)},
                              {"nodeWwn", wideHexText(port.nodeWwn)},
                              {"fcId", hexText(port.fcId, 6)},
                              {"state", port.state}};
        for (const RemotePortDescription& remote : port.remotePorts)
            entry["remotePorts"].push_back(remotePortJson(remote));
        value["ports"].push_back(std::move(entry));
    }
    return value;
}

ordered_json fibreLibraryJson(const FibreLibraryDescription& library)
{
    ordered_json value = {{"library", library.library}, {"loadStatus", library.loadStatus}};
    if (!library.missingEntries.empty())
        value["missingEntries"] = library.missingEntries;
    for (const FibreAdapterDescription& adapter : library.adapters)
        value["adapters"].push_back(fibreAdapterJson(adapter));
    return value;
}

} // namespace

void writeAdapters(const Machine& machine, ordered_json& root)
{
    for (const HostAdapterDescription& adapter : machine.hostAdapters)
        root["hostAdapters"].push_back(hostAdapterJson(adapter));
    for (const CsmiAdapterDescription& adapter : machine.csmiAdapters)
        root["csmiAdapters"].push_back(csmiAdapterJson(adapter));
    for (const FibreLibraryDescription& library : machine.fibreLibraries)
        root["fibreLibraries"].push_back(fibreLibraryJson(library));
}

} // namespace Simulator
