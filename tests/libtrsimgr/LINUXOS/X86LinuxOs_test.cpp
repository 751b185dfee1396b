// The x86 platform node over simulated machines: a controller's slot and PCI identity, and
// the system environment variables through the ROM and through the health driver. The node
// maps the ROM for the process while it lives; scenarios that bind the process's one health
// driver interface run in a child process.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/RomCalls.h"
#include "libtrsimgr/LINUXOS/OsVariants.h"
#include "libtrsimgr/LINUXOS/X86LinuxOs.h"
#include "standins/ChildProcess.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

using namespace ReveVad;
using OperatingSystem::LinuxOsPciAddress;
using OperatingSystem::X86LinuxOs;
using TrsimgrTest::runInChild;

namespace {

// The platform node on a simulated machine.
class PlatformNode {
public:
    // Members are built in declaration order: the simulated machine must be in place before the
    // node's constructor looks for a ROM, and ok must already be true when the node takes it.
    explicit PlatformNode(const std::string& extra = "") : machine(TestSupport::smallMachine(extra)), node(ok) {}

    // The preset slot tells a slot that was found from one that was not: the read replaces it when
    // the routing table lists the device and otherwise leaves it standing.
    REVEVAD_HOST_DEVICE_INFO located(LinuxOsPciAddress address, std::uint16_t presetSlot = 255)
    {
        REVEVAD_HOST_DEVICE_INFO info{};
        info.slotNumber = presetSlot;
        EXPECT_EQ(node.read(&address, &info), Result::success);
        return info;
    }

    // The vector is the destination of a read and the source of a write, and its size is the
    // length passed on. Callers must size it beforehand, since it is not resized here.
    std::uint32_t variable(std::uint32_t operation, const char* name, std::vector<std::uint8_t>& value)
    {
        REVEVAD_SYSTEM_EV_REQUEST record{name, value.data(), static_cast<std::uint32_t>(value.size())};
        SystemEVRequestStruct request{operation, &record};
        return node.write(nullptr, &request);
    }

