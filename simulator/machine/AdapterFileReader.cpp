#include "simulator/machine/AdapterFileReader.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/ProductCatalog.h"
#include "platform/kernel/CsmiInterface.h"
#include "platform/kernel/FibreChannelLibrary.h"
#include "simulator/machine/MachineFileFields.h"

namespace Simulator {

namespace {

constexpr unsigned largestWord = 0xFFFF;
constexpr unsigned largestFcId = 0xFFFFFF;
constexpr std::uint64_t plainDriveAddressBase = 0x5000C50000000000ULL;
// The longest block a disk answers READ CAPACITY with.
constexpr unsigned largestBlockLength = 64 * 1024;

void readHexWord(JsonFields& fields, std::string_view name, std::uint16_t& target)
{
    std::uint32_t value = target;
    if (fields.hexNumber(name, value, false, largestWord))
        target = static_cast<std::uint16_t>(value);
}

void readRevision(JsonFields& fields, std::string_view name, unsigned (&revision)[4])
{
    std::string text;
    if (!fields.text(name, text, false))
        return;
    unsigned read[4] = {};
    char end = 0;
    const bool parsed = std::sscanf(text.c_str(), "%6u.%6u.%6u.%6u%c", &read[0], &read[1], &read[2], &read[3], &end) == 4;
    if (!parsed || std::any_of(std::begin(read), std::end(read), [](unsigned part) { return part > largestWord; })) {
        fields.problem().report(fields.pathOf(name), "expected four numbers such as \"1.27.0.0\"");
        return;
    }
    std::copy(std::begin(read), std::end(read), revision);
}

// A SAS disk's block length; a SATA disk's blocks are the 512 bytes of its ATA sectors.
void readBlockLength(JsonFields& fields, EndDeviceDescription& device)
{
    unsigned length = device.blockLength;
    if (!fields.number("blockLength", length, false, largestBlockLength))
        return;
    device.blockLength = length;
    if (!device.isDisk() || device.isSata())
        fields.problem().report(fields.pathOf("blockLength"), "only a SAS disk has a block length of its own");
    else if (length < BLOCK_BYTES)
        fields.problem().report(fields.pathOf("blockLength"), "expected a length from " + std::to_string(BLOCK_BYTES) +
                                                                  " to " + std::to_string(largestBlockLength));
}

// The fields of a device that answers SCSI commands; the caller sets its defaults and name.
void readEndDevice(JsonFields& fields, EndDeviceDescription& device, bool addressRequired)
{
    readChoice(fields, "kind", device.kind, false, {"disk", "enclosure", "tape", "cdrom"});
    readChoice(fields, "protocol", device.protocol, false, {"sas", "sata"});
    if (device.isSata() && !device.isDisk())
        fields.problem().report(fields.pathOf("protocol"), "only a disk can be a SATA device");
    fields.size("size", device.sizeBytes, device.isDisk());
    device.vendor = device.isSata() ? "ATA" : "TARSEL";
    fields.text("vendor", device.vendor, false);
    fields.text("model", device.model, true);
    fields.text("revision", device.revision, false);
    fields.text("serialNumber", device.serialNumber, true);
    wideHexNumber(fields, "sasAddress", device.sasAddress, addressRequired);
    fields.number("bays", device.bays, false, largestByte);
    if (fields.flag("solidState", device.solidState) && device.solidState && !device.isDisk())
        fields.problem().report(fields.pathOf("solidState"), "only a disk can be solid state");
    readBlockLength(fields, device);
    if (fields.flag("integrityWord", device.integrityWord) && !(device.isDisk() && device.isSata()))
        fields.problem().report(fields.pathOf("integrityWord"), "only a SATA disk has identify data");
}

EndDeviceDescription deviceDefaults(const std::string& name, const std::string& kind, std::uint64_t address)
{
    EndDeviceDescription device;
    device.name = name;
    device.kind = kind;
    device.protocol = "sas";
    device.revision = "0001";
    device.sasAddress = address;
    return device;
}

void readHostAdapter(JsonFields& fields, HostAdapterDescription& adapter, unsigned index)
{
    adapter.name = "hba" + std::to_string(index);
    fields.text("name", adapter.name, false);
    fields.text("driver", adapter.driver, true);
    fields.number("uniqueId", adapter.uniqueId, false, largestByte);
    adapter.pci.bus = (0x30 + index) & largestByte;
    fields.object("pci", false, [&](JsonFields& pci) { readPci(pci, adapter.pci); });
    readHexWord(fields, "subsystemVendorId", adapter.subsystemVendorId);
    readHexWord(fields, "subsystemDeviceId", adapter.subsystemDeviceId);
    readList(fields, "drives", false, adapter.drives, [&](JsonFields& drive, PlainDriveDescription& read, unsigned n) {
        drive.number("channel", read.channel, false, largestByte);
        drive.number("target", read.target, true, largestByte);
        drive.number("lun", read.lun, false, largestByte);
        read.device = deviceDefaults(adapter.name + "-" + std::to_string(n), "disk",
                                     plainDriveAddressBase + (index + 1ULL) * 0x10000 + n);
        drive.text("name", read.device.name, false);
        readEndDevice(drive, read.device, false);
    });
}

// One end of a link: "adapter:3", "exp1:0" or the name of an end device.
bool readEndpoint(JsonFields& fields, std::string_view name, const CsmiAdapterDescription& adapter, SasEndpoint& end)
{
    std::string text;
    if (!fields.text(name, text, true))
        return false;
    const std::size_t colon = text.rfind(':');
    const std::string named = text.substr(0, colon);
    unsigned phy = 0;
    char rest = 0;
    const bool hasPhy = colon != std::string::npos;
    const auto fail = [&](const std::string& what) {
        fields.problem().report(fields.pathOf(name), what);
        return false;
    };
    if (hasPhy && std::sscanf(text.c_str() + colon + 1, "%3u%c", &phy, &rest) != 1)
        return fail("expected a phy number after the ':' of \"" + text + "\"");
    const auto byName = [&](const auto& list) {
        return std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.name == named; }) - list.begin();
    };
    const auto expander = static_cast<std::size_t>(byName(adapter.expanders));
    const auto device = static_cast<std::size_t>(byName(adapter.devices));
    unsigned phys = 0;
    if (named == "adapter") {
        end = {SasEndpoint::Kind::adapter, 0, phy};
        phys = adapter.phys;
    } else if (expander < adapter.expanders.size()) {
        end = {SasEndpoint::Kind::expander, static_cast<unsigned>(expander), phy};
        phys = adapter.expanders[expander].phys;
    } else if (device < adapter.devices.size()) {
        if (hasPhy)
            return fail(named + " is an end device: name it without a phy");
        end = {SasEndpoint::Kind::device, static_cast<unsigned>(device), 0};
        return true;
    } else {
        return fail("no expander or device named " + named);
    }
    if (!hasPhy)
        return fail(named + " has phys: name one, such as \"" + named + ":0\"");
    if (phy >= phys)
        return fail(named + " has phys 0 to " + std::to_string(phys - 1));
    return true;
}

