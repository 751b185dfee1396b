// Discovery over the built library on simulated machines: the program's start-up, the
// top-level rescan and the re-enumeration of every controller, as a command that names all
// controllers runs them. Each discovery runs in a child process of its own (the simulated
// host and the library are chosen once per process); the child writes the tree it found, one
// line per device, and the test reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cli/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceAssociation.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

// One device of the tree: its type, unique id, the line of its parent (-1 for the root) and
// the number of devices each of its associations lists.
struct TreeDevice {
    std::string type;
    std::string id;
    int parent = -1;
    std::map<std::string, std::size_t> associations;
};

using Tree = std::vector<TreeDevice>;

std::string textOf(const Core::Device& device, const char* name)
{
    return device.HasAttribute(name) ? std::string(device.GetValueFor(name).c_str()) : std::string();
}

void writeTree(std::ostream& out, const Common::shared_ptr<Core::Device>& device, int parent, int& line)
{
    const int own = line++;
    out << parent << '\t' << textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_TYPE) << '\t'
        << textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    for (auto association = device->BeginAssociation(); association != device->EndAssociation(); ++association) {
        out << '\t' << (*association)->GetName().c_str() << '=' << (*association)->GetDeviceCount();
    }
    out << '\n';
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        writeTree(out, *child, own, line);
    }
}

// The controller information read, which publishes a controller's status, is not part of
// this program yet; the discoveries below a controller want a good status, so the test gives
// each controller the status that read gives a healthy one.
void standInForTheInformationRead(Core::Device& device)
{
    namespace Controller = Interface::StorageMod::ArrayController;
    if (device.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        device.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK));
    }
}

void reenumerateControllers(const Common::shared_ptr<Core::Device>& root)
{
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
        standInForTheInformationRead(**child);
        ApplicationReenumeratePredicate predicate(false);
        (*child)->Reenumerate(predicate);
    }
}

// In the child: discovery on the machine, then as many rediscoveries as asked (a top-level
// rescan and the controllers again), the tree into the file.
[[noreturn]] void discoverInChild(const std::string& machine, const std::string& locks, const std::string& output,
                                  int rediscoveries)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    setenv("ZAMXE_LOCK_FILES_DIR", locks.c_str(), 1);
    applyOperationFilter(true);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    if (root) {
        reenumerateControllers(root);
        for (int pass = 0; pass < rediscoveries; ++pass) {
            TopLevelReenumeratePredicate predicate(root);
            CYUDModRoot::Rescan(false, predicate);
            reenumerateControllers(root);
        }
    }
    std::ofstream out(output);
    int line = 0;
    if (root) {
        writeTree(out, root, -1, line);
    }
    out.close();
    std::_Exit(root ? 0 : 1);
}

class DiscoveryTree : public ::testing::Test {
protected:
    // A copy of the machine file, so that the run changes nothing in the tree.
    std::string machine(const std::string& name)
    {
        const std::string copy = m_folder.file(name);
        std::filesystem::copy_file(std::string(STOVANE_MACHINES) + "/" + name, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }

    Tree discover(const std::string& machineFile, int rediscoveries = 0)
    {
        const std::string output = m_folder.file("tree.txt");
        const pid_t child = fork();
        if (child == 0) {
            discoverInChild(machineFile, m_folder.path().string(), output, rediscoveries);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "discovery did not finish";
        return readTree(output);
    }

    static Tree readTree(const std::string& file)
    {
        Tree tree;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            TreeDevice device;
            std::string parent;
            std::getline(fields, parent, '\t');
            std::getline(fields, device.type, '\t');
            std::getline(fields, device.id, '\t');
            device.parent = std::stoi(parent);
            std::string association;
            while (std::getline(fields, association, '\t')) {
                const std::size_t equals = association.find('=');
                device.associations[association.substr(0, equals)] = std::stoul(association.substr(equals + 1));
            }
            tree.push_back(device);
        }
        return tree;
    }

    TestSupport::TempDirectory m_folder{"stovane-discovery"};
};

// The devices of the type whose parent is the device at the line.
std::vector<std::size_t> childrenOfType(const Tree& tree, int parent, const std::string& type)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (tree[i].parent == parent && tree[i].type == type) {
            found.push_back(i);
        }
    }
    return found;
}

