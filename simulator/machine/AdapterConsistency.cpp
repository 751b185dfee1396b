#include "simulator/machine/AdapterConsistency.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace Simulator {

namespace {

enum class NamedKind { drive, expander, device, remotePort };

struct NamedDevice {
    std::string path;
    NamedKind kind;
};

std::string at(const std::string& base, const char* list, std::size_t index)
{
    return base + "." + list + "[" + std::to_string(index) + "]";
}

std::string addressText(std::uint64_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(address));
    return text;
}

std::string remotePortPath(std::size_t library, std::size_t adapter, std::size_t port, std::size_t remote)
{
    return at(at(at(at("$", "fibreLibraries", library), "adapters", adapter), "ports", port), "remotePorts", remote);
}

// Every device of the adapters that a fault may name, with the path of its entry.
void forEachNamedDevice(const Machine& machine, const std::function<void(const std::string&, const NamedDevice&)>& visit)
{
    for (std::size_t a = 0; a < machine.hostAdapters.size(); ++a) {
        const auto& drives = machine.hostAdapters[a].drives;
        for (std::size_t d = 0; d < drives.size(); ++d)
            visit(drives[d].device.name, {at(at("$", "hostAdapters", a), "drives", d), NamedKind::drive});
    }
    for (std::size_t a = 0; a < machine.csmiAdapters.size(); ++a) {
        const CsmiAdapterDescription& adapter = machine.csmiAdapters[a];
        const std::string base = at("$", "csmiAdapters", a);
        for (std::size_t e = 0; e < adapter.expanders.size(); ++e)
            visit(adapter.expanders[e].name, {at(base, "expanders", e), NamedKind::expander});
        for (std::size_t d = 0; d < adapter.devices.size(); ++d)
            visit(adapter.devices[d].name, {at(base, "devices", d), NamedKind::device});
    }
    for (std::size_t l = 0; l < machine.fibreLibraries.size(); ++l) {
        const auto& adapters = machine.fibreLibraries[l].adapters;
        for (std::size_t a = 0; a < adapters.size(); ++a) {
            for (std::size_t p = 0; p < adapters[a].ports.size(); ++p) {
                const auto& remotes = adapters[a].ports[p].remotePorts;
                for (std::size_t r = 0; r < remotes.size(); ++r)
                    visit(remotes[r].name, {remotePortPath(l, a, p, r), NamedKind::remotePort});
            }
        }
    }
}

void checkNames(const Machine& machine, std::map<std::string, NamedDevice>& named, ReadProblem& problem)
{
    forEachNamedDevice(machine, [&](const std::string& name, const NamedDevice& device) {
        const auto [first, added] = named.emplace(name, device);
        if (name == "adapter" && device.kind != NamedKind::drive && device.kind != NamedKind::remotePort)
            problem.report(device.path + ".name", "the name \"adapter\" is kept for the adapter's own phys");
        else if (!added)
            problem.report(device.path + ".name", "the name \"" + name + "\" is already taken by " + first->second.path);
    });
}

void checkHostAdapters(const Machine& machine, ReadProblem& problem)
{
    for (std::size_t a = 0; a < machine.hostAdapters.size() && !problem.found(); ++a) {
        const HostAdapterDescription& adapter = machine.hostAdapters[a];
        std::map<std::string, std::size_t> seen;
        for (std::size_t d = 0; d < adapter.drives.size(); ++d) {
            const PlainDriveDescription& drive = adapter.drives[d];
            const std::string address = std::to_string(drive.channel) + ":" + std::to_string(drive.target) + ":" +
                                        std::to_string(drive.lun);
            const auto [first, added] = seen.emplace(address, d);
            if (!added)
                problem.report(at(at("$", "hostAdapters", a), "drives", d),
                               "channel:target:lun " + address + " of " + adapter.name + " already holds drives[" +
                                   std::to_string(first->second) + "]");
        }
    }
}

std::string phyName(const CsmiAdapterDescription& adapter, const SasEndpoint& end)
{
    const std::string owner = end.kind == SasEndpoint::Kind::adapter ? "the adapter" : adapter.expanders[end.index].name;
    return "phy " + std::to_string(end.phy) + " of " + owner;
}