void readLink(JsonFields& fields, SasLinkDescription& link, const CsmiAdapterDescription& adapter)
{
    if (!readEndpoint(fields, "from", adapter, link.from) || !readEndpoint(fields, "to", adapter, link.to))
        return;
    fields.flag("virtual", link.virtualPhy);
    if (link.from.kind == SasEndpoint::Kind::device)
        fields.problem().report(fields.pathOf("from"), "a link leads from a phy of the adapter or of an expander");
    else if (link.to.kind == SasEndpoint::Kind::adapter)
        fields.problem().report(fields.pathOf("to"), "a link leads from the adapter, not to it");
    else if (link.virtualPhy && link.from.kind != SasEndpoint::Kind::expander)
        fields.problem().report(fields.pathOf("virtual"), "only an expander phy can be virtual");
}

void readCsmiAdapter(JsonFields& fields, CsmiAdapterDescription& adapter, unsigned index,
                     const std::vector<CsmiAdapterDescription>& before)
{
    adapter.name = "csmi" + std::to_string(index);
    fields.text("name", adapter.name, false);
    readChoice(fields, "controlNode", adapter.controlNode, false, {"mpt2ctl", "mptctl"});
    adapter.controllerNumber = static_cast<unsigned>(std::count_if(before.begin(), before.end(), [&](const auto& other) {
        return other.controlNode == adapter.controlNode;
    }));
    fields.number("controllerNumber", adapter.controllerNumber, false, largestByte);
    fields.text("serialNumber", adapter.serialNumber, true);
    adapter.firmware[0] = adapter.bios[0] = 1;
    readRevision(fields, "firmware", adapter.firmware);
    readRevision(fields, "bios", adapter.bios);
    fields.number("slot", adapter.slot, false, largestWord);
    adapter.pci.bus = (0x40 + index) & largestByte;
    fields.object("pci", false, [&](JsonFields& pci) { readPci(pci, adapter.pci); });
    adapter.boardId = ProductCatalog::csmiBoardId(ProductCatalog::firstHostBusAdapterSubsystemId);
    fields.hexNumber("boardId", adapter.boardId, false);
    fields.number("controllerClass", adapter.controllerClass, false, largestByte);
    fields.number("flags", adapter.flags, false);
    readChoice(fields, "status", adapter.status, false, {"ok", "failed"});
    fields.number("configurationReturnCode", adapter.configurationReturnCode, false);
    wideHexNumber(fields, "sasAddress", adapter.sasAddress, true);
    fields.number("phys", adapter.phys, false, Kernel::Csmi::MAX_PHYS);
    readList(fields, "expanders", false, adapter.expanders, [](JsonFields& expander, ExpanderDescription& read, unsigned) {
        expander.text("name", read.name, true);
        readChoice(expander, "kind", read.kind, false, {"edge", "fanout"});
        wideHexNumber(expander, "sasAddress", read.sasAddress, true);
        expander.number("phys", read.phys, true, largestByte);
    });
    readList(fields, "devices", false, adapter.devices, [](JsonFields& device, EndDeviceDescription& read, unsigned) {
        read = deviceDefaults("", "disk", 0);
        device.text("name", read.name, true);
        readEndDevice(device, read, true);
    });
    readList(fields, "links", false, adapter.links,
             [&](JsonFields& link, SasLinkDescription& read, unsigned) { readLink(link, read, adapter); });
}

