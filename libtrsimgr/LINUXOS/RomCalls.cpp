#include "libtrsimgr/LINUXOS/RomCalls.h"

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/Host.h"
#include "platform/kernel/SystemRomInterface.h"

rominfo_t ri{};
std::atomic<bool> isRomInitialized{false};

std::mutex& romInitialization()
{
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

namespace {

namespace Rom = Kernel::Rom;

constexpr char memoryNode[] = "/dev/mem";
constexpr char bypassVariable[] = "REVEVAD_BYPASS_X86_ROM";
constexpr int protection = PROT_READ | PROT_WRITE | PROT_EXEC;
constexpr std::uint32_t paragraph = 16;
constexpr int ioPrivilegeLevel = 3;

bool inArea(std::uint64_t physicalAddress, std::uint64_t length)
{
    return physicalAddress >= Rom::AREA_START && physicalAddress + length <= std::uint64_t{Rom::AREA_LAST} + 1;
}

bool signatureAt(const rominfo_t* info, std::uint32_t physicalAddress, const char* signature)
{
    return std::memcmp(romAddress(info, physicalAddress), signature, std::strlen(signature)) == 0;
}

std::uint8_t& lowByte(Rom::Registers& registers) { return reinterpret_cast<std::uint8_t*>(&registers.eax)[0]; }
std::uint8_t& highByte(Rom::Registers& registers) { return reinterpret_cast<std::uint8_t*>(&registers.eax)[1]; }

bool bypassed()
{
    const char* value = Platform::host().getenv(bypassVariable);
    return value != nullptr && value[0] == '1';
}

// A BIOS32 Service Directory header at a physical address: its signature, a length that is
// not 0 and fits the area, a byte sum of 0 over its length, revision 0.
bool isDirectory(const rominfo_t* info, std::uint32_t physicalAddress)
{
    if (!signatureAt(info, physicalAddress, Rom::BIOS32_SIGNATURE))
        return false;
    Rom::Bios32Directory header{};
    std::memcpy(&header, romAddress(info, physicalAddress), sizeof header);
    const std::uint32_t length = header.length * paragraph;
    if (length == 0 || !inArea(physicalAddress, length) || header.revision != 0)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(romAddress(info, physicalAddress));
    std::uint8_t sum = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum == 0;
}

// The mapping address of a BIOS32 service, or null.
void* find_call(rominfo_t* info, std::uint32_t serviceId)
{
    for (std::uint32_t at = Rom::AREA_START; inArea(at, sizeof(Rom::Bios32Directory)); at += paragraph) {
        if (!isDirectory(info, at))
            continue;
        Rom::Bios32Directory header{};
        std::memcpy(&header, romAddress(info, at), sizeof header);
        if (header.entryPoint > Rom::AREA_LAST)
            return nullptr;
        Rom::Registers registers{};
        registers.eax = serviceId;
        do_rom_call(info, &registers, romAddress(info, header.entryPoint), Rom::CALL_FAR);
        if (lowByte(registers) != 0)
            continue;
        const std::uint64_t service = std::uint64_t{registers.ebx} + registers.edx;
        return service > Rom::AREA_LAST ? nullptr : romAddress(info, static_cast<std::uint32_t>(service));
    }
    return nullptr;
}

// The handler that interrupt vector 0x15 names; accepted only inside the area.
void* int15Handler(const rominfo_t* info)
{
    Platform::HostIo& host = Platform::host();
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    if (host.pread(info->memoryDescriptor, &offset, sizeof offset, Rom::INT15_VECTOR_ADDRESS) != sizeof offset ||
        host.pread(info->memoryDescriptor, &segment, sizeof segment, Rom::INT15_VECTOR_ADDRESS + 2) != sizeof segment)
        return nullptr;
    const std::uint32_t physical = segment * 16U + offset;
    return inArea(physical, 1) ? romAddress(info, physical) : nullptr;
}

void pciPresence(rominfo_t* info)
{
    Rom::Registers registers{};
    registers.eax = Rom::PCI_BIOS_PRESENT;
    info->pciDataSegment = do_rom_call(info, &registers, info->pciEntry, Rom::CALL_FAR) == 0 ? registers.es : 0;
}

// Zeroes every field but evPresent.
void clearRecord(rominfo_t* info)
{
    const int evPresent = info->evPresent;
    *info = rominfo_t{};
    info->memoryDescriptor = -1;
    info->evPresent = evPresent;
}

// Gives up what a failed initialisation had taken.
int abandon(rominfo_t* info)
{
    Platform::HostIo& host = Platform::host();
    if (info->romBase != nullptr)
        host.unmapMemory(info->romBase, Rom::AREA_SIZE);
    if (info->memoryDescriptor >= 0)
        host.close(info->memoryDescriptor);
    clearRecord(info);
    return -1;
}

bool mapArea(rominfo_t* info)
{
    Platform::HostIo& host = Platform::host();
    info->romBase = host.mapPhysicalMemory(info->memoryDescriptor, Rom::AREA_SIZE, protection, Rom::AREA_START);
    return info->romBase != nullptr && host.protectMemory(info->romBase, Rom::AREA_SIZE, protection) == 0;
}

} // namespace

void* romAddress(const rominfo_t* info, std::uint32_t physicalAddress)
{
    if (info->romBase == nullptr || !inArea(physicalAddress, 1))
        return nullptr;
    return static_cast<std::uint8_t*>(info->romBase) + (physicalAddress - Rom::AREA_START);
}

int romcall_init(rominfo_t* info, std::uint32_t skip)
{
    Platform::HostIo& host = Platform::host();
    info->romBase = nullptr;
    info->memoryDescriptor = -1;
    if (bypassed() || host.access(memoryNode, F_OK) != 0)
        return -1;
    info->memoryDescriptor = host.open(memoryNode, O_RDWR);
    if (info->memoryDescriptor < 0 || !mapArea(info) ||
        !signatureAt(info, Rom::MAKER_SIGNATURE_ADDRESS, Rom::MAKER_SIGNATURE))
        return abandon(info);
    info->evPresent = signatureAt(info, Rom::VARIABLE_STORE_SIGNATURE_ADDRESS, Rom::VARIABLE_STORE_SIGNATURE) ? 1 : 0;
    if (info->evPresent == 0)
        return abandon(info);
    if ((skip & RomSkip::int15Handler) == 0)
        info->int15Entry = int15Handler(info);
    if ((skip & RomSkip::evsService) == 0)
        info->evsEntry = find_call(info, Rom::VARIABLE_SERVICE);
    if ((skip & RomSkip::pciService) != 0)
        return 0;
    info->pciEntry = find_call(info, Rom::PCI_SERVICE);
    if (info->pciEntry != nullptr)
        pciPresence(info);
    return 0;
}

int romcall_fini(rominfo_t* info)
{
    Platform::HostIo& host = Platform::host();
    if (info->romBase != nullptr &&
        (host.unmapMemory(info->romBase, Rom::AREA_SIZE) != 0 || host.close(info->memoryDescriptor) != 0))
        return -1;
    clearRecord(info);
    return 0;
}

int rom_peek(rominfo_t* info, std::uint32_t physicalAddress, unsigned char* buffer, int length)
{
    if (length < 0 || info->romBase == nullptr || !inArea(physicalAddress, static_cast<std::uint64_t>(length)))
        return -1;
    std::memcpy(buffer, romAddress(info, physicalAddress), static_cast<std::size_t>(length));
    return 0;
}

int rom_call(void* registers, void* entry, int mode)
{
    return Platform::host().romCall(registers, entry, mode);
}

int do_rom_call(rominfo_t*, void* registers, void* entry, int mode)
{
    if (Platform::host().iopl(ioPrivilegeLevel) != 0 || rom_call(registers, entry, mode) != 0)
        return -1;
    auto& block = *static_cast<Rom::Registers*>(registers);
    const int status = highByte(block);
    return (block.eflags & Rom::CARRY_FLAG) != 0 ? -status : status;
}