    TestSupport::SimulatedMachine machine;
    bool ok = true;
    X86LinuxOs node;
};

// Bytes of the controller's configuration space, read from its sysfs file.
std::vector<std::uint8_t> configOf(const char* name)
{
    const std::string text = TestSupport::hostFileText((std::string("/sys/bus/pci/devices/") + name + "/config").c_str());
    // The standard PCI header is 64 bytes long, and the highest offset the tests use is 0x2F. A
    // shorter file would make them index past the end of the vector.
    EXPECT_GE(text.size(), 64u) << text;
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Configuration space is little-endian: the bytes 3C 10 give 0x103C. The caller makes sure that at
// + 1 is within the vector.
std::uint16_t word(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

TEST(X86LinuxOs, AControllersSlotAndIdentityComeFromTheRoutingTableAndItsConfigurationSpace)
{
    // The routing table is fetched once per process.
    EXPECT_EQ(runInChild([] {
                  PlatformNode platform;
                  EXPECT_TRUE(platform.ok);
                  // This flag belongs to the process, not to the node, and tells that constructing
                  // the node has mapped the ROM.
                  EXPECT_TRUE(isRomInitialized);
                  const std::vector<std::uint8_t> config = configOf("0000:06:00.0");
                  const REVEVAD_HOST_DEVICE_INFO info = platform.located({0, 6, 0});
                  EXPECT_EQ(+info.slotNumber, 3);
                  EXPECT_EQ(+info.slotKind, 1u);
                  EXPECT_EQ(+info.pciBus, 6);
                  EXPECT_EQ(+info.vendorId, word(config, 0));
                  EXPECT_EQ(+info.deviceId, word(config, 2));
                  // Bytes 9 to 11 hold the programming interface, subclass and base class, lowest
                  // first. For example 00 04 01 gives 0x010400.
                  EXPECT_EQ(+info.classCode, static_cast<std::uint32_t>(config[9] | config[10] << 8 | config[11] << 16));
                  // The subsystem vendor at 0x2C goes into the upper half and the subsystem
                  // identifier at 0x2E into the lower, so 0x103C and 0x3281 make 0x103C3281.
                  EXPECT_EQ(+info.boardId, static_cast<std::uint32_t>(word(config, 0x2C)) << 16 | word(config, 0x2E));
              }),
              0);
}

TEST(X86LinuxOs, TheDevfnByteIsSplitAndAnUnlistedDeviceKeepsThePresetSlot)
{
    // The routing table is fetched once per process.
    EXPECT_EQ(runInChild([] {
                  PlatformNode platform;
                  // The last byte packs device and function: 0x0F >> 3 is device 1, and 0x0F & 7
                  // is function 7.
                  const REVEVAD_HOST_DEVICE_INFO unlisted = platform.located({0, 0x13, 0x0F});
                  EXPECT_EQ(+unlisted.pciDevice, 1);
                  EXPECT_EQ(+unlisted.pciFunction, 7);
                  EXPECT_EQ(+unlisted.slotNumber, 255);
                  // All ones is what a PCI configuration read gives when no device answers, so the
                  // read succeeds even for an absent device.
                  EXPECT_EQ(+unlisted.vendorId, 0xFFFF);
                  // Same bus as the controller, another device.
                  EXPECT_EQ(platform.located({0, 6, 2 << 3}).slotNumber, 255);
              }),
              0);
}

TEST(X86LinuxOs, WithoutARoutingTableThePresetSlotStays)
{
    // The routing table is fetched once per process.
    EXPECT_EQ(runInChild([] {
                  // The environment setting bypasses the ROM, and with it the routing table. The
                  // preset 77 is neither the listed slot 3 nor the usual 255, so finding it
                  // afterwards shows that the caller's own value was kept.
                  PlatformNode platform(R"(, "system": {"environment": {"REVEVAD_BYPASS_X86_ROM": "1"}})");
                  const REVEVAD_HOST_DEVICE_INFO info = platform.located({0, 6, 0}, 77);
                  EXPECT_EQ(+info.slotNumber, 77);
                  // The identity comes from configuration space and therefore does not need the
                  // ROM.
                  EXPECT_EQ(+info.vendorId, word(configOf("0000:06:00.0"), 0));
              }),
              0);
}

// Two controllers at bus 6, device 0, function 0: one in domain 0, one in domain 3. The
// routing table, which has no domain, lists the first alone.
TEST(X86LinuxOs, AControllerOfAnotherDomainHasItsOwnIdentityAndNoSlotFromTheRoutingTable)
{
    // The routing table is fetched once per process.
    EXPECT_EQ(runInChild([] {
                  TestSupport::SimulatedMachine machine(R"({"controllers": [
  {"model": "Vantis Quorvel", "family": "legacy", "slot": 3, "serialNumber": "S0", "firmware": "2.14",
   "pci": {"bus": 6, "device": 0, "function": 0}, "drives": []},
  {"model": "Vantis Mundal", "family": "sas", "slot": 5, "serialNumber": "S1", "firmware": "2.14",
   "pci": {"domain": 3, "bus": 6, "device": 0, "function": 0}, "drives": []}]})");
                  bool ok = true;
                  X86LinuxOs node(ok);
                  const struct {
                      const char* name;
                      LinuxOsPciAddress address;
                      // The second controller is described with slot 5 but expects 255: the
                      // table's entry for bus 6 must not be applied to domain 3, and no other
                      // source supplies the slot.
                      std::uint16_t slot;
                  } cases[] = {{"0000:06:00.0", {0, 6, 0}, 3}, {"0003:06:00.0", {3, 6, 0}, 255}};
                  for (const auto& c : cases) {
                      SCOPED_TRACE(c.name);
                      const std::vector<std::uint8_t> config = configOf(c.name);
                      LinuxOsPciAddress address = c.address;
                      REVEVAD_HOST_DEVICE_INFO info{};
                      // Reset for each case, so that slot 3 from the first controller cannot carry
                      // over into the second.
                      info.slotNumber = 255;
                      EXPECT_EQ(node.read(&address, &info), Result::success);
                      EXPECT_EQ(+info.pciDomain, +c.address.domain);
                      EXPECT_EQ(+info.slotNumber, c.slot);
                      EXPECT_EQ(+info.vendorId, word(config, 0));
                      EXPECT_EQ(+info.boardId, static_cast<std::uint32_t>(word(config, 0x2C)) << 16 | word(config, 0x2E));
                  }
              }),
              0);
}

TEST(X86LinuxOs, VariablesAreReadAndWrittenThroughTheRom)
{
    PlatformNode platform;
    // The filler 0xEE occurs nowhere in the expected value, so a byte the read failed to write
    // would show.
    std::vector<std::uint8_t> value(3, 0xEE);
    EXPECT_EQ(platform.variable(systemEVRead, "TQHIPL", value), Result::success);
    EXPECT_EQ(value, (std::vector<std::uint8_t>{0, 1, 2}));
    // Codes 3 and 0 are handled as reads as well: the refilled buffer ends up with the variable's
    // last byte, 2, instead of 0xEE.
    for (const std::uint32_t operation : {3u, 0u}) {
        value.assign(3, 0xEE);
        EXPECT_EQ(platform.variable(operation, "TQHIPL", value), Result::success) << operation;
        EXPECT_EQ(value[2], 2);
    }
    std::vector<std::uint8_t> order = {0x02};
    EXPECT_EQ(platform.variable(systemEVWrite, "TQHORD", order), Result::success);
    // The machine file keeps the value as hexadecimal text, so the byte 0x02 appears as "02".
    EXPECT_NE(platform.machine.fileText().find("\"TQHORD\": \"02\""), std::string::npos);
    std::vector<std::uint8_t> untouched(4, 0xEE);
    EXPECT_EQ(platform.variable(systemEVRead, "NOSUCH", untouched), Result::notSupported);
    // A failed read must leave the caller's buffer alone.
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(4, 0xEE));
    // Writing to an unknown name is refused and does not create the variable.
    EXPECT_EQ(platform.variable(systemEVWrite, "NOSUCH", order), Result::notSupported);
}

