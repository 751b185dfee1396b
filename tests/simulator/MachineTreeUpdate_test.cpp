// The generated tree brought up to date in parts: after any change of the controllers it must
// be the tree a whole build of the changed machine gives, entry for entry; a change beside the
// controllers, or parts that share an entry, leave the update to a whole build.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/host/MachineTree.h"
#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineFileReader.h"
#include "support/FileText.h"

using Simulator::FileTree;
using Simulator::Machine;

namespace {

Machine demoMachine()
{
    const Simulator::MachineReadResult read =
        Simulator::readMachine(TestSupport::fileText(std::string(STOVANE_MACHINES) + "/demo.json"), "demo.json");
    EXPECT_TRUE(read.ok) << read.message;
    return read.machine;
}

Simulator::LogicalDriveDescription& firstLogicalDrive(Machine& machine, std::size_t controller)
{
    return machine.controllers.at(controller).arrays.at(0).logicalDrives.at(0);
}

// A second logical drive like the array's first, under a number no other drive has.
void addLogicalDrive(Machine& machine, std::size_t controller)
{
    auto& drives = machine.controllers.at(controller).arrays.at(0).logicalDrives;
    Simulator::LogicalDriveDescription added = drives.at(0);
    added.number = 40;
    added.uniqueId = "600508B1001C0000000000000000ABCD";
    added.partitions.clear();
    added.mountPoint.clear();
    drives.push_back(added);
}

} // namespace

// The demo machine, its controllers on the block driver and on the SCSI-generic path.
class MachineTreeUpdate : public testing::TestWithParam<const char*> {
protected:
    static Machine machineOnDriver()
    {
        Machine machine = demoMachine();
        for (Simulator::ControllerDescription& controller : machine.controllers) {
            if (controller.driver == "tvork")
                controller.driver = GetParam();
        }
        return machine;
    }
};

INSTANTIATE_TEST_SUITE_P(Drivers, MachineTreeUpdate, testing::Values("tvork", "sg"));

TEST_P(MachineTreeUpdate, EveryChangeOfTheControllersGivesTheTreeOfAWholeBuild)
{
    const Machine before = machineOnDriver();
    ASSERT_GE(before.controllers.size(), 3u);
    const std::size_t last = before.controllers.size() - 1;
    // Each change with the controllers it touches, as the machine's store names them.
    const struct {
        const char* name;
        std::vector<std::size_t> touched;
        std::function<void(Machine&)> change;
    } cases[] = {
        {"a logical drive registered on the last controller", {last}, [&](Machine& m) { addLogicalDrive(m, last); }},
        {"a logical drive registered on the first controller, moving every later disk", {0},
         [](Machine& m) { addLogicalDrive(m, 0); }},
        {"a logical drive no longer registered", {1}, [](Machine& m) { firstLogicalDrive(m, 1).visible = false; }},
        {"a logical drive deleted", {0}, [](Machine& m) { m.controllers.at(0).arrays.at(0).logicalDrives.erase(
                                               m.controllers.at(0).arrays.at(0).logicalDrives.begin()); }},
        {"a logical drive resized", {1}, [](Machine& m) { firstLogicalDrive(m, 1).sizeBytes *= 2; }},
        {"a partition mounted", {1}, [](Machine& m) { firstLogicalDrive(m, 1).partitions.push_back({1000000000, "/srv"}); }},
        {"a drive replaced", {0}, [](Machine& m) { m.controllers.at(0).drives.at(0).serialNumber = "NEWSERIAL001"; }},
        {"two controllers changed at once", {last, 0},
         [&](Machine& m) {
             addLogicalDrive(m, 0);
             firstLogicalDrive(m, last).visible = false;
         }},
        {"nothing the tree shows", {}, [](Machine&) {}},
    };
    for (const auto& [name, touched, change] : cases) {
        const Simulator::RuntimeState runtime;
        Machine after = before;
        change(after);
        const Simulator::GeneratedTree whole = Simulator::buildMachineTree(after, runtime);
        for (const Simulator::ChangedControllers& named : {Simulator::ChangedControllers{}, Simulator::ChangedControllers{touched}}) {
            SCOPED_TRACE(std::string(name) + (named ? ", the controllers changed named" : ""));
            Simulator::GeneratedTree updated = Simulator::buildMachineTree(before, runtime);
            ASSERT_TRUE(Simulator::updateMachineTree(updated, before, after, runtime, named));
            EXPECT_TRUE(updated.files == whole.files);
            EXPECT_EQ(updated.partitionLines, whole.partitionLines);
            ASSERT_NE(updated.files.find("/proc/partitions", true), nullptr);
            EXPECT_EQ(updated.files.find("/proc/partitions", true)->content, whole.files.find("/proc/partitions", true)->content);
            EXPECT_EQ(updated.disks.byVorkPlace, whole.disks.byVorkPlace);
            EXPECT_EQ(updated.disks.byLogicalDrive, whole.disks.byLogicalDrive);
            ASSERT_EQ(updated.disks.usageCountFiles.size(), whole.disks.usageCountFiles.size());
            for (std::size_t d = 0; d < whole.disks.usageCountFiles.size(); ++d)
                EXPECT_EQ(updated.disks.usageCountFiles[d].path, whole.disks.usageCountFiles[d].path);
            EXPECT_EQ(Simulator::sameTree(before, after, named), std::string(name) == "nothing the tree shows");
        }
    }
}

