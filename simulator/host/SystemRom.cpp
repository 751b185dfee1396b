/*
 * Builds the low megabyte of physical memory that a simulated machine shows and answers the
 * firmware calls whose entry points that memory advertises. The image holds signatures, tables and
 * bare return instructions at the entry points; the services themselves run as C++ code chosen by
 * the physical entry address. Both halves share the address constants below, so an address found
 * through the image is one that the dispatcher recognises. Nothing is kept between calls: results
 * go back in the registers and in buffers the registers point to.
 */
#include "simulator/host/SystemRom.h"

#include <algorithm>
#include <cstring>

#include "simulator/host/PciTopology.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

using namespace Kernel::Rom;

constexpr std::uint32_t imageSize = 0x100000;
constexpr std::uint32_t directoryAddress = 0xFD000;
constexpr std::uint32_t directoryEntry = 0xFD010;
constexpr std::uint32_t serviceBase = 0xF0000;
constexpr std::uint32_t pciServiceOffset = 0xE000;
constexpr std::uint32_t variableServiceOffset = 0xE100;
constexpr std::uint16_t int15Segment = 0xF000;
constexpr std::uint16_t int15Offset = 0xF859;
constexpr std::uint32_t iplTableAddress = 0xF0100;
constexpr std::uint32_t iplTextAddress = 0xF8000;
constexpr std::uint16_t pciDataSegment = 0xF000;
constexpr std::uint8_t FAR_RETURN = 0xCB;
constexpr std::uint8_t INTERRUPT_RETURN = 0xCF;
constexpr std::uint8_t SERVICE_ABSENT = 0x80;
// Longest variable name read from the caller and longest value copied either way, in bytes.
constexpr std::size_t variableLimit = 256;

// Stores the low 16 bits in little-endian order and drops the rest: 0xF859 becomes the bytes 59
// F8.
void put16(std::string& image, std::uint32_t at, std::uint32_t value)
{
    image[at] = static_cast<char>(value);
    image[at + 1] = static_cast<char>(value >> 8);
}

void putDirectory(std::string& image)
{
    Bios32Directory directory{};
    std::memcpy(directory.signature, BIOS32_SIGNATURE, 4);
    directory.entryPoint = directoryEntry;
    directory.length = 1;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&directory);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < sizeof directory; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    // The checksum field is still zero while summing, so this value brings the sum of the whole
    // structure to 0 modulo 256: a sum of 0x34 gives 0xCC.
    directory.checksum = static_cast<std::uint8_t>(0x100 - sum);
    std::memcpy(image.data() + directoryAddress, &directory, sizeof directory);
}

void putBootDevices(std::string& image, const Machine& machine)
{
    std::memcpy(image.data() + iplTableAddress, IPL_SIGNATURE, 4);
    std::uint32_t entry = iplTableAddress + 4;
    // Descriptions are packed one after another, each with its terminating zero, while the
    // fixed-size entries advance separately.
    std::uint32_t text = iplTextAddress;
    for (const BootDeviceDescription& device : machine.bootDevices) {
        put16(image, entry, device.type);
        put16(image, entry + 8, text - SYSTEM_SEGMENT_ADDRESS);
        // Device number in the upper five bits, function in the lower three: device 0x1F, function
        // 2 gives 0xFA.
        image[entry + 10] = static_cast<char>(device.pci.device << 3 | device.pci.function);
        image[entry + 11] = static_cast<char>(device.pci.bus);
        std::memcpy(image.data() + text, device.description.c_str(), device.description.size() + 1);
        text += static_cast<std::uint32_t>(device.description.size()) + 1;
        entry += IPL_ENTRY_SIZE;
    }
}

std::uint8_t& ah(Registers& registers) { return reinterpret_cast<std::uint8_t*>(&registers.eax)[1]; }
std::uint8_t& al(Registers& registers) { return reinterpret_cast<std::uint8_t*>(&registers.eax)[0]; }

// The address is used as a pointer in this process, so a caller's buffers must lie below 4 GiB.
void* linear(std::uint32_t address) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)); }

void directoryService(Registers& registers)
{
    // Saved first, because the next line clears the register that carries the request.
    const std::uint32_t service = registers.eax;
    registers = Registers{};
    if (service != PCI_SERVICE && service != VARIABLE_SERVICE) {
        al(registers) = SERVICE_ABSENT;
        return;
    }
    // The caller adds base and offset to get the entry: 0xF0000 + 0xE000 = 0xFE000 for the PCI
    // service, the address callRom compares with.
    registers.ebx = serviceBase;
    registers.ecx = SYSTEM_SEGMENT_SIZE;
    registers.edx = service == PCI_SERVICE ? pciServiceOffset : variableServiceOffset;
}

