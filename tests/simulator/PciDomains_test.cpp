// Controllers in PCI domains other than 0, as a Linux host shows them: each function below the
// root bus of its own domain in sysfs, under a bus folder that names the domain in /proc, behind
// a bridge of its own domain; the routing table, which has no domain, lists domain 0 alone.
#include <cstdint>
#include <string>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "platform/kernel/VorkDriverInterface.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

namespace {

// A legacy controller in domain 0 and a SAS one in domain 3, both at bus 6, device 0,
// function 0, with different board ids.
const char* const twoDomains = R"({"system": {"makerRoutingFile": true}, "controllers": [
  {"model": "Vantis Quorvel", "family": "legacy", "slot": 3, "serialNumber": "S0", "firmware": "2.14",
   "pci": {"bus": 6, "device": 0, "function": 0}, "drives": []},
  {"model": "Vantis Mundal", "family": "sas", "slot": 5, "serialNumber": "S1", "firmware": "2.14",
   "pci": {"domain": 3, "bus": 6, "device": 0, "function": 0}, "drives": []}]})";

unsigned byteAt(const std::string& config, std::size_t at) { return static_cast<unsigned char>(config[at]); }

unsigned wordAt(const std::string& config, std::size_t at) { return byteAt(config, at) | byteAt(config, at + 1) << 8; }

std::uint32_t subsystemOf(const std::string& config) { return wordAt(config, 0x2C) << 16 | wordAt(config, 0x2E); }

class PciDomainsTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{twoDomains};
};

} // namespace

TEST_F(PciDomainsTest, EachFunctionLiesInItsOwnDomainInSysfsAndProc)
{
    const struct {
        const char* name;
        const char* link;
        const char* proc;
        std::uint32_t subsystem;
    } functions[] = {
        {"0000:06:00.0", "../../../devices/pci0000:00/0000:06:00.0", "/proc/bus/pci/06/00.0", 0x0E114070},
        {"0003:06:00.0", "../../../devices/pci0003:00/0003:06:00.0", "/proc/bus/pci/0003:06/00.0", 0x103C3241},
    };
    for (const auto& function : functions) {
        SCOPED_TRACE(function.name);
        const std::string entry = std::string("/sys/bus/pci/devices/") + function.name;
        EXPECT_EQ(TestSupport::hostLink(entry), function.link);
        const std::string config = TestSupport::hostFileText(entry + "/config");
        ASSERT_EQ(config.size(), 256u);
        EXPECT_EQ(subsystemOf(config), function.subsystem);
        EXPECT_EQ(TestSupport::hostFileText(function.proc), config);
    }
}

TEST_F(PciDomainsTest, TheBridgeInFrontOfAControllerIsInTheControllersDomain)
{
    for (const char* hostBridge : {"0000:00:00.0", "0003:00:00.0"}) {
        const std::string config = TestSupport::hostFileText(std::string("/sys/bus/pci/devices/") + hostBridge + "/config");
        ASSERT_EQ(config.size(), 256u) << hostBridge;
        EXPECT_EQ(wordAt(config, 0x0A), 0x0600u) << hostBridge;
    }
    const std::string bridge = TestSupport::hostFileText("/sys/bus/pci/devices/0003:00:02.0/config");
    ASSERT_EQ(bridge.size(), 256u);
    EXPECT_EQ(wordAt(bridge, 0x0A), 0x0604u);
    EXPECT_EQ(byteAt(bridge, 0x19), 6u);
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/pci/devices/0000:00:02.0/config"), "<missing>");
}

TEST_F(PciDomainsTest, TheDriverReportsTheDomainAndTheRoutingTableListsDomainZeroAlone)
{
    Platform::HostIo& host = Platform::host();
    const int fd = host.open("/dev/tvork/c1d0", O_RDONLY);
    ASSERT_GE(fd, 0);
    Kernel::Vork::PciInformation pci{};
    ASSERT_EQ(host.ioctl(fd, Kernel::Vork::GET_PCI_INFORMATION, &pci), 0);
    host.close(fd);
    EXPECT_EQ(pci.domain, 3);
    EXPECT_EQ(pci.bus, 6);
    // The heading lines, then the bridge and the controller of domain 0 with slot 3.
    EXPECT_EQ(TestSupport::hostFileText("/proc/trspci"),
              "PCI IRQ routing table (\nbus dev  x link bitmap slot\n00 08 00 60 deb8 3\n06 00 00 60 deb8 3\n)\n");
}