TEST(X86LinuxOs, WithoutTheRomOrItsPrivilegeVariablesAreNotReached)
{
    // The first machine bypasses the ROM; the second has one, but its user with uid 1000 lacks the
    // privilege to call it. Both end in the same result.
    for (const char* extra : {R"(, "system": {"environment": {"REVEVAD_BYPASS_X86_ROM": "1"}})",
                              R"(, "user": {"name": "operator", "uid": 1000})"}) {
        PlatformNode platform(extra);
        std::vector<std::uint8_t> value(3, 0);
        EXPECT_EQ(platform.variable(systemEVRead, "TQHIPL", value), Result::notSupported) << extra;
    }
    // A part before the x86 part refused the host: the ROM is not mapped.
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    // Going in as false, this stands for the refusal of an earlier part, and the constructor must
    // not turn it back to true.
    bool ok = false;
    OperatingSystem::X86K24RokvaleLinuxOs refused(ok);
    EXPECT_FALSE(ok);
    // The flag covers the whole process, so this check also depends on the nodes of the loop above
    // having been destroyed.
    EXPECT_FALSE(isRomInitialized);
    std::vector<std::uint8_t> value(3, 0);
    REVEVAD_SYSTEM_EV_REQUEST record{"TQHIPL", value.data(), 3};
    SystemEVRequestStruct request{systemEVRead, &record};
    EXPECT_EQ(refused.write(nullptr, &request), Result::notSupported);
}

TEST(X86LinuxOs, TheHealthDriverPathReachesTheVariablesWhenTheDriverIsThere)
{
    EXPECT_EQ(runInChild([] {
                  PlatformNode platform;
                  // From here on the node's variable requests go through the health driver instead
                  // of the ROM.
                  platform.node.useHealthDriver(true);
                  std::vector<std::uint8_t> value(3, 0xEE);
                  EXPECT_EQ(platform.variable(systemEVRead, "TQHIPL", value), Result::success);
                  EXPECT_EQ(value, (std::vector<std::uint8_t>{0, 1, 2}));
                  // On this path a value to write is passed as terminated text, not as raw bytes
                  // as with the ROM. The length of 1 in the record counts bytes of the variable,
                  // not the characters of "0x05".
                  std::vector<char> text = {'0', 'x', '0', '5', '\0'};
                  REVEVAD_SYSTEM_EV_REQUEST record{"TQHORD", text.data(), 1};
                  SystemEVRequestStruct request{systemEVWrite, &record};
                  EXPECT_EQ(platform.node.write(nullptr, &request), Result::success);
                  EXPECT_NE(platform.machine.fileText().find("\"TQHORD\": \"05\""), std::string::npos);
                  EXPECT_EQ(platform.variable(systemEVRead, "NOSUCH", value), Result::notSupported);
              }),
              0);
    EXPECT_EQ(runInChild([] {
                  // The ROM is not bypassed on this machine, so the refusal shows that a node told
                  // to use the health driver does not fall back to the ROM when the driver is
                  // absent.
                  PlatformNode platform(R"(, "system": {"healthDriver": false})");
                  platform.node.useHealthDriver(true);
                  std::vector<std::uint8_t> value(3, 0);
                  EXPECT_EQ(platform.variable(systemEVRead, "TQHIPL", value), Result::notSupported);
              }),
              0);
}
