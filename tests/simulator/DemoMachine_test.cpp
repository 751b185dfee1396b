/*
 * Builds a simulated machine from the demo machine file and looks at it through the host
 * interface: sysfs files, a generic SCSI node, the CSMI node with its ioctl, and dlopen. The
 * expected values tie the tests to the contents of demo.json, so a change to that file can require
 * a change here.
 */
#include <fstream>
#include <sstream>

#include <dlfcn.h>
#include <fcntl.h>

#include <gtest/gtest.h>

#include "platform/ProductCatalog.h"
#include "platform/kernel/CsmiInterface.h"
#include "platform/kernel/FibreChannelLibrary.h"
#include "support/AdapterMachine.h"
#include "support/FileText.h"

namespace {

std::string demoText()
{
    return TestSupport::fileText(std::string(STOVANE_MACHINES) + "/demo.json");
}

TEST(DemoMachineTest, DemoHoldsEveryKindOfAdapter)
{
    TestSupport::SimulatedMachine machine(demoText());
    Platform::HostIo& host = Platform::host();
    EXPECT_EQ(TestSupport::hostFileText("/sys/class/scsi_host/host3/proc_name"), "mpt2sas\n");
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/3:0:2:0/vendor"), "ATA     \n");
    // This is a SCSI INQUIRY for 36 bytes; a first byte of zero stands for a connected disk.
    EXPECT_EQ(TestSupport::sendGeneric("/dev/sg2", {0x12, 0, 0, 0, 36, 0}, 36).data[0], 0x00);
    EXPECT_EQ(host.access(Kernel::Csmi::NODE_PATH, F_OK), 0);
    // The checks for absence matter as much: this node and the second library must not be found.
    EXPECT_EQ(host.access("/proc/driver/tvork/tvork2", F_OK), -1);
    void* emulex = host.dlopen((std::string(Kernel::Fibre::LIBRARY_DIRECTORY) + "/" + Kernel::Fibre::EMULEX_LIBRARY).c_str(), RTLD_NOW);
    EXPECT_NE(emulex, nullptr);
    EXPECT_EQ(host.dlopen((std::string(Kernel::Fibre::LIBRARY_DIRECTORY) + "/" + Kernel::Fibre::QLOGIC_LIBRARY).c_str(), RTLD_NOW), nullptr);
}

// The demo's CSMI adapters are of the host bus adapter models the program shows.
TEST(DemoMachineTest, DemoCsmiAdaptersAreHostBusAdapterModels)
{
    TestSupport::SimulatedMachine machine(demoText());
    Kernel::Csmi::ControllerConfigurationBuffer configuration{};
    // The header's length and timeout are filled in before the ioctl is sent.
    configuration.header.length = sizeof configuration;
    configuration.header.timeout = Kernel::Csmi::TIMEOUT_SECONDS;
    const int descriptor = Platform::host().open(Kernel::Csmi::NODE_PATH, O_RDONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(Platform::host().ioctl(descriptor, Kernel::Csmi::GET_CONTROLLER_CONFIGURATION, &configuration), 0);
    Platform::host().close(descriptor);
    // The two halves of the board id are exchanged before it is compared with the catalogue's
    // range.
    const std::uint32_t subsystemId = ProductCatalog::exchangedHalves(configuration.boardId);
    EXPECT_GE(subsystemId, ProductCatalog::firstHostBusAdapterSubsystemId);
    EXPECT_LE(subsystemId, ProductCatalog::lastHostBusAdapterSubsystemId);
}

} // namespace