int lineOf(const Tree& tree, const std::string& id)
{
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (tree[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::size_t countOf(const TreeDevice& device, const std::string& association)
{
    const auto found = device.associations.find(association);
    return found != device.associations.end() ? found->second : 0;
}

const std::string CONTROLLER = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const std::string PHYSICAL_DRIVE = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const std::string ARRAY = "ATTR_VALUE_TYPE_ARRAY";
const std::string LOGICAL_DRIVE = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const std::string ENCLOSURE = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const std::string DRIVE_CAGE = "ATTR_VALUE_TYPE_DRIVE_CAGE";

nlohmann::json readMachine(const std::string& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The line of the enclosure of the controller's line whose key begins with the serial number.
int enclosureLine(const Tree& tree, int controller, const std::string& serialNumber)
{
    for (std::size_t line : childrenOfType(tree, controller, ENCLOSURE)) {
        if (tree[line].id.find(",SE:" + serialNumber) != std::string::npos) {
            return static_cast<int>(line);
        }
    }
    return -1;
}

// Each enclosure of the controller is a child of it with one drive cage, and each drive sits
// in the cage of the enclosure at its port and box; the controller holds no drive itself.
void expectEnclosuresOf(const Tree& tree, int controller, const nlohmann::json& described)
{
    const std::string id = tree[static_cast<std::size_t>(controller)].id;
    EXPECT_EQ(childrenOfType(tree, controller, ENCLOSURE).size(), described["enclosures"].size()) << id;
    EXPECT_TRUE(childrenOfType(tree, controller, PHYSICAL_DRIVE).empty()) << id;
    std::map<std::string, int> cages;
    for (const nlohmann::json& enclosure : described["enclosures"]) {
        const int line = enclosureLine(tree, controller, enclosure["serialNumber"].get<std::string>());
        ASSERT_GE(line, 0) << id << " " << enclosure;
        const std::vector<std::size_t> found = childrenOfType(tree, line, DRIVE_CAGE);
        ASSERT_EQ(found.size(), 1U) << tree[static_cast<std::size_t>(line)].id;
        const std::string port = enclosure["port"].get<std::string>();
        EXPECT_EQ(tree[found[0]].id.substr(tree[found[0]].id.size() - port.size()), port) << tree[found[0]].id;
        cages[port + ":" + std::to_string(enclosure["box"].get<int>())] = static_cast<int>(found[0]);
    }
    std::size_t number = 0;
    for (const nlohmann::json& drive : described["drives"]) {
        const std::string driveId = id + ",PD:" + std::to_string(number++);
        const int line = lineOf(tree, driveId);
        ASSERT_GE(line, 0) << driveId;
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].type, PHYSICAL_DRIVE) << driveId;
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].parent,
                  cages[drive["port"].get<std::string>() + ":" + std::to_string(drive["box"].get<int>())])
            << driveId;
    }
}

// Each local array controller of the machine file is a child of the root keyed by its serial
// number, with its enclosures, their cages and drives, one array per array and, below each
// array, its logical drives numbered in order across the controller. A controller whose
// logical-drive reads fail (by index in the file) keeps neither drives nor arrays: both
// discoveries read the drives' roles from the logical drives.
void expectControllersOf(const Tree& tree, const nlohmann::json& machine, const std::set<std::size_t>& failing = {})
{
    std::size_t index = 0;
    for (const nlohmann::json& controller : machine["controllers"]) {
        if (controller.value("driver", "") == "fibre") {
            ++index;
            continue;
        }
        const std::string id = "AC:" + controller["serialNumber"].get<std::string>();
        const int line = lineOf(tree, id);
        ASSERT_GE(line, 0) << id;
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].parent, 0) << id;
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].type, CONTROLLER);
        const std::vector<std::size_t> arrays = childrenOfType(tree, line, ARRAY);
        if (failing.count(index) != 0) {
            EXPECT_EQ(lineOf(tree, id + ",PD:0"), -1) << id;
            EXPECT_TRUE(arrays.empty()) << id;
            ++index;
            continue;
        }
        expectEnclosuresOf(tree, line, controller);
        ASSERT_EQ(arrays.size(), controller["arrays"].size()) << id;
        unsigned logicalDrive = 0;
        for (std::size_t a = 0; a < arrays.size(); ++a) {
            EXPECT_EQ(tree[arrays[a]].id, id + ",A:" + std::to_string(a));
            const nlohmann::json& described = controller["arrays"][a];
            EXPECT_EQ(countOf(tree[arrays[a]], "ASSOCIATION_DATA_DRIVE"), described["drives"].size()) << tree[arrays[a]].id;
            EXPECT_EQ(countOf(tree[arrays[a]], "ASSOCIATION_SPARE_DRIVE"), described.value("spares", nlohmann::json::array()).size())
                << tree[arrays[a]].id;
            const std::vector<std::size_t> drives = childrenOfType(tree, static_cast<int>(arrays[a]), LOGICAL_DRIVE);
            ASSERT_EQ(drives.size(), controller["arrays"][a]["logicalDrives"].size()) << tree[arrays[a]].id;
            for (std::size_t d : drives) {
                EXPECT_EQ(tree[d].id, id + ",LD:" + std::to_string(logicalDrive++));
            }
        }
        ++index;
    }
}

