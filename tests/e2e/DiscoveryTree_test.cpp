// Discovery over the built library on simulated machines: the program's start-up, the
// top-level rescan and the re-enumeration of every controller, as a command that names all
// controllers runs them. Each discovery runs in a child process of its own (the simulated
// host and the library are chosen once per process); the child writes the tree it found, one
// line per device, and the test reads it.
#include <gtest/gtest.h>

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

// One device of the tree: its type, unique id, status, the line of its parent (-1 for the
// root) and the number of devices each of its associations lists.
struct TreeDevice {
    std::string type;
    std::string id;
    std::string status;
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
        << textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) << '\t'
        << textOf(*device, Interface::StorageMod::HostBusAdapter::ATTR_NAME_STATUS);
    for (auto association = device->BeginAssociation(); association != device->EndAssociation(); ++association) {
        out << '\t' << (*association)->GetName().c_str() << '=' << (*association)->GetDeviceCount();
    }
    out << '\n';
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        writeTree(out, *child, own, line);
    }
}

// Each device below the root is enumerated twice, as two commands that name it would: the
// discoveries of the second pass see what the information reads of the first pass published
// (a controller's status, a storage system's logical-drive count).
void reenumerateControllers(const Common::shared_ptr<Core::Device>& root)
{
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
        for (int pass = 0; pass < 2; ++pass) {
            ApplicationReenumeratePredicate predicate(false);
            (*child)->Reenumerate(predicate);
        }
    }
}

void performIfOffered(Core::Device& device, const char* name)
{
    if (device.HasOperation(name)) {
        device.PerformOperation(device.GetOperation(name));
    }
}

// The re-enumeration never discovers expanders (nor SEPs on a controller itself); the show
// config command runs both discoveries on each enclosure and then on the controller, as here,
// and the expanders found are enumerated (their phys). A later re-enumeration drops the expanders again.
void discoverEnclosureDevices(const Common::shared_ptr<Core::Device>& device)
{
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        discoverEnclosureDevices(*child);
    }
    const bool enclosure = device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                     Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    const bool controller = device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                      Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (!enclosure && !controller) {
        return;
    }
    performIfOffered(*device, Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_SEPS);
    performIfOffered(*device, Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_EXPANDERS);
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if ((*child)->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER)) {
            ApplicationReenumeratePredicate predicate(false);
            (*child)->Reenumerate(predicate);
        }
    }
}

