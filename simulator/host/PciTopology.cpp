/*
 * Derives the PCI devices of the simulated machine from its description, as configuration spaces
 * and as a routing table. pciFunctionsOf and routingTableOf both walk machine.controllers by index
 * and ask bridgeOf for the bridge of that index, so a routing entry names the same bridge that the
 * function list holds. The controllers and their bridges come first, the Fibre Channel adapters
 * after them, and the host bridges last, because addHostBridges needs the domains of the functions
 * gathered before it. The path functions turn an address into its sysfs and /proc names. Nothing
 * is kept between calls.
 */
#include "simulator/host/PciTopology.h"

#include <cstdio>
#include <set>

#include "platform/kernel/PciFiles.h"
#include "simulator/devices/adapters/FibreFabric.h"

namespace Simulator {

namespace {

constexpr std::uint16_t bridgeVendor = 0x8086;
constexpr std::uint16_t hostBridgeDevice = 0x2020;
constexpr std::uint16_t pciBridgeDevice = 0x2030;
constexpr std::uint8_t capabilitiesPointer = 0x40;
constexpr std::uint8_t pcixCapability = 0x07;
constexpr std::uint32_t pcix133Capable = 1U << 17;

// PCI configuration space is little-endian whatever the host is: 0x8086 is stored as 0x86, then
// 0x80. Offsets are not checked, so the string must already have its full size.
void put16(std::string& config, std::size_t offset, std::uint32_t value)
{
    config[offset] = static_cast<char>(value);
    config[offset + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& config, std::size_t offset, std::uint32_t value)
{
    put16(config, offset, value);
    put16(config, offset + 2, value >> 16);
}

std::string configSpace(std::uint16_t vendor, std::uint16_t device, std::uint32_t classCode, std::uint8_t headerType)
{
    std::string config(Kernel::Pci::CONFIG_SPACE_SIZE, '\0');
    put16(config, 0x00, vendor);
    put16(config, 0x02, device);
    put16(config, 0x04, 0x0147);
    put16(config, 0x06, 0x0010 | 0x0020); // capabilities list, 66 MHz capable
    // The class code fills the upper three bytes and the revision the lowest: 0x060400 becomes
    // 0x06040001, stored as 01 00 04 06 from offset 0x08.
    put32(config, 0x08, classCode << 8 | 0x01);
    config[0x0E] = static_cast<char>(headerType);
    config[0x34] = static_cast<char>(capabilitiesPointer);
    // The list holds this one capability: the byte after the identifier, the pointer to the next
    // one, stays zero from the fill and ends the list.
    config[capabilitiesPointer] = static_cast<char>(pcixCapability);
    put32(config, capabilitiesPointer + 4, pcix133Capable);
    return config;
}

// The bridge in front of a controller's bus sits on bus 0 of the controller's own domain: a
// bridge never joins two domains.
PciAddress bridgeOf(const PciAddress& controller, unsigned index) { return {controller.domain, 0, 1 + index, 0}; }

void putSubsystem(std::string& config, std::uint16_t vendor, std::uint16_t device)
{
    put16(config, 0x2C, vendor);
    put16(config, 0x2E, device);
}

// The adapters the vendor Fibre Channel libraries serve, each a Fibre Channel controller.
void addFibreAdapters(const Machine& machine, std::vector<PciFunction>& functions)
{
    constexpr std::uint32_t fibreChannelClass = 0x0C0400;
    for (const FibreLibraryDescription& library : machine.fibreLibraries) {
        for (const FibreLibraryName& known : FIBRE_LIBRARIES) {
            // A library whose name is not in FIBRE_LIBRARIES has no known vendor and device
            // identifiers, so its adapters add no function.
            if (library.library != known.name)
                continue;
            for (const FibreAdapterDescription& adapter : library.adapters) {
                PciFunction function{adapter.pci, configSpace(known.pciVendor, known.pciDevice, fibreChannelClass, 0)};
                putSubsystem(function.config, adapter.subsystemVendorId, adapter.subsystemDeviceId);
                functions.push_back(function);
            }
        }
    }
}

// A host bridge at bus 0 of domain 0 and of each other domain the functions sit in, in
// domain order, before the functions.
void addHostBridges(std::vector<PciFunction>& functions)
{
    // Domain 0 is there from the start, so even a machine without other functions gets a host
    // bridge. The set drops repeated domains and gives the rest in rising order.
    std::set<unsigned> domains{0};
    for (const PciFunction& function : functions)
        domains.insert(function.address.domain);
    std::vector<PciFunction> bridges;
    for (const unsigned domain : domains)
        bridges.push_back({{domain, 0, 0, 0}, configSpace(bridgeVendor, hostBridgeDevice, 0x060000, 0)});
    functions.insert(functions.begin(), bridges.begin(), bridges.end());
}

} // namespace

std::string pciName(const PciAddress& address)
{
    char name[32];
    std::snprintf(name, sizeof name, Kernel::Pci::SYSFS_NAME_FORMAT, address.domain, address.bus, address.device,
                  address.function);
    return name;
}

std::string pciDevicePath(const PciAddress& address)
{
    char root[32];
    std::snprintf(root, sizeof root, "/sys/devices/pci%04x:00/", address.domain);
    return root + pciName(address);
}

std::string procPciPath(const PciAddress& address)
{
    char path[64];
    if (address.domain == 0)
        std::snprintf(path, sizeof path, Kernel::Pci::PROC_FUNCTION_FORMAT, Kernel::Pci::PROC_BUS, address.bus,
                      address.device, address.function);
    else
        std::snprintf(path, sizeof path, Kernel::Pci::PROC_DOMAIN_FUNCTION_FORMAT, Kernel::Pci::PROC_BUS, address.domain,
                      address.bus, address.device, address.function);
    return path;
}

std::vector<PciFunction> pciFunctionsOf(const Machine& machine)
{
    std::vector<PciFunction> functions;
    // A controller that is not on the host bus is skipped but still uses up its index. Bridge
    // device numbers can therefore have gaps: with controllers 0 and 2 on the bus, the bridges are
    // devices 1 and 3. Device 0 is left to the host bridge.
    for (std::size_t i = 0; i < machine.controllers.size(); ++i) {
        const ControllerDescription& controller = machine.controllers[i];
        if (!controller.onHostBus())
            continue;
        PciFunction bridge{bridgeOf(controller.pci, static_cast<unsigned>(i)),
                           configSpace(bridgeVendor, pciBridgeDevice, 0x060400, 1)};
        // Primary, secondary and subordinate bus: the bridge leads from bus 0 to the controller's
        // bus, and no further bus lies behind it.
        bridge.config[0x18] = 0;
        bridge.config[0x19] = static_cast<char>(controller.pci.bus);
        bridge.config[0x1A] = static_cast<char>(controller.pci.bus);
        functions.push_back(bridge);
        PciFunction function{controller.pci, configSpace(controller.vendorId, controller.deviceId, 0x010400, 0)};
        // The board id carries the subsystem vendor in its upper half and the subsystem device in
        // its lower: 0x12345678 gives 0x1234 and 0x5678.
        putSubsystem(function.config, static_cast<std::uint16_t>(controller.boardId >> 16),
                     static_cast<std::uint16_t>(controller.boardId & 0xFFFF));
        function.config[0x3C] = static_cast<char>(32 + i);
        function.config[0x3D] = 1;
        functions.push_back(function);
    }
    addFibreAdapters(machine, functions);
    addHostBridges(functions);
    return functions;
}

std::vector<Kernel::Rom::RoutingEntry> routingTableOf(const Machine& machine)
{
    std::vector<Kernel::Rom::RoutingEntry> table;
    for (std::size_t i = 0; i < machine.controllers.size(); ++i) {
        const ControllerDescription& controller = machine.controllers[i];
        if (!controller.onHostBus() || controller.pci.domain != 0)
            continue;
        // The entry starts zeroed, so the bridge is listed on bus 0. The same entry is then reused
        // for the controller, which keeps the slot and the interrupt link equal in both.
        Kernel::Rom::RoutingEntry entry{};
        const PciAddress bridge = bridgeOf(controller.pci, static_cast<unsigned>(i));
        entry.deviceFunction = static_cast<std::uint8_t>(bridge.device << 3);
        // The links repeat after four controllers: index 3 gets 0x63 and index 4 gets 0x60 again.
        entry.intaLink = static_cast<std::uint8_t>(0x60 + i % 4);
        entry.intaBitmap = 0xDEB8;
        entry.slot = static_cast<std::uint8_t>(controller.slot);
        table.push_back(entry);
        entry.bus = static_cast<std::uint8_t>(controller.pci.bus);
        // Device in the upper five bits, function in the lower three: device 2, function 1 gives
        // 0x11.
        entry.deviceFunction = static_cast<std::uint8_t>(controller.pci.device << 3 | controller.pci.function);
        table.push_back(entry);
    }
    for (const FibreLibraryDescription& library : machine.fibreLibraries) {
        for (const FibreAdapterDescription& adapter : library.adapters) {
            if (!adapter.slot || adapter.pci.domain != 0)
                continue;
            Kernel::Rom::RoutingEntry entry{};
            entry.bus = static_cast<std::uint8_t>(adapter.pci.bus);
            entry.deviceFunction = static_cast<std::uint8_t>(adapter.pci.device << 3 | adapter.pci.function);
            entry.slot = static_cast<std::uint8_t>(*adapter.slot);
            table.push_back(entry);
        }
    }
    return table;
}

} // namespace Simulator
