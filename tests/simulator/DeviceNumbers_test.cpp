// The device numbers of the simulated disks and block-driver nodes on large machines: past
// the 256 disks the SCSI-disk majors hold, and past the controllers whose block-driver majors
// would reach the SCSI-disk majors, every node keeps a number of its own.
#include <optional>
#include <set>

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "platform/kernel/VorkDriverInterface.h"
#include "simulator/devices/controllers/ControllerView.h"

TEST(DeviceNumbers, DisksAreNumberedAsTheKernelNumbersThem)
{
    struct Case {
        unsigned disk;
        unsigned partition;
        unsigned major;
        unsigned minor;
    };
    const Case cases[] = {
        {0, 0, 8, 0},     {0, 15, 8, 15},    {15, 1, 8, 241},  {16, 0, 65, 0},    {127, 0, 71, 240},
        {128, 0, 128, 0}, {255, 0, 135, 240}, {256, 0, 8, 256}, {272, 2, 65, 258}, {1279, 0, 135, 1264},
    };
    for (const Case& c : cases) {
        const dev_t number = Simulator::diskNumber(c.disk, c.partition);
        EXPECT_EQ(major(number), c.major) << c.disk;
        EXPECT_EQ(minor(number), c.minor) << c.disk;
    }
}

TEST(DeviceNumbers, EveryDiskOfALargeMachineHasANumberOfItsOwn)
{
    std::set<dev_t> numbers;
    constexpr unsigned disks = 2048;
    for (unsigned disk = 0; disk < disks; ++disk) {
        for (unsigned partition = 0; partition < Simulator::DISK_MINORS; ++partition)
            numbers.insert(Simulator::diskNumber(disk, partition));
    }
    EXPECT_EQ(numbers.size(), disks * Simulator::DISK_MINORS);
}

// A device node's number leads back to its disk and partition; a number of no SCSI-disk major
// leads to none.
TEST(DeviceNumbers, EveryDiskNumberLeadsBackToItsDisk)
{
    for (unsigned disk = 0; disk < 2048; ++disk) {
        for (unsigned partition = 0; partition < Simulator::DISK_MINORS; ++partition) {
            const std::optional<Simulator::DiskPlace> place = Simulator::diskPlaceOf(Simulator::diskNumber(disk, partition));
            ASSERT_TRUE(place.has_value()) << disk;
            EXPECT_EQ(place->index, disk);
            EXPECT_EQ(place->partition, partition) << disk;
        }
    }
    for (const unsigned other : {1u, 7u, 72u, Kernel::Vork::FIRST_MAJOR, 136u})
        EXPECT_FALSE(Simulator::diskPlaceOf(makedev(other, 0)).has_value()) << other;
}

TEST(DeviceNumbers, BlockDriverMajorsPassOverTheDiskMajors)
{
    EXPECT_EQ(Simulator::vorkMajorOf(0), Kernel::Vork::FIRST_MAJOR);
    EXPECT_EQ(Simulator::vorkMajorOf(23), 127u);
    EXPECT_EQ(Simulator::vorkMajorOf(24), 136u);
    std::set<unsigned> diskMajors;
    for (unsigned disk = 0; disk < 256; disk += 16)
        diskMajors.insert(major(Simulator::diskNumber(disk, 0)));
    constexpr unsigned controllers = 64;
    for (unsigned controller = 0; controller < controllers; ++controller) {
        const unsigned number = Simulator::vorkMajorOf(controller);
        EXPECT_EQ(diskMajors.count(number), 0u) << controller;
        EXPECT_EQ(Simulator::vorkControllerOf(number), controller);
    }
    for (const unsigned number : diskMajors)
        EXPECT_FALSE(Simulator::vorkControllerOf(number).has_value()) << number;
    EXPECT_FALSE(Simulator::vorkControllerOf(Kernel::Vork::FIRST_MAJOR - 1).has_value());
}