// In the child: discovery on the machine, then, when asked, the enclosure devices as show
// config discovers them, then as many rediscoveries as
// asked (a top-level rescan and the controllers again), the tree into the file.
[[noreturn]] void discoverInChild(const std::string& machine, const std::string& output,
                                  int rediscoveries, bool enclosureDevices)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    applyOperationFilter(true);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    if (root) {
        reenumerateControllers(root);
        if (enclosureDevices) {
            discoverEnclosureDevices(root);
        }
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

    Tree discover(const std::string& machineFile, int rediscoveries = 0, bool enclosureDevices = false)
    {
        const std::string output = m_folder.file("tree.txt");
        EXPECT_TRUE(E2E::runInChild([&] { discoverInChild(machineFile, output, rediscoveries, enclosureDevices); })) << "discovery did not finish";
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
            std::getline(fields, device.status, '\t');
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
const std::string STORAGE_SYSTEM = "ATTR_VALUE_TYPE_STORAGE_SYSTEM";
const std::string INITIATOR = "ATTR_VALUE_TYPE_INITIATOR";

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

const std::string SEP = "ATTR_VALUE_TYPE_SEP";
const std::string EXPANDER = "ATTR_VALUE_TYPE_EXPANDER";
const std::string PHY = "ATTR_VALUE_TYPE_PHY";
const std::string TAPE_DRIVE = "ATTR_VALUE_TYPE_TAPE_DRIVE";
const std::string DISK_EXTENT = "ATTR_VALUE_TYPE_DISK_EXTENT";

// The emulated controller numbers the enclosure processor of enclosure i 0x400 + i and its
// expander 0x500 + i.
constexpr unsigned SEP_NUMBER_BASE = 0x400;
constexpr unsigned EXPANDER_NUMBER_BASE = 0x500;

// A SAS-family controller's enclosure holds its SEP and, where the file gives it expander
// phys (and the expanders were discovered), its expander; an older-family controller's none.
// The shell discovers no phys of enclosure processors or expanders.
void expectEnclosureDevicesOf(const Tree& tree, int enclosure, const std::string& owner, const nlohmann::json& described,
                              unsigned index, bool sas, bool withExpanders)
{
    const std::string at = tree[static_cast<std::size_t>(enclosure)].id;
    const std::vector<std::size_t> seps = childrenOfType(tree, enclosure, SEP);
    const std::vector<std::size_t> expanders = childrenOfType(tree, enclosure, EXPANDER);
    if (!sas) {
        EXPECT_TRUE(seps.empty() && expanders.empty()) << at;
        return;
    }
    ASSERT_EQ(seps.size(), 1U) << at;
    EXPECT_EQ(tree[seps[0]].id, owner + ",S:" + std::to_string(SEP_NUMBER_BASE + index));
    EXPECT_TRUE(childrenOfType(tree, static_cast<int>(seps[0]), PHY).empty()) << tree[seps[0]].id;
    const unsigned phys = withExpanders ? described.value("expanderPhys", 0U) : 0U;
    ASSERT_EQ(expanders.size(), phys != 0 ? 1U : 0U) << at;
    if (phys != 0) {
        EXPECT_EQ(tree[expanders[0]].id, owner + ",E:" + std::to_string(EXPANDER_NUMBER_BASE + index));
        EXPECT_TRUE(childrenOfType(tree, static_cast<int>(expanders[0]), PHY).empty()) << tree[expanders[0]].id;
    }
}

// Each enclosure of the controller is a child of it with one drive cage, and each drive sits
// in the cage of the enclosure at its port and box; the controller holds no drive itself.
void expectEnclosuresOf(const Tree& tree, int controller, const nlohmann::json& described, bool withExpanders)
{
    const std::string id = tree[static_cast<std::size_t>(controller)].id;
    EXPECT_EQ(childrenOfType(tree, controller, ENCLOSURE).size(), described["enclosures"].size()) << id;
    EXPECT_TRUE(childrenOfType(tree, controller, PHYSICAL_DRIVE).empty()) << id;
    std::map<std::string, int> cages;
    unsigned index = 0;
    for (const nlohmann::json& enclosure : described["enclosures"]) {
        const int line = enclosureLine(tree, controller, enclosure["serialNumber"].get<std::string>());
        ASSERT_GE(line, 0) << id << " " << enclosure;
        expectEnclosureDevicesOf(tree, line, id, enclosure, index++, described["family"] == "sas", withExpanders);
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

// The devices of the type whose ids begin with the owner's.
std::size_t devicesBelow(const Tree& tree, const std::string& owner, const std::string& type)
{
    std::size_t count = 0;
    for (const TreeDevice& device : tree) {
        count += device.type == type && device.id.rfind(owner + ",", 0) == 0 ? 1 : 0;
    }
    return count;
}

// Each drive of the array holds its role there once: data drives the data association,
// spares the spare association, whatever order the associations were published in.
void expectDriveRoles(const Tree& tree, const std::string& owner, const nlohmann::json& controller,
                      const nlohmann::json& array)
{
    std::map<std::string, std::size_t> numbers;
    for (const nlohmann::json& drive : controller["drives"]) {
        numbers[drive["port"].get<std::string>() + ":" + std::to_string(drive["box"].get<int>()) + ":" +
                std::to_string(drive["bay"].get<int>())] = numbers.size();
    }
    const std::pair<const char*, const char*> roles[] = {{"drives", "ASSOCIATION_DATA_DRIVE"},
                                                         {"spares", "ASSOCIATION_SPARE_DRIVE"}};
    for (const auto& [list, association] : roles) {
        for (const nlohmann::json& location : array.value(list, nlohmann::json::array())) {
            const std::string driveId = owner + ",PD:" + std::to_string(numbers.at(location.get<std::string>()));
            const int line = lineOf(tree, driveId);
            ASSERT_GE(line, 0) << driveId;
            EXPECT_EQ(countOf(tree[static_cast<std::size_t>(line)], association), 1U) << driveId << " " << association;
        }
    }
}

// Each local array controller of the machine file is a child of the root keyed by its serial
// number, and so is each storage system reached over Fibre Channel, with its own controller
// below it; each holds its enclosures, their cages and drives, one array per array and, below
// each array, its logical drives numbered in order across the controller. A controller whose
// logical-drive reads fail (by index in the file) keeps neither drives nor arrays: both
// discoveries read the drives' roles from the logical drives.
void expectControllersOf(const Tree& tree, const nlohmann::json& machine, const std::set<std::size_t>& failing = {},
                         bool withExpanders = false)
{
    std::size_t index = 0;
    for (const nlohmann::json& controller : machine["controllers"]) {
        const bool storageSystem = controller.value("driver", "") == "fibre";
        const std::string serialNumber = controller["serialNumber"].get<std::string>();
        const std::string id = (storageSystem ? "SS:" : "AC:") + serialNumber;
        const int line = lineOf(tree, id);
        ASSERT_GE(line, 0) << id;
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].parent, 0) << id;
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].type, storageSystem ? STORAGE_SYSTEM : CONTROLLER);
        if (storageSystem) {
            const int own = lineOf(tree, "AC:" + serialNumber);
            ASSERT_GE(own, 0) << "the storage system's controller " << serialNumber;
            EXPECT_EQ(tree[static_cast<std::size_t>(own)].parent, line);
            EXPECT_EQ(tree[static_cast<std::size_t>(own)].type, CONTROLLER);
        }
        const std::vector<std::size_t> arrays = childrenOfType(tree, line, ARRAY);
        if (failing.count(index) != 0) {
            EXPECT_EQ(lineOf(tree, id + ",PD:0"), -1) << id;
            EXPECT_TRUE(arrays.empty()) << id;
            ++index;
            continue;
        }
        expectEnclosuresOf(tree, line, controller, withExpanders);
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
            for (std::size_t l = 0; l < drives.size(); ++l) {
                EXPECT_EQ(tree[drives[l]].id, id + ",LD:" + std::to_string(logicalDrive++));
                const nlohmann::json partitions = described["logicalDrives"][l].value("partitions", nlohmann::json::array());
                EXPECT_EQ(childrenOfType(tree, static_cast<int>(drives[l]), DISK_EXTENT).size(), partitions.size())
                    << tree[drives[l]].id;
            }
            expectDriveRoles(tree, id, controller, described);
        }
        EXPECT_EQ(devicesBelow(tree, id, TAPE_DRIVE), controller.value("tapes", nlohmann::json::array()).size()) << id;
        ++index;
    }
}

