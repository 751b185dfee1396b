// PCI configuration space and the routing table over scratch sysfs and procfs views, ROM
// images and the simulated machine. The module asks once per process whether sysfs is there
// and fetches the ROM's table once, so each scenario runs in a child process.
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "libtrsimgr/LINUXOS/PciCall.h"
#include "libtrsimgr/LINUXOS/RomCalls.h"
#include "platform/kernel/SystemRomInterface.h"
#include "RomImageHost.h"
#include "standins/ChildProcess.h"
#include "support/SimulatedMachine.h"

namespace Rom = Kernel::Rom;
using TrsimgrTest::runInChild;

namespace {

constexpr std::uint32_t directoryAddress = 0xE0000;
constexpr std::uint32_t directoryEntry = 0xE1000;
constexpr std::uint32_t pciService = 0xE3000;

// 256 bytes of configuration space with the given bytes set.
std::string configSpace(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    std::string space(256, '\0');
    for (const auto& [offset, value] : bytes)
        space[offset] = static_cast<char>(value);
    return space;
}

std::string identity(std::uint16_t vendor, std::uint16_t device)
{
    return configSpace({{0, static_cast<std::uint8_t>(vendor)}, {1, static_cast<std::uint8_t>(vendor >> 8)},
                        {2, static_cast<std::uint8_t>(device)}, {3, static_cast<std::uint8_t>(device >> 8)}});
}

Rom::RoutingEntry entry(std::uint8_t bus, std::uint8_t devfn, std::uint8_t slot)
{
    Rom::RoutingEntry routing{};
    routing.bus = bus;
    routing.deviceFunction = devfn;
    routing.slot = slot;
    return routing;
}

// A ROM whose PCI BIOS answers the routing-table request with `answer`.
void pciBios(TrsimgrTest::RomImageHost& host, std::function<void(Rom::Registers&)> answer)
{
    host.signatures();
    host.directory(directoryAddress, directoryEntry);
    host.directoryService(directoryEntry, {{Rom::PCI_SERVICE, pciService}});
    host.services[pciService] = [answer](Rom::Registers& registers) {
        if (static_cast<std::uint16_t>(registers.eax) == Rom::PCI_BIOS_PRESENT) {
            registers.eax = 0;
            registers.es = 0xF000;
            return;
        }
        answer(registers);
    };
}

// A routing-table answer: the entries into the caller's buffer (as far as they fit), the
// size reported, AH and the carry.
std::function<void(Rom::Registers&)> routingAnswer(std::vector<Rom::RoutingEntry> entries, std::uint16_t reported,
                                                   std::uint8_t ah = 0, bool carry = false)
{
    return [=](Rom::Registers& registers) {
        auto* buffer = reinterpret_cast<Rom::RouteBuffer*>(static_cast<std::uintptr_t>(registers.edi));
        const std::size_t room = buffer->size / sizeof(Rom::RoutingEntry);
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(buffer->address)), entries.data(),
                    std::min(room, entries.size()) * sizeof(Rom::RoutingEntry));
        buffer->size = reported;
        registers.eax = static_cast<std::uint32_t>(ah) << 8;
        registers.eflags = carry ? Rom::CARRY_FLAG : 0;
    };
}

std::vector<Rom::RoutingEntry> routingTable(int room, int& count)
{
    std::vector<Rom::RoutingEntry> table(static_cast<std::size_t>(std::max(room, 1)));
    count = room;
    EXPECT_EQ(pci_irq_route_table(table.data(), &count), 0);
    return table;
}

} // namespace