TEST_F(DiscoveryTree, TheDemoMachineGivesItsControllersDrivesArraysAndLogicalDrives)
{
    const std::string file = machine("demo.json");
    const Tree tree = discover(file);
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].type, "ATTR_VALUE_TYPE_MOD_ROOT");
    expectControllersOf(tree, readMachine(file));
    std::size_t controllers = 0;
    for (const TreeDevice& device : tree) {
        controllers += device.type == CONTROLLER ? 1 : 0;
    }
    EXPECT_EQ(controllers, 2U) << "the two local controllers; the Fibre Channel storage system is not reached yet";
}

TEST_F(DiscoveryTree, AFailingStatusReadLeavesThatControllerWithoutDrivesOrArrays)
{
    const std::string file = machine("demo.json");
    nlohmann::json faulted = readMachine(file);
    faulted["faults"] = nlohmann::json::array(
        {{{"kind", "status"}, {"controller", 0}, {"controllerCommand", "0x12"}, {"commandStatus", 4}}});
    std::ofstream(file) << faulted.dump(2);
    const Tree tree = discover(file);
    expectControllersOf(tree, faulted, {0});
}

TEST_F(DiscoveryTree, AControllerThatVanishesLeavesTheTreeAtTheNextDiscovery)
{
    const std::string file = machine("demo.json");
    nlohmann::json faulted = readMachine(file);
    // One discovery looks the controller's driver entry up some ten times: it is there for the
    // first and gone within the rediscoveries after it.
    faulted["faults"] = nlohmann::json::array({{{"kind", "vanish"}, {"controller", 0}, {"afterDiscoveries", 20}}});
    std::ofstream(file) << faulted.dump(2);
    const std::string gone = "AC:" + faulted["controllers"][0]["serialNumber"].get<std::string>();
    const std::string kept = "AC:" + faulted["controllers"][1]["serialNumber"].get<std::string>();
    EXPECT_GE(lineOf(discover(file), gone), 0) << "the first discovery finds it";
    const Tree tree = discover(file, 3);
    EXPECT_EQ(lineOf(tree, gone), -1);
    EXPECT_GE(lineOf(tree, kept), 0);
    EXPECT_EQ(lineOf(tree, gone + ",PD:0"), -1) << "nothing of it stays behind";
}

TEST_F(DiscoveryTree, EnclosuresWhoseBusParametersFailVanishAndTheirDrivesStayOnTheController)
{
    const std::string file = machine("demo.json");
    nlohmann::json faulted = readMachine(file);
    faulted["faults"] = nlohmann::json::array(
        {{{"kind", "status"}, {"controller", 1}, {"controllerCommand", "0x65"}, {"commandStatus", 4}}});
    std::ofstream(file) << faulted.dump(2);
    const Tree tree = discover(file);
    const nlohmann::json& described = faulted["controllers"][1];
    const int line = lineOf(tree, "AC:" + described["serialNumber"].get<std::string>());
    ASSERT_GE(line, 0);
    EXPECT_TRUE(childrenOfType(tree, line, ENCLOSURE).empty());
    EXPECT_EQ(childrenOfType(tree, line, PHYSICAL_DRIVE).size(), described["drives"].size());
    const int other = lineOf(tree, "AC:" + faulted["controllers"][0]["serialNumber"].get<std::string>());
    EXPECT_EQ(childrenOfType(tree, other, ENCLOSURE).size(), 1U) << "the other controller keeps its enclosure";
}

}  // namespace