void readRemotePort(JsonFields& fields, RemotePortDescription& remote, const std::string& defaultName)
{
    remote.name = defaultName;
    fields.text("name", remote.name, false);
    wideHexNumber(fields, "nodeWwn", remote.nodeWwn, true);
    wideHexNumber(fields, "portWwn", remote.portWwn, true);
    fields.hexNumber("fcId", remote.fcId, true, largestFcId);
    readChoice(fields, "state", remote.state, false, {"online", "offline"});
    unsigned controller = 0;
    if (fields.number("controller", controller, false))
        remote.controller = controller;
    fields.object("device", false, [&](JsonFields& device) {
        remote.device = deviceDefaults(remote.name, "enclosure", remote.portWwn);
        readEndDevice(device, *remote.device, false);
    });
    if (remote.controller && remote.device)
        fields.problem().report(fields.path(), "a remote port holds a controller or a device, not both");
}

void readFibrePort(JsonFields& fields, FibrePortDescription& port, const FibreAdapterDescription& adapter, unsigned index)
{
    wideHexNumber(fields, "portWwn", port.portWwn, true);
    port.nodeWwn = adapter.nodeWwn;
    wideHexNumber(fields, "nodeWwn", port.nodeWwn, false);
    fields.hexNumber("fcId", port.fcId, false, largestFcId);
    readChoice(fields, "state", port.state, false, {"online", "offline", "linkdown"});
    readList(fields, "remotePorts", false, port.remotePorts, [&](JsonFields& remote, RemotePortDescription& read, unsigned r) {
        readRemotePort(remote, read, adapter.name + ":" + std::to_string(index) + ":" + std::to_string(r));
    });
}