TEST(PciCall, WithoutSysfsFunctionsAreReadUnderProcBusPci)
{
    EXPECT_EQ(runInChild([] {
                  TestSupport::ScratchHostIo host;
                  host.createFile("/proc/bus/pci/03/00.1", identity(0x103C, 0x3239));
                  host.createFile("/proc/bus/pci/0007:03/00.1", identity(0x1000, 0x0054));
                  host.createFile("/proc/bus/pci/devices", "");
                  EXPECT_EQ(sysfs_available(), 0);
                  // A bus outside domain 0 has the domain in its folder's name; any domain
                  // takes the plain name, domain 0's.
                  const struct {
                      int domain;
                      std::uint32_t identity;
                  } reads[] = {{0, 0x3239103Cu}, {7, 0x00541000u}, {anyPciDomain, 0x3239103Cu}};
                  for (const auto& read : reads) {
                      std::uint32_t value = 0;
                      EXPECT_EQ(pci_read_config_dword(read.domain, 3, 0, 1, 0, &value), 0) << read.domain;
                      EXPECT_EQ(value, read.identity) << read.domain;
                  }
                  std::uint32_t missing = 0;
                  EXPECT_EQ(pci_read_config_dword(2, 3, 0, 1, 0, &missing), -1);
                  EXPECT_EQ(first_domain(), 0);
                  EXPECT_EQ(next_domain(-1), 0);
                  EXPECT_EQ(next_domain(0), -1);
                  PciDirectory* buses = nullptr;
                  EXPECT_EQ(first_bus(0, buses), 3);
                  EXPECT_EQ(next_bus(0, buses, 3), -1);
                  EXPECT_EQ(buses, nullptr);
                  PciDirectory* functions = nullptr;
                  EXPECT_EQ(first_device(functions, 0, 3), 0x01);
                  EXPECT_EQ(next_device(functions, 0, 3), -1);
              }),
              0);
}

TEST(PciCall, WithSysfsFunctionsAreReadByDomainOrInAnyDomain)
{
    EXPECT_EQ(runInChild([] {
                  TestSupport::ScratchHostIo host;
                  for (const char* name : {"0000:00:1f.0", "0001:20:00.0", "0003:05:00.2"})
                      host.createFile(std::string("/sys/bus/pci/devices/") + name + "/config", identity(0x8086, 0x1234));
                  EXPECT_EQ(sysfs_available(), 1);
                  std::uint16_t vendor = 0;
                  EXPECT_EQ(pci_read_config_word(1, 0x20, 0, 0, 0, &vendor), 0);
                  EXPECT_EQ(vendor, 0x8086);
                  EXPECT_EQ(pci_read_config_word(anyPciDomain, 5, 0, 2, 0, &vendor), 0);
                  EXPECT_EQ(pci_read_config_word(anyPciDomain, 0x21, 0, 0, 0, &vendor), -1);
                  EXPECT_EQ(pci_read_config_word(2, 0x20, 0, 0, 0, &vendor), -1);
                  EXPECT_EQ(first_domain(), 0);
                  EXPECT_EQ(next_domain(0), 1);
                  EXPECT_EQ(next_domain(1), 3);
                  EXPECT_EQ(next_domain(3), -1);
                  PciDirectory* buses = nullptr;
                  EXPECT_EQ(first_bus(1, buses), 0x20);
                  EXPECT_EQ(next_bus(1, buses, 0x20), -1);
                  PciDirectory* functions = nullptr;
                  EXPECT_EQ(first_device(functions, 3, 5), 3 << 16 | 5 << 8 | 2);
                  EXPECT_EQ(next_device(functions, 3, 5), -1);
              }),
              0);
}

TEST(PciCall, BytesAFailedReadDoesNotReachAreAllOnesAndWritesAreLittleEndian)
{
    EXPECT_EQ(runInChild([] {
                  TestSupport::ScratchHostIo host;
                  host.createFile("/proc/bus/pci/00/02.0", identity(0x1000, 0x0054));
                  std::uint32_t value = 0;
                  EXPECT_EQ(pci_read_config_dword(0, 0, 2, 0, 254, &value), -1);
                  EXPECT_EQ(value, 0xFFFF0000u); // the two bytes beyond the end are not read
                  value = 0;
                  EXPECT_EQ(pci_read_config_dword(0, 0, 9, 0, 0, &value), -1);
                  EXPECT_EQ(value, 0xFFFFFFFFu);
                  EXPECT_EQ(pci_write_config_dword(0, 0, 2, 0, 0x40, 0x11223344), 0);
                  EXPECT_EQ(pci_write_config_word(0, 0, 2, 0, 0x44, 0x5566), 0);
                  EXPECT_EQ(pci_write_config_byte(0, 0, 2, 0, 0x46, 0x77), 0);
                  std::uint8_t header[64] = {};
                  EXPECT_EQ(pci_read_config_header(0, 0, 2, 0, header), 0);
                  EXPECT_EQ(header[0], 0x00);
                  EXPECT_EQ(header[1], 0x10);
                  std::uint8_t written[7] = {};
                  EXPECT_EQ(pci_read_config(0, 0, 2, 0, 0x40, written, 7), 0);
                  EXPECT_EQ(std::vector<std::uint8_t>(written, written + 7),
                            (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77}));
                  EXPECT_EQ(pci_write_config_byte(0, 0, 9, 0, 0, 1), -1);
              }),
              0);
}

