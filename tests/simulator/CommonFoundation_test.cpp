/*
 * Calls the common functions for the IPL table, physical memory and removable media while a
 * simulated machine stands in for the hardware. The functions take no machine as an argument; the
 * fixture only has to keep one alive while they run.
 */
#include <map>

#include <gtest/gtest.h>

#include "common/IPLTable.h"
#include "common/PhysicalMemory.h"
#include "common/RemovableMedia.h"
#include "support/SimulatedMachine.h"

namespace {

using Common::getRemovableMediaDevices;
using Common::mountDevice;
using Common::unmountDevice;

// The common foundation's machine-touching code over the simulated platform.
class CommonFoundationTest : public ::testing::Test {
protected:
    // Built anew for every test, so a mount made in one does not carry over to another.
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
};

TEST_F(CommonFoundationTest, IplTableComesFromTheSimulatedRom)
{
    Collection::IPLTable::Entries table;
    Collection::IPLTable::load(table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(Collection::IPLTable::getEntry(table, 0).pciBus, 6);
    EXPECT_EQ(Collection::IPLTable::getEntry(table, 0).description, Common::istring("Array controller"));
    EXPECT_EQ(Collection::IPLTable::getEntry(table, 1).typeName, Common::istring("ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"));
}

TEST_F(CommonFoundationTest, RomAreaReadsAndOtherMemoryIsRefused)
{
    char signature[6] = {};
    // Six bytes from here end at 0xFFFEF, just below the 1 MiB mark.
    const std::uint64_t address = 0xFFFEA;
    const std::uint32_t length = 6;
    ASSERT_TRUE(Common::readPhysicalMemory(&address, signature, &length));
    // The buffer has no closing zero, so the length has to be given.
    EXPECT_EQ(std::string(signature, 6), "TARSEL");
    const std::uint64_t high = 0x10000000;
    EXPECT_FALSE(Common::readPhysicalMemory(&high, signature, &length));
}

TEST_F(CommonFoundationTest, RemovableMediaAreOfferedMountedAndUnmounted)
{
    std::map<std::string, std::string> devices;
    ASSERT_TRUE(getRemovableMediaDevices(devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.begin()->first, "/dev/disk/by-id/usb-Stick_A-0:0-part1");
    // Reads like the link's file name without `usb-` and with the underscore as a blank.
    EXPECT_EQ(devices.begin()->second, "Stick A-0:0-part1");
    EXPECT_TRUE(mountDevice(devices.begin()->first, "/tmp/simulated-foundation/mnt"));
    EXPECT_TRUE(unmountDevice(devices.begin()->first));
    // The device is no longer mounted, so a second unmount must fail.
    EXPECT_FALSE(unmountDevice(devices.begin()->first));
}

} // namespace
