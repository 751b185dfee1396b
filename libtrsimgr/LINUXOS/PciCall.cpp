#include "libtrsimgr/LINUXOS/PciCall.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "libtrsimgr/LINUXOS/RomBuffer.h"
#include "libtrsimgr/LINUXOS/RomCalls.h"
#include "platform/Host.h"
#include "platform/kernel/PciFiles.h"
#include "platform/kernel/SystemRomInterface.h"

namespace {

namespace Pci = Kernel::Pci;
namespace Rom = Kernel::Rom;

constexpr long statusRegister = 6;
constexpr long subClassRegister = 10;
constexpr long baseClassRegister = 11;
constexpr long secondaryBusRegister = 25;
constexpr long capabilitiesRegister = 0x34;
constexpr std::uint16_t statusCapabilities = 0x10;
constexpr std::uint16_t status66MHz = 0x20;
constexpr std::uint8_t capabilityPciX = 7;
constexpr std::uint8_t capabilityListEnd = 0xFF;
constexpr std::uint32_t pciX133MHz = 1U << 17;
constexpr std::uint8_t bridgeClass = 6;
constexpr std::uint8_t pciToPciBridge = 4;
constexpr int headerSize = 64;
constexpr int busCount = 256;
constexpr std::size_t routeBufferSize = 1024;
constexpr int routeEntries = routeBufferSize / sizeof(Rom::RoutingEntry);
constexpr int lineLimit = 80;
constexpr std::uint16_t routeFunction = 0xB18E;

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string formatted(const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

bool isDotEntry(const std::string& name) { return name == "." || name == ".."; }

std::vector<std::string> sortedSysfsEntries()
{
    std::vector<std::string> names;
    if (Platform::host().listDirectory(Pci::SYSFS_DEVICES, names) != 0)
        return {};
    std::sort(names.begin(), names.end());
    return names;
}

// The domains of the sysfs entries, in order.
std::set<int> sysfsDomains()
{
    std::set<int> domains;
    for (const std::string& name : sortedSysfsEntries()) {
        unsigned domain = 0;
        if (std::sscanf(name.c_str(), "%04x:%*02x:%*02x.%*01x", &domain) == 1)
            domains.insert(static_cast<int>(domain));
    }
    return domains;
}

PciDirectory* openDirectory(const std::string& path)
{
    auto* directory = new PciDirectory;
    if (Platform::host().listDirectory(path.c_str(), directory->names) == 0)
        return directory;
    delete directory;
    return nullptr;
}

// The next entry of the directory that is not "." or "..", or null at its end.
const std::string* nextEntry(PciDirectory* directory)
{
    while (directory != nullptr && directory->next < directory->names.size()) {
        const std::string& name = directory->names[directory->next++];
        if (!isDotEntry(name))
            return &name;
    }
    return nullptr;
}

int endWalk(PciDirectory*& directory)
{
    pci_close_directory(directory);
    return -1;
}

int openAnyDomain(int bus, int device, int function, int flags)
{
    for (const std::string& name : sortedSysfsEntries()) {
        unsigned d = 0, b = 0, s = 0, f = 0;
        if (std::sscanf(name.c_str(), Pci::SYSFS_NAME_FORMAT, &d, &b, &s, &f) != 4 || static_cast<int>(b) != bus ||
            static_cast<int>(s) != device || static_cast<int>(f) != function)
            continue;
        const int fd = Platform::host().open(formatted("%s/%s/config", Pci::SYSFS_DEVICES, name.c_str()).c_str(), flags);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

template <class Value>
int readValue(int domain, int bus, int device, int function, long offset, Value* value)
{
    std::uint8_t bytes[sizeof(Value)];
    const int result = pci_read_config(domain, bus, device, function, offset, bytes, sizeof bytes);
    std::uint64_t read = 0;
    for (std::size_t i = sizeof bytes; i-- > 0;)
        read = read << 8 | bytes[i];
    *value = static_cast<Value>(read);
    return result;
}

template <class Value>
int writeValue(int domain, int bus, int device, int function, long offset, Value value)
{
    std::uint8_t bytes[sizeof(Value)];
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    return pci_write_config(domain, bus, device, function, offset, bytes, sizeof bytes);
}

int speedFromPciX(int domain, int bus, int device, int function, int speed)
{
    std::uint8_t pointer = 0;
    if (pci_read_config_byte(domain, bus, device, function, capabilitiesRegister, &pointer) != 0 ||
        (pointer & 0xFC) == 0)
        return speed;
    for (int steps = 0; steps < busCount; ++steps) {
        std::uint8_t id = 0;
        std::uint8_t next = 0;
        if (pci_read_config_byte(domain, bus, device, function, pointer, &id) != 0 ||
            pci_read_config_byte(domain, bus, device, function, pointer + 1, &next) != 0 || id == capabilityListEnd)
            return speed;
        if (id == capabilityPciX) {
            std::uint32_t status = 0;
            if (pci_read_config_dword(domain, bus, device, function, pointer + 4, &status) != 0)
                return 133;
            return (status & pciX133MHz) != 0 ? 133 : 66;
        }
        if ((next & 0xFC) == 0)
            return speed;
        pointer = next & 0xFC;
    }
    return speed;
}

// The routing table of the maker's driver file appended to `table` (room entries); the number
// of entries the file lists.
int readMakerRoutingFile(Rom::RoutingEntry* table, int room)
{
    std::FILE* file = Platform::host().fopen(Pci::MAKER_ROUTING_FILE, "r");
    if (file == nullptr)
        return 0;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '(') {
    }
    char line[lineLimit];
    for (int skipped = 0; skipped < 2 && std::fgets(line, sizeof line, file) != nullptr; ++skipped) {
    }
    int count = 0;
    while ((c = std::fgetc(file)) != EOF && c != ')') {
        std::ungetc(c, file);
        unsigned bus = 0, device = 0, dropped = 0, link = 0, bitmap = 0;
        int slot = 0;
        const int read = std::fscanf(file, Pci::MAKER_ROUTING_ENTRY_FORMAT, &bus, &device, &dropped, &link, &bitmap, &slot);
        if (read == EOF)
            break;
        if (read == 0) {
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
            continue;
        }
        if (read < 6)
            device <<= 3;
        if (table != nullptr && count < room) {
            Rom::RoutingEntry& entry = table[count];
            entry.bus = static_cast<std::uint8_t>(bus);
            entry.deviceFunction = static_cast<std::uint8_t>(device);
            entry.intaLink = static_cast<std::uint8_t>(link);
            entry.intaBitmap = static_cast<std::uint16_t>(bitmap);
            entry.slot = static_cast<std::uint8_t>(slot);
        }
        ++count;
    }
    std::fclose(file);
    return count;
}

// The routing table that the system ROM gives, fetched once per process.
struct RomRoutingTable {
    std::mutex mutex;
    int count = 0; // 0 not fetched, above 0 fetched, -1 failed for good
    bool initialisedRom = false;
    OperatingSystem::RomBuffer* memory = nullptr; // the route-buffer descriptor, then the table

    Rom::RouteBuffer* descriptor() const { return static_cast<Rom::RouteBuffer*>(memory->data()); }
    Rom::RoutingEntry* entries() const
    {
        return reinterpret_cast<Rom::RoutingEntry*>(static_cast<std::uint8_t*>(memory->data()) + sizeof(Rom::RouteBuffer));
    }
};

RomRoutingTable& romRoutingTable()
{
    static RomRoutingTable* const table = new RomRoutingTable;
    return *table;
}

// The ROM record holds a PCI BIOS entry, initialising the ROM access when nobody has.
bool romHasPciService(RomRoutingTable& state)
{
    std::lock_guard<std::mutex> lock(romInitialization());
    if (ri.pciEntry != nullptr)
        return ri.pciDataSegment != 0;
    if (state.initialisedRom || ri.pciDataSegment != 0 || ri.romBase != nullptr)
        return false;
    state.initialisedRom = true;
    if (romcall_init(&ri, RomSkip::evsService) != 0)
        return false;
    isRomInitialized = true;
    return ri.pciEntry != nullptr && ri.pciDataSegment != 0;
}

// Fetches the ROM's table into the module buffer: 0, -1 failed for good, 1 to try again.
int fetchRomTable(RomRoutingTable& state)
{
    if (!romHasPciService(state))
        return -1;
    if (state.memory == nullptr)
        state.memory = new OperatingSystem::RomBuffer(sizeof(Rom::RouteBuffer) + routeBufferSize);
    if (state.memory->data() == nullptr)
        return -1;
    Rom::RouteBuffer& descriptor = *state.descriptor();
    descriptor.size = routeBufferSize;
    descriptor.address = state.memory->address() + sizeof(Rom::RouteBuffer);
    descriptor.segment = ri.pciDataSegment;
    Rom::Registers registers{};
    registers.eax = routeFunction;
    registers.edi = state.memory->address();
    const int result = do_rom_call(&ri, &registers, ri.pciEntry, Rom::CALL_FAR);
    if (result > 0)
        return 1;
    if (result < 0)
        return -1;
    state.count = std::min<int>(descriptor.size / sizeof(Rom::RoutingEntry), routeEntries);
    return 0;
}

// The ROM's table into `table` (room entries): the number of entries, or -1.
int copyRomTable(RomRoutingTable& state, Rom::RoutingEntry* table, int room)
{
    if (state.count == 0) {
        const int fetched = fetchRomTable(state);
        if (fetched != 0) {
            if (fetched < 0)
                state.count = -1;
            return -1;
        }
    }
    if (state.count < 0)
        return -1;
    if (table != nullptr)
        std::memcpy(table, state.entries(), static_cast<std::size_t>(std::min(room, state.count)) * sizeof *table);
    return state.count;
}

const Rom::RoutingEntry* romEntryFor(const RomRoutingTable& state, int bus, int device)
{
    for (int i = 0; i < std::max(state.count, 0); ++i) {
        const Rom::RoutingEntry& entry = state.entries()[i];
        if (entry.bus == bus && entry.deviceFunction >> 3 == device)
            return &entry;
    }
    return nullptr;
}

std::vector<int> busesOfDomainZero()
{
    std::vector<int> buses;
    PciDirectory* walk = nullptr;
    for (int bus = first_bus(0, walk); bus != -1; bus = next_bus(0, walk, bus)) {
        if (std::find(buses.begin(), buses.end(), bus) == buses.end())
            buses.push_back(bus);
    }
    return buses;
}

std::vector<int> functionsOf(int domain, int bus)
{
    std::vector<int> functions;
    PciDirectory* walk = nullptr;
    for (int found = first_device(walk, domain, bus); found != -1; found = next_device(walk, domain, bus))
        functions.push_back(found & 0xFF);
    return functions;
}

// Every function on a bus behind a bridge gets a copy of the ROM's entry for the first
// bridge up the chain that the ROM's table lists.
void extendBehindBridges(const RomRoutingTable& state, Rom::RoutingEntry* table, int room, int& count)
{
    int predecessor[busCount];
    compute_predecessor_bridge(predecessor, busCount);
    for (const int bus : busesOfDomainZero()) {
        int bridge = bus < busCount ? predecessor[bus] : -1;
        for (int steps = 0; bridge != -1 && steps < busCount; ++steps) {
            const Rom::RoutingEntry* entry = romEntryFor(state, bridge >> 8, (bridge & 0xFF) >> 3);
            if (entry == nullptr) {
                bridge = predecessor[bridge >> 8];
                continue;
            }
            for (const int devfn : functionsOf(0, bus)) {
                if (table != nullptr && count < room) {
                    table[count] = *entry;
                    table[count].bus = static_cast<std::uint8_t>(bus);
                    table[count].deviceFunction = static_cast<std::uint8_t>(devfn);
                }
                ++count;
            }
            break;
        }
    }
}

// The function's file in /proc: the kernel names a bus outside domain 0 with its domain, so
// the plain name of the bus there is domain 0's function. Any domain (0xFFFF) takes the plain name.
std::string procFunctionPath(int domain, int bus, int device, int function)
{
    const auto b = static_cast<unsigned>(bus & 0xFF);
    const auto d = static_cast<unsigned>(device & 0xFF);
    const auto f = static_cast<unsigned>(function & 0xFF);
    if (domain == 0 || domain == anyPciDomain)
        return formatted(Pci::PROC_FUNCTION_FORMAT, Pci::PROC_BUS, b, d, f);
    return formatted(Pci::PROC_DOMAIN_FUNCTION_FORMAT, Pci::PROC_BUS, static_cast<unsigned>(domain & 0xFFFF), b, d, f);
}

} // namespace

void pci_close_directory(PciDirectory*& directory)
{
    delete directory;
    directory = nullptr;
}

int sysfs_available()
{
    static std::atomic<int> cached{-1};
    int answer = cached.load();
    if (answer < 0) {
        answer = Platform::host().access(Pci::SYSFS_DEVICES, R_OK) == 0 ? 1 : 0;
        cached.store(answer);
    }
    return answer;
}

int first_domain()
{
    if (!sysfs_available())
        return 0;
    const std::set<int> domains = sysfsDomains();
    return domains.empty() ? -1 : *domains.begin();
}

int next_domain(int domain)
{
    if (!sysfs_available())
        return domain == -1 ? 0 : -1;
    const std::set<int> domains = sysfsDomains();
    const auto next = domains.upper_bound(domain);
    return next == domains.end() ? -1 : *next;
}

int pci_open(int domain, int bus, int device, int function, int flags)
{
    if (!sysfs_available())
        return Platform::host().open(procFunctionPath(domain, bus, device, function).c_str(), flags);
    if (domain == anyPciDomain)
        return openAnyDomain(bus, device, function, flags);
    const std::string path = std::string(Pci::SYSFS_DEVICES) + "/" +
                             formatted(Pci::SYSFS_NAME_FORMAT, static_cast<unsigned>(domain), static_cast<unsigned>(bus),
                                       static_cast<unsigned>(device), static_cast<unsigned>(function)) +
                             "/config";
    return Platform::host().open(path.c_str(), flags);
}

int pci_close(int fd)
{
    Platform::host().close(fd);
    return 0;
}

int pci_read_config(int domain, int bus, int device, int function, long offset, void* buffer, int length)
{
    if (length < 0)
        return -1;
    std::memset(buffer, 0xFF, static_cast<std::size_t>(length));
    const int fd = pci_open(domain, bus, device, function, O_RDONLY);
    if (fd < 0)
        return -1;
    Platform::HostIo& host = Platform::host();
    const bool read = host.lseek(fd, offset, SEEK_SET) == offset && host.read(fd, buffer, length) == length;
    pci_close(fd);
    return read ? 0 : -1;
}

int pci_write_config(int domain, int bus, int device, int function, long offset, const void* buffer, int length)
{
    if (length < 0)
        return -1;
    const int fd = pci_open(domain, bus, device, function, O_RDWR);
    if (fd < 0)
        return -1;
    Platform::HostIo& host = Platform::host();
    const bool written = host.lseek(fd, offset, SEEK_SET) == offset && host.write(fd, buffer, length) == length;
    pci_close(fd);
    return written ? 0 : -1;
}

int pci_read_config_byte(int domain, int bus, int device, int function, long offset, std::uint8_t* value)
{
    return readValue(domain, bus, device, function, offset, value);
}

int pci_read_config_word(int domain, int bus, int device, int function, long offset, std::uint16_t* value)
{
    return readValue(domain, bus, device, function, offset, value);
}

int pci_read_config_dword(int domain, int bus, int device, int function, long offset, std::uint32_t* value)
{
    return readValue(domain, bus, device, function, offset, value);
}

int pci_write_config_byte(int domain, int bus, int device, int function, long offset, std::uint8_t value)
{
    return writeValue(domain, bus, device, function, offset, value);
}

int pci_write_config_word(int domain, int bus, int device, int function, long offset, std::uint16_t value)
{
    return writeValue(domain, bus, device, function, offset, value);
}

int pci_write_config_dword(int domain, int bus, int device, int function, long offset, std::uint32_t value)
{
    return writeValue(domain, bus, device, function, offset, value);
}

int pci_read_config_header(int domain, int bus, int device, int function, void* buffer)
{
    return pci_read_config(domain, bus, device, function, 0, buffer, headerSize);
}

int pci_read_config_speed(int domain, int bus, int device, int function)
{
    std::uint16_t status = 0;
    if (pci_read_config_word(domain, bus, device, function, statusRegister, &status) != 0)
        return 0;
    const int speed = (status & status66MHz) != 0 ? 66 : 33;
    if ((status & statusCapabilities) == 0)
        return speed;
    return speedFromPciX(domain, bus, device, function, speed);
}

int first_bus(int domain, PciDirectory*& directory)
{
    directory = openDirectory(sysfs_available() ? Pci::SYSFS_DEVICES : Pci::PROC_BUS);
    return next_bus(domain, directory, -1);
}

int next_bus(int domain, PciDirectory*& directory, int previousBus)
{
    while (const std::string* name = nextEntry(directory)) {
        unsigned entryDomain = 0;
        unsigned bus = 0;
        if (!sysfs_available()) {
            if (name->size() == 2 && std::sscanf(name->c_str(), "%x", &bus) == 1)
                return static_cast<int>(bus);
            continue;
        }
        if (std::sscanf(name->c_str(), "%04x:%02x:%*02x.%*01x", &entryDomain, &bus) != 2)
            break;
        if (domain != anyPciDomain && static_cast<int>(entryDomain) != domain)
            continue;
        if (static_cast<int>(bus) != previousBus)
            return static_cast<int>(bus);
    }
    return endWalk(directory);
}

int first_device(PciDirectory*& directory, int domain, int bus)
{
    directory = openDirectory(sysfs_available() ? std::string(Pci::SYSFS_DEVICES)
                                                : formatted("%s/%2.2x", Pci::PROC_BUS, static_cast<unsigned>(bus)));
    return next_device(directory, domain, bus);
}

int next_device(PciDirectory*& directory, int domain, int bus)
{
    while (const std::string* name = nextEntry(directory)) {
        if (name->size() <= 3)
            continue;
        unsigned d = 0, b = 0, device = 0, function = 0;
        if (!sysfs_available()) {
            const std::size_t dot = name->find('.');
            if (dot == std::string::npos || dot + 1 >= name->size() ||
                std::sscanf(name->substr(0, dot).c_str(), "%x", &device) != 1)
                continue;
            function = static_cast<unsigned>((*name)[dot + 1] - '0');
            return static_cast<int>((device << 3 | (function & 7)) & 0xFF);
        }
        const int read = std::sscanf(name->c_str(), Pci::SYSFS_NAME_FORMAT, &d, &b, &device, &function);
        if (read >= 2 && (static_cast<int>(d) != domain || static_cast<int>(b) != bus))
            continue;
        if (read != 4)
            break;
        return static_cast<int>(d << 16 | b << 8 | ((device << 3 | (function & 7)) & 0xFF));
    }
    return endWalk(directory);
}

int compute_predecessor_bridge(int* predecessor, int count)
{
    std::fill(predecessor, predecessor + std::max(count, 0), -1);
    int highest = -1;
    PciDirectory* buses = nullptr;
    for (int bus = first_bus(0, buses); bus != -1; bus = next_bus(0, buses, bus)) {
        highest = std::max(highest, bus);
        for (const int devfn : functionsOf(0, bus)) {
            const int device = devfn >> 3;
            const int function = devfn & 7;
            std::uint8_t value = 0;
            if (pci_read_config_byte(0, bus, device, function, baseClassRegister, &value) != 0 || value != bridgeClass ||
                pci_read_config_byte(0, bus, device, function, subClassRegister, &value) != 0 || value != pciToPciBridge)
                continue;
            std::uint8_t secondary = 0;
            if (pci_read_config_byte(0, bus, device, function, secondaryBusRegister, &secondary) == 0 && secondary < count)
                predecessor[secondary] = bus << 8 | devfn;
        }
    }
    return highest;
}

int pci_irq_route_table(void* table, int* count)
{
    const int room = std::max(*count, 0);
    auto* entries = static_cast<Rom::RoutingEntry*>(table);
    if (entries != nullptr)
        std::memset(entries, 0, static_cast<std::size_t>(room) * sizeof *entries);
    RomRoutingTable& state = romRoutingTable();
    std::lock_guard<std::mutex> lock(state.mutex);
    int found = readMakerRoutingFile(entries, room);
    if (found == 0) {
        found = copyRomTable(state, entries, room);
        if (found < 0)
            return -1;
    }
    extendBehindBridges(state, entries, room, found);
    *count = found;
    return 0;
}

int first_pci_device(PCI_ITER* iterator)
{
    pci_close_directory(iterator->busWalk);
    pci_close_directory(iterator->functionWalk);
    iterator->domain = first_domain();
    if (iterator->domain < 0)
        return -1;
    iterator->bus = first_bus(iterator->domain, iterator->busWalk);
    if (iterator->bus < 0)
        return -1;
    const int found = first_device(iterator->functionWalk, iterator->domain, iterator->bus);
    return found < 0 ? next_pci_device(iterator) : (iterator->bus << 8 | found);
}

int next_pci_device(PCI_ITER* iterator)
{
    while (iterator->bus >= 0) {
        if (iterator->functionWalk != nullptr) {
            const int found = next_device(iterator->functionWalk, iterator->domain, iterator->bus);
            if (found >= 0)
                return iterator->bus << 8 | found;
        }
        iterator->bus = next_bus(iterator->domain, iterator->busWalk, iterator->bus);
        if (iterator->bus < 0)
            return -1;
        const int found = first_device(iterator->functionWalk, iterator->domain, iterator->bus);
        if (found >= 0)
            return iterator->bus << 8 | found;
    }
    return -1;
}