void checkDomain(const CsmiAdapterDescription& adapter, const std::string& base, ReadProblem& problem)
{
    std::map<std::uint64_t, std::string> owners{{adapter.sasAddress, "the adapter"}};
    const auto claim = [&](std::uint64_t address, const std::string& owner, const std::string& path) {
        const auto [first, added] = owners.emplace(address, owner);
        if (!added)
            problem.report(path + ".sasAddress", "SAS address " + addressText(address) + " is already that of " + first->second);
    };
    for (std::size_t e = 0; e < adapter.expanders.size(); ++e)
        claim(adapter.expanders[e].sasAddress, adapter.expanders[e].name, at(base, "expanders", e));
    for (std::size_t d = 0; d < adapter.devices.size(); ++d)
        claim(adapter.devices[d].sasAddress, adapter.devices[d].name, at(base, "devices", d));
    std::map<std::string, std::size_t> linked;
    for (std::size_t l = 0; l < adapter.links.size() && !problem.found(); ++l) {
        const SasLinkDescription& link = adapter.links[l];
        for (const auto& [end, field] : {std::pair{&link.from, "from"}, std::pair{&link.to, "to"}}) {
            if (end->kind == SasEndpoint::Kind::device)
                continue;
            const auto [first, added] = linked.emplace(phyName(adapter, *end), l);
            if (!added)
                problem.report(at(base, "links", l) + "." + field,
                               phyName(adapter, *end) + " is already linked by links[" + std::to_string(first->second) + "]");
        }
    }
}

void checkCsmiAdapters(const Machine& machine, ReadProblem& problem)
{
    std::map<std::pair<std::string, unsigned>, std::size_t> numbers;
    for (std::size_t a = 0; a < machine.csmiAdapters.size() && !problem.found(); ++a) {
        const CsmiAdapterDescription& adapter = machine.csmiAdapters[a];
        const std::string base = at("$", "csmiAdapters", a);
        const auto [first, added] = numbers.emplace(std::pair{adapter.controlNode, adapter.controllerNumber}, a);
        if (!added)
            problem.report(base + ".controllerNumber", "controller number " + std::to_string(adapter.controllerNumber) +
                                                           " of /dev/" + adapter.controlNode + " is already that of csmiAdapters[" +
                                                           std::to_string(first->second) + "]");
        checkDomain(adapter, base, problem);
    }
}

void checkFibreLibraries(const Machine& machine, ReadProblem& problem)
{
    std::map<std::string, std::size_t> libraries;
    for (std::size_t l = 0; l < machine.fibreLibraries.size() && !problem.found(); ++l) {
        const FibreLibraryDescription& library = machine.fibreLibraries[l];
        const std::string base = at("$", "fibreLibraries", l);
        const auto [first, added] = libraries.emplace(library.library, l);
        if (!added)
            problem.report(base + ".library", "the " + library.library + " library is already described by fibreLibraries[" +
                                                  std::to_string(first->second) + "]");
        for (std::size_t a = 0; a < library.adapters.size(); ++a) {
            const auto& ports = library.adapters[a].ports;
            for (std::size_t p = 0; p < ports.size(); ++p) {
                for (std::size_t r = 0; r < ports[p].remotePorts.size(); ++r) {
                    const std::optional<unsigned> controller = ports[p].remotePorts[r].controller;
                    const std::string field = remotePortPath(l, a, p, r) + ".controller";
                    if (controller && *controller >= machine.controllers.size())
                        problem.report(field, "there is no controller " + std::to_string(*controller));
                    else if (controller && machine.controllers[*controller].onHostBus())
                        problem.report(field, "controller " + std::to_string(*controller) + " is reached through \"" +
                                                  machine.controllers[*controller].driver + "\", not \"fibre\"");
                }
            }
        }
    }
}

void checkFaults(const Machine& machine, const std::map<std::string, NamedDevice>& named, ReadProblem& problem)
{
    for (std::size_t f = 0; f < machine.faults.size() && !problem.found(); ++f) {
        const FaultDescription& fault = machine.faults[f];
        if (fault.device.empty())
            continue;
        const auto found = named.find(fault.device);
        const std::string path = at("$", "faults", f) + ".device";
        if (found == named.end())
            problem.report(path, "there is no device named " + fault.device);
        else if (found->second.kind == NamedKind::expander && fault.kind != "vanish")
            problem.report(path, fault.device + " is an expander, which answers no SCSI commands: only a fault of kind "
                                                "\"vanish\" meets it");
        else if (fault.kind != "vanish" && !fault.scsiCommand)
            problem.report(at("$", "faults", f), "a fault of kind \"" + fault.kind + "\" on a device needs a scsiCommand");
    }
}

} // namespace

void checkAdapterConsistency(const Machine& machine, ReadProblem& problem)
{
    std::map<std::string, NamedDevice> named;
    checkNames(machine, named, problem);
    if (!problem.found())
        checkHostAdapters(machine, problem);
    if (!problem.found())
        checkCsmiAdapters(machine, problem);
    if (!problem.found())
        checkFibreLibraries(machine, problem);
    if (!problem.found())
        checkFaults(machine, named, problem);
}

} // namespace Simulator