void routingOptions(const Machine& machine, Registers& registers)
{
    auto* buffer = static_cast<RouteBuffer*>(linear(registers.edi));
    const std::vector<RoutingEntry> table = routingTableOf(machine);
    const auto needed = static_cast<std::uint16_t>(table.size() * sizeof(RoutingEntry));
    const bool fits = buffer->size >= needed;
    if (fits && needed != 0)
        std::memcpy(linear(buffer->address), table.data(), needed);
    // Set even when the table did not fit, so the caller learns the size needed and can retry with
    // a larger buffer. The fit was tested above, before this overwrites the caller's size.
    buffer->size = needed;
    registers.ebx = 0;
    ah(registers) = fits ? PCI_SUCCESSFUL : PCI_BUFFER_TOO_SMALL;
}

void pciService(const Machine& machine, Registers& registers)
{
    const auto function = static_cast<std::uint16_t>(registers.eax);
    if (function == PCI_BIOS_PRESENT) {
        registers.edx = PCI_SIGNATURE;
        registers.ebx = 0x0210;
        registers.ecx = 0xFF;
        registers.es = pciDataSegment;
        // Writing the whole register also clears AH, the byte in which the other branches report
        // their status.
        registers.eax = 0x01;
    } else if (function == PCI_GET_ROUTING_OPTIONS) {
        routingOptions(machine, registers);
    } else {
        ah(registers) = 0x81; // function not supported
    }
}

void variableFunction(Registers& registers, const VariableAccess& variables)
{
    const auto function = static_cast<std::uint16_t>(registers.eax);
    const auto* name = static_cast<const char*>(linear(registers.esi));
    const std::string variable(name, strnlen(name, variableLimit));
    auto* value = static_cast<char*>(linear(registers.edi));
    // Only the low 16 bits of ECX count as the length.
    const std::size_t length = std::min<std::size_t>(registers.ecx & 0xFFFF, variableLimit);
    bool done = false;
    if (function == READ_VARIABLE) {
        const std::optional<std::string> read = variables.read(variable);
        if (read) {
            // Zeros the whole buffer first, so a short value leaves no old bytes behind: length 8
            // and "abc" give three letters and five zeros. A longer value is cut to the length.
            std::memset(value, 0, length);
            std::memcpy(value, read->data(), std::min(length, read->size()));
        }
        done = read.has_value();
    } else if (function == WRITE_VARIABLE) {
        done = variables.write(variable, std::string(value, length));
    }
    // An unknown function ends here too, with the same answer as a failed read or write.
    ah(registers) = done ? 0 : VARIABLE_NOT_FOUND;
    registers.eflags = done ? 0 : CARRY_FLAG;
}

} // namespace

std::string physicalMemoryImage(const Machine& machine)
{
    std::string image(imageSize, '\0');
    put16(image, INT15_VECTOR_ADDRESS, int15Offset);
    put16(image, INT15_VECTOR_ADDRESS + 2, int15Segment);
    putDirectory(image);
    image[directoryEntry] = static_cast<char>(FAR_RETURN);
    image[serviceBase + pciServiceOffset] = static_cast<char>(FAR_RETURN);
    image[serviceBase + variableServiceOffset] = static_cast<char>(FAR_RETURN);
    // Segment times 16 plus offset, 0xFF859, which is also where the vector written above points.
    image[int15Segment * 16U + int15Offset] = static_cast<char>(INTERRUPT_RETURN);
    putBootDevices(image, machine);
    std::memcpy(image.data() + VARIABLE_STORE_SIGNATURE_ADDRESS, VARIABLE_STORE_SIGNATURE, 4);
    std::memcpy(image.data() + MAKER_SIGNATURE_ADDRESS, MAKER_SIGNATURE, 6);
    return image;
}

// Returns false with the registers untouched when entry and mode match no service.
bool callRom(const Machine& machine, std::uint32_t physicalEntry, int mode, Registers& registers,
             const VariableAccess& variables)
{
    const bool farCall = mode != CALL_INTERRUPT && mode != CALL_SYSTEM_MANAGEMENT;
    if (physicalEntry == directoryEntry && farCall) {
        directoryService(registers);
        return true;
    }
    if (physicalEntry == serviceBase + pciServiceOffset && farCall) {
        pciService(machine, registers);
        return true;
    }
    const bool variableEntry = physicalEntry == serviceBase + variableServiceOffset && farCall;
    const bool int15 = physicalEntry == int15Segment * 16U + int15Offset && mode == CALL_INTERRUPT;
    // Variables can be reached by far call or by interrupt, with the same register layout.
    if (variableEntry || int15) {
        variableFunction(registers, variables);
        return true;
    }
    return false;
}

} // namespace Simulator