void readFibreAdapter(JsonFields& fields, FibreAdapterDescription& adapter, unsigned index, const std::string& library)
{
    const bool emulex = library == "emulex";
    fields.text("model", adapter.model, true);
    adapter.name = library + "-" + adapter.model + "-" + std::to_string(index);
    fields.text("name", adapter.name, false);
    adapter.manufacturer = emulex ? "Emulex Corporation" : "QLogic Corporation";
    fields.text("manufacturer", adapter.manufacturer, false);
    fields.text("serialNumber", adapter.serialNumber, true);
    fields.text("modelDescription", adapter.modelDescription, false);
    fields.text("hardwareVersion", adapter.hardwareVersion, false);
    fields.text("driverVersion", adapter.driverVersion, false);
    fields.text("optionRomVersion", adapter.optionRomVersion, false);
    fields.text("firmwareVersion", adapter.firmwareVersion, false);
    adapter.driverName = emulex ? "lpfc" : "qla2xxx";
    fields.text("driverName", adapter.driverName, false);
    wideHexNumber(fields, "nodeWwn", adapter.nodeWwn, true);
    adapter.pci.bus = (0x50 + index) & largestByte;
    fields.object("pci", false, [&](JsonFields& pci) { readPci(pci, adapter.pci); });
    if (unsigned slot = 0; fields.number("slot", slot, false, largestByte))
        adapter.slot = slot;
    readHexWord(fields, "subsystemVendorId", adapter.subsystemVendorId);
    readHexWord(fields, "subsystemDeviceId", adapter.subsystemDeviceId);
    readList(fields, "ports", true, adapter.ports, [&](JsonFields& port, FibrePortDescription& read, unsigned p) {
        readFibrePort(port, read, adapter, p);
    });
}

bool isEntryPoint(const std::string& name)
{
    return std::any_of(std::begin(Kernel::Fibre::ENTRY_POINTS), std::end(Kernel::Fibre::ENTRY_POINTS),
                       [&](const char* entry) { return name == entry; });
}

void readFibreLibrary(JsonFields& fields, FibreLibraryDescription& library)
{
    readChoice(fields, "library", library.library, true, {"emulex", "qlogic"});
    fields.number("loadStatus", library.loadStatus, false);
    fields.list("missingEntries", false, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText())
            fields.problem().report(at, "expected text");
        else if (!isEntryPoint(std::string(value.text())))
            fields.problem().report(at, "\"" + std::string(value.text()) + "\" is not an entry point of the library");
        else
            library.missingEntries.emplace_back(value.text());
    });
    readList(fields, "adapters", false, library.adapters, [&](JsonFields& adapter, FibreAdapterDescription& read, unsigned i) {
        readFibreAdapter(adapter, read, i, library.library);
    });
}

} // namespace

void readAdapters(JsonFields& root, Machine& machine)
{
    readList(root, "hostAdapters", false, machine.hostAdapters,
             [](JsonFields& f, HostAdapterDescription& a, unsigned i) { readHostAdapter(f, a, i); });
    readList(root, "csmiAdapters", false, machine.csmiAdapters, [&](JsonFields& f, CsmiAdapterDescription& a, unsigned i) {
        readCsmiAdapter(f, a, i, machine.csmiAdapters);
    });
    readList(root, "fibreLibraries", false, machine.fibreLibraries,
             [](JsonFields& f, FibreLibraryDescription& l, unsigned) { readFibreLibrary(f, l); });
}

} // namespace Simulator