const std::string NON_VANTIS_CONTROLLER = "ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER";
const std::string NON_VANTIS_DRIVE = "ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE";

// The key of a plain adapter's drive: a SAS disk's target port address (its SAS address), a
// SATA disk's serial number (it reports no world-wide name).
std::string plainDriveId(const nlohmann::json& drive)
{
    if (drive.value("protocol", "sas") == "sata") {
        return "NONVTPD:" + drive["serialNumber"].get<std::string>();
    }
    return "NONVTPD:" + drive["sasAddress"].get<std::string>().substr(2);
}

// Each plain adapter is a non-array controller below the root holding its drives.
void expectPlainAdaptersOf(const Tree& tree, const nlohmann::json& machine)
{
    const std::vector<std::size_t> controllers = childrenOfType(tree, 0, NON_VANTIS_CONTROLLER);
    ASSERT_EQ(controllers.size(), machine["hostAdapters"].size());
    for (std::size_t a = 0; a < controllers.size(); ++a) {
        const nlohmann::json& drives = machine["hostAdapters"][a]["drives"];
        EXPECT_EQ(childrenOfType(tree, static_cast<int>(controllers[a]), NON_VANTIS_DRIVE).size(), drives.size());
        for (const nlohmann::json& drive : drives) {
            const int line = lineOf(tree, plainDriveId(drive));
            ASSERT_GE(line, 0) << plainDriveId(drive);
            EXPECT_EQ(tree[static_cast<std::size_t>(line)].parent, static_cast<int>(controllers[a])) << plainDriveId(drive);
        }
    }
}

const std::string HOST_BUS_ADAPTER = "ATTR_VALUE_TYPE_HBA";

std::string pciText(const nlohmann::json& pci)
{
    return std::to_string(pci["bus"].get<int>()) + "_" + std::to_string(pci["device"].get<int>()) + "_" +
           std::to_string(pci["function"].get<int>());
}

// The id of a local array controller's adapter: a SAS-family controller's by its first port's
// SAS address, an older one's by its PCI address.
std::string controllerPortsId(const nlohmann::json& controller)
{
    if (controller["family"] == "sas") {
        return "HBA:" + controller["sasAddress"].get<std::string>().substr(2);
    }
    return "HBA:0_" + pciText(controller["pci"]);
}

// The host bus adapters below the root, in the order of their sources: each Fibre Channel port
// by its port name, each CSMI adapter by its PCI address (its domain unknown), each local array
// controller by its ports.
std::vector<std::string> hostBusAdapterIds(const nlohmann::json& machine)
{
    std::vector<std::string> ids;
    for (const nlohmann::json& library : machine.value("fibreLibraries", nlohmann::json::array())) {
        for (const nlohmann::json& adapter : library["adapters"]) {
            for (const nlohmann::json& port : adapter["ports"]) {
                ids.push_back("HBA:" + port["portWwn"].get<std::string>().substr(2));
            }
        }
    }
    for (const nlohmann::json& adapter : machine.value("csmiAdapters", nlohmann::json::array())) {
        ids.push_back("HBA:" + pciText(adapter["pci"]));
    }
    for (const nlohmann::json& controller : machine["controllers"]) {
        if (controller.value("driver", "") != "fibre") {
            ids.push_back(controllerPortsId(controller));
        }
    }
    return ids;
}