TEST(PciCall, TheBusSpeedComesFromTheStatusAndThePciXCapability)
{
    struct Case {
        std::string config;
        int speed;
    };
    const Case cases[] = {
        {configSpace({}), 33},
        {configSpace({{6, 0x20}}), 66},
        {configSpace({{6, 0x10}, {0x34, 0}}), 33},
        {configSpace({{6, 0x30}, {0x34, 0x40}, {0x40, 5}, {0x41, 0}}), 66},
        {configSpace({{6, 0x10}, {0x34, 0x40}, {0x40, 5}, {0x41, 0x50}, {0x50, 7}, {0x56, 0x02}}), 133},
        {configSpace({{6, 0x30}, {0x34, 0x40}, {0x40, 7}, {0x44, 0xFF}, {0x45, 0xFF}, {0x46, 0x01}}), 66},
        {configSpace({{6, 0x10}, {0x34, 0x40}, {0x40, 0xFF}}), 33},
    };
    EXPECT_EQ(runInChild([&] {
                  for (const Case& c : cases) {
                      TestSupport::ScratchHostIo host;
                      host.createFile("/proc/bus/pci/00/04.0", c.config);
                      EXPECT_EQ(pci_read_config_speed(0, 0, 4, 0), c.speed);
                  }
                  TestSupport::ScratchHostIo none;
                  EXPECT_EQ(pci_read_config_speed(0, 0, 4, 0), 0);
              }),
              0);
}

TEST(PciCall, TheMakersFileGivesTheTableAndStoresAsMuchAsThereIsRoomFor)
{
    EXPECT_EQ(runInChild([] {
                  TrsimgrTest::RomImageHost host;
                  std::string file = "PCI IRQ routing table (\nbus dev  x link bitmap slot\n";
                  for (int n = 0; n < 60; ++n) {
                      char line[64];
                      std::snprintf(line, sizeof line, "%02x %02x 00 %02x %04x%2d\n", 0x10 + n / 8, (n % 8) << 3, 0x60,
                                    0x0C20, n % 32);
                      file += line;
                  }
                  host.createFile("/proc/trspci", file + ")\n");
                  int count = 0;
                  const std::vector<Rom::RoutingEntry> table = routingTable(50, count);
                  EXPECT_EQ(count, 60);
                  EXPECT_EQ(+table[49].bus, 0x16);
                  EXPECT_EQ(+table[49].deviceFunction, 1 << 3);
                  EXPECT_EQ(+table[49].intaLink, 0x60);
                  EXPECT_EQ(+table[49].intaBitmap, 0x0C20);
                  EXPECT_EQ(+table[49].slot, 17);
                  count = 0;
                  EXPECT_EQ(pci_irq_route_table(nullptr, &count), 0);
                  EXPECT_EQ(count, 60);
                  EXPECT_EQ(host.calls, 0); // the ROM is not asked
                  EXPECT_FALSE(isRomInitialized);
              }),
              0);
}

TEST(PciCall, TheRomsTableIsFetchedOnceAndCappedAtItsBuffersEntries)
{
    EXPECT_EQ(runInChild([] {
                  TrsimgrTest::RomImageHost host;
                  std::vector<Rom::RoutingEntry> entries;
                  for (int n = 0; n < 80; ++n)
                      entries.push_back(entry(static_cast<std::uint8_t>(n), 0, static_cast<std::uint8_t>(n)));
                  int asked = 0;
                  pciBios(host, [&, answer = routingAnswer(entries, 80 * 16)](Rom::Registers& registers) {
                      ++asked;
                      answer(registers);
                  });
                  int count = 0;
                  std::vector<Rom::RoutingEntry> table = routingTable(100, count);
                  EXPECT_EQ(count, 64);
                  EXPECT_EQ(+table[63].slot, 63);
                  EXPECT_EQ(+table[64].slot, 0);
                  table = routingTable(10, count);
                  EXPECT_EQ(count, 64);
                  EXPECT_EQ(+table[9].slot, 9);
                  EXPECT_EQ(asked, 1);
              }),
              0);
}