TEST(MachineTreeWholeBuild, ChangesBesideTheControllersAndRemovedNodesNeedOne)
{
    const Machine before = demoMachine();
    const Simulator::RuntimeState runtime;
    Machine after = before;
    after.user.uid = 1000;
    Simulator::GeneratedTree tree = Simulator::buildMachineTree(before, runtime);
    EXPECT_FALSE(Simulator::updateMachineTree(tree, before, after, runtime));

    Simulator::RuntimeState removed;
    removed.removedNodes.insert("/dev/sda");
    Simulator::GeneratedTree withRemoval = Simulator::buildMachineTree(before, removed);
    after = before;
    addLogicalDrive(after, 0);
    EXPECT_FALSE(Simulator::updateMachineTree(withRemoval, before, after, removed));
}

TEST(FileTreeParts, APartTakenOutLeavesTheTreeAsIfItHadNeverBeenBuilt)
{
    FileTree parts;
    parts.openPart(0);
    parts.addDirectory("/sys/block");
    parts.addFile("/sys/block/sda/size", "10\n");
    parts.closePart();
    parts.openPart(1);
    parts.addFile("/sys/block/sdb/size", "20\n");
    parts.addLink("/sys/bus/scsi/devices/1:0:0:0", "../../../devices/host1");
    parts.addFile("/sys/devices/host1/type", "0\n");
    parts.closePart();
    parts.removePart(1);
    EXPECT_FALSE(parts.partsOverlap());

    FileTree alone;
    alone.openPart(0);
    alone.addDirectory("/sys/block");
    alone.addFile("/sys/block/sda/size", "10\n");
    alone.closePart();
    EXPECT_TRUE(parts == alone);
    EXPECT_EQ(parts.find("/sys/bus", false), nullptr);
    EXPECT_EQ(parts.list("/sys").value(), (std::vector<std::string>{".", "..", "block"}));

    // A folder one part asked for stays when the part whose entries filled it goes.
    parts.openPart(2);
    parts.addFile("/sys/block/sdc/size", "30\n");
    parts.closePart();
    parts.removePart(0);
    ASSERT_NE(parts.find("/sys/block/sdc/size", false), nullptr);
    EXPECT_EQ(parts.find("/sys/block/sda", false), nullptr);
    parts.removePart(2);
    EXPECT_EQ(parts.find("/sys", false), nullptr);
    EXPECT_FALSE(parts.covers("/sys/block"));
}

TEST(FileTreeParts, AnEntryOfTwoPartsOrOfNoPartMakesThePartsOverlap)
{
    const std::pair<const char*, std::function<void(FileTree&)>> cases[] = {
        {"one file from two parts",
         [](FileTree& tree) {
             tree.openPart(1);
             tree.addFile("/proc/partitions", "");
             tree.closePart();
         }},
        {"a file outside every part", [](FileTree& tree) { tree.addFile("/etc/fstab", ""); }},
        {"an entry removed", [](FileTree& tree) { tree.remove("/proc/partitions"); }},
        {"a folder where a file is",
         [](FileTree& tree) {
             tree.openPart(1);
             tree.addDirectory("/proc/partitions");
             tree.closePart();
         }},
    };
    for (const auto& [name, overlap] : cases) {
        SCOPED_TRACE(name);
        FileTree tree;
        tree.openPart(0);
        tree.addFile("/proc/partitions", "x");
        tree.addFile("/proc/partitions", "y"); // one part may write an entry again
        tree.addDirectory("/proc");
        tree.closePart();
        tree.openPart(1);
        tree.addDirectory("/proc"); // parts may share folders
        tree.closePart();
        EXPECT_FALSE(tree.partsOverlap());
        overlap(tree);
        EXPECT_TRUE(tree.partsOverlap());
    }
}