// A local SAS-family controller's ports carry SAS addresses, so its adapter's status is OK.
void expectHostBusAdaptersOf(const Tree& tree, const nlohmann::json& machine)
{
    std::vector<std::string> found;
    for (std::size_t line : childrenOfType(tree, 0, HOST_BUS_ADAPTER)) {
        found.push_back(tree[line].id);
    }
    EXPECT_EQ(found, hostBusAdapterIds(machine));
    for (const nlohmann::json& controller : machine["controllers"]) {
        if (controller["family"] != "sas" || controller.value("driver", "") == "fibre") {
            continue;
        }
        const int line = lineOf(tree, controllerPortsId(controller));
        ASSERT_GE(line, 0) << controller["serialNumber"];
        EXPECT_EQ(tree[static_cast<std::size_t>(line)].status, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_STATUS_OK)
            << controller["serialNumber"];
    }
}

// The host's Fibre Channel port names, as initiator ids.
std::set<std::string> fibrePortNames(const nlohmann::json& machine)
{
    std::set<std::string> names;
    for (const nlohmann::json& library : machine.value("fibreLibraries", nlohmann::json::array())) {
        for (const nlohmann::json& adapter : library["adapters"]) {
            for (const nlohmann::json& port : adapter["ports"]) {
                names.insert(port["portWwn"].get<std::string>().substr(2));
            }
        }
    }
    return names;
}

// A storage system's initiators are the host's own ports: none of the emulated storage
// systems presents selectively or names servers, and only host ports log in.
void expectInitiatorsOf(const Tree& tree, const nlohmann::json& machine)
{
    for (std::size_t line : childrenOfType(tree, 0, STORAGE_SYSTEM)) {
        std::set<std::string> found;
        for (std::size_t initiator : childrenOfType(tree, static_cast<int>(line), INITIATOR)) {
            found.insert(tree[initiator].id.substr(tree[line].id.size() + std::string(",I:").size()));
        }
        EXPECT_EQ(found, fibrePortNames(machine)) << tree[line].id;
    }
}

TEST_F(DiscoveryTree, TheDemoMachineGivesItsControllersDrivesArraysAndLogicalDrives)
{
    const std::string file = machine("demo.json");
    const Tree tree = discover(file, 0, true);
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree[0].type, "ATTR_VALUE_TYPE_MOD_ROOT");
    expectControllersOf(tree, readMachine(file), {}, true);
    expectPlainAdaptersOf(tree, readMachine(file));
    expectHostBusAdaptersOf(tree, readMachine(file));
    expectInitiatorsOf(tree, readMachine(file));
    std::size_t controllers = 0;
    for (const TreeDevice& device : tree) {
        controllers += device.type == CONTROLLER ? 1 : 0;
    }
    EXPECT_EQ(controllers, readMachine(file)["controllers"].size()) << "the local controllers and the storage system's own";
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

// A device of an adapter or behind one that vanishes between discoveries: the fault counts
// the device's lookups (a plain adapter's drive its type file, a remote port the adapter
// counts of its library). Each is there for a first discovery and gone within the
// rediscoveries after it; its neighbour stays. (The shell discovers nothing behind the CSMI
// adapter.)
struct VanishingDevice {
    const char* device;
    int afterDiscoveries;
    std::string gone;
    std::string kept;
};

TEST_F(DiscoveryTree, AdapterDevicesThatVanishLeaveTheTreeAtTheNextDiscovery)
{
    const VanishingDevice cases[] = {
        {"hba0-disk0", 5, "NONVTPD:5000C50023A1B2C1", "NONVTPD:5000C50023A1B2C5"},
        {"storwell-a", 4, "SS:2S6520B123", "HBA:10000000C9A1B2C3"},
    };
    for (const VanishingDevice& c : cases) {
        const std::string file = machine("demo.json");
        nlohmann::json faulted = readMachine(file);
        faulted["faults"] = nlohmann::json::array(
            {{{"kind", "vanish"}, {"device", c.device}, {"afterDiscoveries", c.afterDiscoveries}}});
        std::ofstream(file) << faulted.dump(2);
        EXPECT_GE(lineOf(discover(file), c.gone), 0) << c.device << ": the first discovery finds it";
        const Tree tree = discover(file, 3);
        EXPECT_EQ(lineOf(tree, c.gone), -1) << c.device;
        EXPECT_GE(lineOf(tree, c.kept), 0) << c.device;
    }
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