TEST(PciCall, ARomErrorIsTriedAgainButACallThatFailsIsFinal)
{
    EXPECT_EQ(runInChild([] {
                  TrsimgrTest::RomImageHost host;
                  int asked = 0;
                  pciBios(host, [&](Rom::Registers& registers) {
                      ++asked;
                      routingAnswer({entry(6, 0, 3)}, 16, asked == 1 ? Rom::PCI_BUFFER_TOO_SMALL : 0)(registers);
                  });
                  int count = 8;
                  std::vector<Rom::RoutingEntry> table(8);
                  EXPECT_EQ(pci_irq_route_table(table.data(), &count), -1);
                  table = routingTable(8, count);
                  EXPECT_EQ(count, 1);
                  EXPECT_EQ(+table[0].slot, 3);
              }),
              0);
    EXPECT_EQ(runInChild([] {
                  TrsimgrTest::RomImageHost host;
                  pciBios(host, routingAnswer({entry(6, 0, 3)}, 16, Rom::PCI_BUFFER_TOO_SMALL, true));
                  int count = 8;
                  std::vector<Rom::RoutingEntry> table(8);
                  EXPECT_EQ(pci_irq_route_table(table.data(), &count), -1);
                  pciBios(host, routingAnswer({entry(6, 0, 3)}, 16));
                  EXPECT_EQ(pci_irq_route_table(table.data(), &count), -1);
              }),
              0);
}

TEST(PciCall, FunctionsBehindABridgeTakeTheBridgesRoutingEntry)
{
    EXPECT_EQ(runInChild([] {
                  TrsimgrTest::RomImageHost host;
                  host.createFile("/proc/bus/pci/00/03.0", configSpace({{10, 4}, {11, 6}, {25, 5}}));
                  host.createFile("/proc/bus/pci/00/1f.0", configSpace({{11, 6}, {10, 1}}));
                  host.createFile("/proc/bus/pci/05/00.0", identity(0x103C, 1));
                  host.createFile("/proc/bus/pci/05/00.1", identity(0x103C, 2));
                  pciBios(host, routingAnswer({entry(0, 3 << 3, 2)}, 16));
                  int predecessor[256];
                  EXPECT_EQ(compute_predecessor_bridge(predecessor, 256), 5);
                  EXPECT_EQ(predecessor[5], 3 << 3);
                  EXPECT_EQ(predecessor[0], -1);
                  int count = 0;
                  const std::vector<Rom::RoutingEntry> table = routingTable(8, count);
                  ASSERT_EQ(count, 3);
                  EXPECT_EQ(+table[1].bus, 5);
                  EXPECT_EQ(+table[1].deviceFunction, 0);
                  EXPECT_EQ(+table[1].slot, 2);
                  EXPECT_EQ(+table[2].deviceFunction, 1);
                  EXPECT_EQ(+table[2].slot, 2);
              }),
              0);
}

TEST(PciCall, TheSimulatedMachinesFunctionsAndSlotsAreFound)
{
    EXPECT_EQ(runInChild([] {
                  TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
                  std::vector<std::string> names;
                  Platform::host().listDirectory("/sys/bus/pci/devices", names);
                  PCI_ITER walk;
                  int functions = 0;
                  for (int found = first_pci_device(&walk); found != -1; found = next_pci_device(&walk))
                      ++functions;
                  EXPECT_EQ(functions + 2, static_cast<int>(names.size())); // besides "." and ".."
                  int count = 0;
                  const std::vector<Rom::RoutingEntry> table = routingTable(50, count);
                  bool controllerSlot = false;
                  for (int i = 0; i < count; ++i)
                      controllerSlot = controllerSlot || (table[i].bus == 6 && table[i].slot == 3);
                  EXPECT_TRUE(controllerSlot);
                  EXPECT_TRUE(isRomInitialized);
                  std::lock_guard<std::mutex> lock(romInitialization());
                  romcall_fini(&ri);
              }),
              0);
}
