// The information reads over the built library on the demo machine: discovery and the reads
// run as the program runs them (start-up, then the re-enumeration of every controller), and
// every controller, array, logical drive and physical drive carries the attributes its reads
// publish with the values of the machine file. The run is a child process of its own (the
// simulated host and the library are chosen once per process); it writes every attribute of
// the tree, one line each, and the test reads them.
#include <gtest/gtest.h>

#include "ChildProcess.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "interface/MAVEModNames.h"
#include "platform/ProductCatalog.h"
#include "simulator/machine/DeviceVocabulary.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;

// Device unique id to attribute name to value text; private attributes are named "*NAME".
using Attributes = std::map<std::string, std::map<std::string, std::string>>;

// Walks the tree depth first: a device's public attributes, then its private ones, then each child
// by recursion. A line is id, tab, name, tab, value, the order in which readAttributes splits it,
// so an id or name must hold no tab and a value no line break.
void writeAttributes(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    const std::string id = device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    for (auto attribute = device->BeginAttribute(); attribute != device->EndAttribute(); ++attribute) {
        out << id << '\t' << attribute->first.c_str() << '\t' << attribute->second.toString().c_str() << '\n';
    }
    // The star keeps a private attribute apart from a public one of the same name, which would
    // otherwise share its key in the map; expectController asks for the gas gauge flag under the
    // starred name.
    for (auto attribute = device->BeginPrivateAttribute(); attribute != device->EndPrivateAttribute(); ++attribute) {
        out << id << "\t*" << attribute->first.c_str() << '\t' << attribute->second.toString().c_str() << '\n';
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        writeAttributes(out, *child);
    }
}

// Does the whole run inside the child and never returns; the exit status is 0 when a root was
// found and 1 otherwise.
[[noreturn]] void readInChild(const std::string& machine, const std::string& output)
{
    // The simulated host is chosen once per process, so the variable has to be set before the
    // first call into the library.
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    applyOperationFilter(true);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    if (root) {
        for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
            ApplicationReenumeratePredicate predicate(false);
            (*child)->Reenumerate(predicate);
        }
    }
    // Opened even without a root, which leaves an empty file; readAttributes then yields an empty
    // map and the tests stop at their check for that.
    std::ofstream out(output);
    if (root) {
        writeAttributes(out, root);
    }
    // std::_Exit neither runs destructors nor flushes streams, so without this close the buffered
    // end of the output could be lost.
    out.close();
    std::_Exit(root ? 0 : 1);
}

// The inverse of writeAttributes. If a device repeats an attribute name, the last line wins; a
// file that can't be opened gives an empty map.
Attributes readAttributes(const std::string& file)
{
    Attributes found;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id;
        std::string name;
        std::string value;
        std::getline(fields, id, '\t');
        std::getline(fields, name, '\t');
        // Takes the rest of the line, so a tab inside a value survives. For an empty or all-blank
        // value the search below returns npos, and npos + 1 wraps to 0, which erases the whole
        // text.
        std::getline(fields, value);
        // Identity texts keep the blank padding of their reply fields.
        value.erase(value.find_last_not_of(' ') + 1);
        found[id][name] = value;
    }
    return found;
}

// The conditions the demo machine leaves at their healthy defaults, set here so that each
// read has something of its own to show.
Json withConditions(Json machine)
{
    // A reference into the by-value copy: the edits land in the document that is returned, and the
    // caller's own stays as it was.
    Json& legacy = machine["controllers"][0];
    legacy["surfaceScan"] = {{"delay", 7}};
    // Three different numbers, so that a read which swaps two of the fields can't pass.
    legacy["drives"][0]["temperature"] = {{"current", 38}, {"threshold", 60}, {"maximum", 51}};
    legacy["drives"][1]["counters"] = {{"serviceHours", 1200}, {"hardReadErrors", 3}, {"sectorsRead", 123456}};
    // update() merges these keys and keeps the size and RAID level already there, where an
    // assignment would drop them. They are expected back as a recovering logical drive at
    // "40.000000", and as a rebuilding status on the drive at 1I:1:2 unless that one is failed or
    // being erased.
    legacy["arrays"][0]["logicalDrives"][1].update({{"status", "recovering"}, {"progress", 40}, {"rebuildingDrive", "1I:1:2"}});
    Json& sas = machine["controllers"][1];
    sas["features"] = {"gasGauge"};
    // The delay of 2 is there to be overridden: with the aggressive flag set, the expected delay
    // is 0.
    sas["surfaceScan"] = {{"delay", 2}, {"aggressive", true}};
    // Wear is given in hundredths of a percent: 1234 is expected as "12.340000".
    sas["drives"][3]["wear"] = {{"powerOnHours", 1500}, {"used", 1234}};
    sas["drives"][4]["erase"] = {{"state", "erasing"}, {"pattern", 2}, {"percent", 30}};
    return machine;
}

// A size text of the machine file in bytes.
std::uint64_t bytesOf(const std::string& size)
{
    // KB to TB are powers of 1000, KiB and MiB powers of 1024, so "256 KiB" is 262144 bytes. A
    // unit not listed here makes at() throw.
    static const std::map<std::string, double> UNITS = {
        {"B", 1}, {"KB", 1e3}, {"MB", 1e6}, {"GB", 1e9}, {"TB", 1e12}, {"KiB", 1024.0}, {"MiB", 1048576.0}};
    std::istringstream fields(size);
    double number = 0;
    std::string unit;
    fields >> number >> unit;
    // Rounded because a decimal fraction may have no exact double: cutting off a product just
    // below the true size would lose a byte, and with it a whole block once the size is divided by
    // 512.
    return static_cast<std::uint64_t>(std::llround(number * UNITS.at(unit)));
}

constexpr std::uint64_t BLOCK = 512;

// Callers pass JSON values straight in; they convert to the integer implicitly, and a JSON string
// in place of a number throws.
std::string decimal(std::uint64_t value) { return std::to_string(value); }

// Six decimals, the "%f" default: 40 becomes "40.000000". Percentages published as whole numbers,
// such as the erase progress, go through decimal instead.
std::string percent(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// One attribute that must be present on one device; the name carries the star if the attribute is
// private.
struct Expected {
    std::string device;
    std::string attribute;
    std::string value;
};

using ExpectedList = std::vector<Expected>;

// For example, "GASGAUGE_SUPPORTED" and true give "ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE".
std::string flag(const std::string& stem, bool set)
{
    return "ATTR_VALUE_" + stem + (set ? "_TRUE" : "_FALSE");
}

// Fields read with [] must exist in the machine file, since that operator on a const object has no
// defined result for a missing key; optional ones go through value() or contains().
void expectController(ExpectedList& list, const std::string& id, const Json& controller)
{
    const auto add = [&](const std::string& attribute, const std::string& value) { list.push_back({id, attribute, value}); };
    const bool sas = controller["family"] == "sas";
    const std::uint32_t defaultBoard = sas ? ProductCatalog::sasFamilyBoardId
                                           : ProductCatalog::legacyFamilyBoardId;
    add("ATTR_NAME_CONTROLLER_SERIAL_NUMBER", controller["serialNumber"]);
    add("ATTR_NAME_FIRMWARE_VERSION", controller["firmware"]);
    add("ATTR_NAME_SLOT", decimal(controller["slot"]));
    add("ATTR_NAME_PCI_BUS", decimal(controller["pci"]["bus"]));
    // The board id is hexadecimal text but is expected in decimal: "0x10" gives "16". Without one,
    // the default of the controller's family applies.
    add("ATTR_NAME_SUBSYSTEM_ID",
        decimal(controller.contains("boardId") ? std::stoul(controller["boardId"].get<std::string>(), nullptr, 16) : defaultBoard));
    add("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    add("ATTR_NAME_PHYSICAL_DRIVE_COUNT", decimal(controller["drives"].size()));
    std::size_t logicalDrives = 0;
    for (const Json& array : controller["arrays"]) {
        logicalDrives += array["logicalDrives"].size();
    }
    add("ATTR_NAME_LOGICAL_DRIVE_COUNT", decimal(logicalDrives));
    // Cache sizes are published in 512-byte blocks, as every size is.
    const std::uint64_t cacheBlocks = bytesOf(controller["cache"]["size"]) / 512;
    // The whole cache is expected under the BBBWC size and none under the other: 512 MiB gives
    // 1048576 blocks in each of the three equal sizes and 0 in the last.
    add("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE");
    add("ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK");
    add("ATTR_NAME_CACHE_SIZE_TOTAL", decimal(cacheBlocks));
    add("ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", decimal(cacheBlocks));
    add("ATTR_NAME_CONTROLLER_MEMORY_SIZE", decimal(cacheBlocks));
    add("ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "0");
    add("ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_" + decimal(controller["cache"]["readPercent"]) + "_" +
                                     decimal(controller["cache"]["writePercent"]));
    add("ATTR_NAME_BATTERY_PACK_COUNT", decimal(controller["battery"]["count"]));
    add("ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK");
    // An aggressive scan runs at once: no idle delay.
    const bool aggressive = controller["surfaceScan"].value("aggressive", false);
    add("ATTR_NAME_SURFACE_ANALYSIS_DELAY", aggressive ? "0" : decimal(controller["surfaceScan"]["delay"]));
    add("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", flag("SURFACE_ANALYSIS_MODE_AGGRESSIVE", aggressive));
    // Held in a variable because value() returns a new object on each call, while begin and end
    // must come from the same one. No list means not supported.
    const Json features = controller.value("features", Json::array());
    add("*ATTR_NAME_GASGAUGE_SUPPORTED",
        flag("GASGAUGE_SUPPORTED", std::find(features.begin(), features.end(), "gasGauge") != features.end()));
}

// The blocks one drive of an array gives a logical drive of the RAID level: whole strips,
// except that when the whole strips fill their rows exactly the partial strip left over
// stands on every drive.
std::uint64_t blocksPerDrive(const Json& logicalDrive, std::uint64_t drives)
{
    const std::uint64_t blocks = bytesOf(logicalDrive["size"]) / BLOCK;
    const std::string raid = logicalDrive["raid"];
    // The drives' worth of data in one row: half for mirrors, one less for RAID 5, two less for
    // RAID 6, otherwise all. It is a divisor below, so the array must have enough drives to leave
    // at least one.
    const std::uint64_t data = raid == "1+0" || raid == "1" ? drives / 2
                               : raid == "5"                 ? drives - 1
                               : raid == "6"                 ? drives - 2
                                                             : drives;
    const std::uint64_t strip = bytesOf(logicalDrive.value("stripeSize", "256 KiB")) / BLOCK;
    const std::uint64_t whole = blocks / strip;
    // With strips of 512 blocks and 3 data drives, 3172 blocks are 6 strips and 100 over: the rows
    // are full, so 2 * 512 + 100 = 1124. With 3684 blocks there are 7 strips and 100 over: the
    // third row is begun, so 3 * 512 = 1536.
    return whole % data == 0 ? whole / data * strip + blocks % strip : (whole / data + 1) * strip;
}

std::string raidValue(const std::string& raid)
{
    return raid == "1+0" ? "ATTR_VALUE_RAID_10" : "ATTR_VALUE_RAID_" + raid;
}

// Any status text other than the two named here is expected as OK, so a new one in a machine file
// needs its own case.
std::string logicalDriveStatus(const Json& logicalDrive)
{
    const std::string status = logicalDrive.value("status", "ok");
    if (status == "interim recovery") {
        return "ATTR_VALUE_STATUS_INTERIM_RECOVERY";
    }
    return status == "recovering" ? "ATTR_VALUE_STATUS_RECOVERING" : "ATTR_VALUE_STATUS_OK";
}

// The index of the drive at the location ("1I:1:2") in the controller's drive list.
std::size_t driveAt(const Json& controller, const std::string& location)
{
    for (std::size_t d = 0; d < controller["drives"].size(); ++d) {
        const Json& drive = controller["drives"][d];
        if (drive["port"].get<std::string>() + ":" + decimal(drive["box"]) + ":" + decimal(drive["bay"]) == location) {
            return d;
        }
    }
    // The list size stands for "not found". Callers index with the result directly, so each
    // location in the machine file must name a listed drive.
    return controller["drives"].size();
}

void expectArrays(ExpectedList& list, const std::string& controllerId, const Json& controller)
{
    // Counts on across the controller's arrays and is not reset: after an array with two logical
    // drives, the next array begins at LD:2.
    std::size_t logicalDrive = 0;
    for (std::size_t a = 0; a < controller["arrays"].size(); ++a) {
        const Json& array = controller["arrays"][a];
        const std::string id = controllerId + ",A:" + decimal(a);
        // Starts at the maximum so that the first drive replaces it; the smallest drive then sets
        // the usable size of all of them.
        std::uint64_t driveBlocks = UINT64_MAX;
        bool failedDrive = false;
        for (const Json& location : array["drives"]) {
            const Json& drive = controller["drives"][driveAt(controller, location)];
            driveBlocks = std::min(driveBlocks, bytesOf(drive["size"]) / BLOCK);
            failedDrive = failedDrive || drive.value("status", "ok") == "failed";
        }
        const std::uint64_t drives = array["drives"].size();
        std::uint64_t used = 0;
        for (const Json& described : array["logicalDrives"]) {
            const std::string ld = controllerId + ",LD:" + decimal(logicalDrive++);
            const std::uint64_t share = blocksPerDrive(described, drives);
            used += share;
            list.push_back({ld, "ATTR_NAME_RAID", raidValue(described["raid"])});
            list.push_back({ld, "ATTR_NAME_STRIPE_SIZE", decimal(bytesOf(described.value("stripeSize", "256 KiB")) / BLOCK)});
            list.push_back({ld, "ATTR_NAME_USEABLE_BLOCKS", decimal(bytesOf(described["size"]) / BLOCK)});
            list.push_back({ld, "ATTR_NAME_BLOCKS_PER_DRIVE", decimal(share)});
            list.push_back({ld, "ATTR_NAME_STATUS", logicalDriveStatus(described)});
            // Only a logical drive with work in progress has a percentage to expect.
            if (described.contains("progress")) {
                list.push_back({ld, "ATTR_NAME_REBUILD_PERCENT_COMPLETE", percent(described["progress"].get<double>())});
            }
        }
        list.push_back({id, "ATTR_NAME_ARRAY_LABEL", array["name"]});
        list.push_back({id, "ATTR_NAME_STATUS", failedDrive ? "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE" : "ATTR_VALUE_STATUS_OK"});
        list.push_back({id, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", decimal(driveBlocks)});
        list.push_back({id, "ATTR_NAME_NEXT_DATA_OFFSET", decimal(used)});
        // Free space counts every drive: with 1000 blocks on the smallest, 400 used and 4 drives,
        // it is 2400. The subtraction is unsigned, so the logical drives must fit the smallest
        // drive.
        list.push_back({id, "ATTR_NAME_FREE_BLOCKS", decimal((driveBlocks - used) * drives)});
    }
}

// The drives being rebuilt, by index.
std::vector<bool> rebuildingDrives(const Json& controller)
{
    std::vector<bool> rebuilding(controller["drives"].size(), false);
    for (const Json& array : controller["arrays"]) {
        for (const Json& logicalDrive : array["logicalDrives"]) {
            if (logicalDrive.contains("rebuildingDrive")) {
                rebuilding[driveAt(controller, logicalDrive["rebuildingDrive"])] = true;
            }
        }
    }
    return rebuilding;
}

// The order decides: an erase hides a failure, and either hides a rebuild.
std::string driveStatus(const Json& drive, bool rebuilding)
{
    if (drive.contains("erase")) {
        return "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
    }
    if (drive.value("status", "ok") == "failed") {
        return "ATTR_VALUE_STATUS_FAILED";
    }
    return rebuilding ? "ATTR_VALUE_STATUS_REBUILDING" : "ATTR_VALUE_STATUS_OK";
}

void expectDrives(ExpectedList& list, const std::string& controllerId, const Json& controller)
{
    const std::vector<bool> rebuilding = rebuildingDrives(controller);
    static const std::map<std::string, std::string> COUNTERS = {
        {"serviceHours", "ATTR_NAME_MNP_SERVICE_HOURS"},
        {"hardReadErrors", "ATTR_NAME_MNP_HARD_READ_ERRORS"},
        {"sectorsRead", "ATTR_NAME_MNP_SECTORS_READ"}};
    for (std::size_t d = 0; d < controller["drives"].size(); ++d) {
        const Json& drive = controller["drives"][d];
        const std::string id = controllerId + ",PD:" + decimal(d);
        const auto add = [&](const std::string& attribute, const std::string& value) { list.push_back({id, attribute, value}); };
        add("ATTR_NAME_SERIAL_NUMBER", drive["serialNumber"]);
        add("ATTR_NAME_DRIVE_MODEL", drive["model"]);
        add("ATTR_NAME_FIRMWARE_REVISION", drive.value("firmware", Simulator::DEFAULT_DRIVE_FIRMWARE_REVISION));
        add("ATTR_NAME_TOTAL_BLOCKS", decimal(bytesOf(drive["size"]) / BLOCK));
        add("ATTR_NAME_STATUS", driveStatus(drive, rebuilding[d]));
        // Port, box and bay are expected only from drives of the sas family.
        if (controller["family"] == "sas") {
            add("ATTR_NAME_PORT", drive["port"]);
            add("ATTR_NAME_BOX", decimal(drive["box"]));
            add("ATTR_NAME_BAY", decimal(drive["bay"]));
        }
        if (drive.contains("temperature")) {
            add("ATTR_NAME_CURRENT_TEMPERATURE", decimal(drive["temperature"]["current"]));
            add("ATTR_NAME_TEMPERATURE_THRESHOLD", decimal(drive["temperature"]["threshold"]));
            add("ATTR_NAME_MAXIMUM_TEMPERATURE", decimal(drive["temperature"]["maximum"]));
        }
        // Counters are expected on each drive, as 0 where the machine file gives none.
        for (const auto& [field, attribute] : COUNTERS) {
            add(attribute, decimal(drive.contains("counters") ? drive["counters"].value(field, 0) : 0));
        }
        if (drive.contains("wear")) {
            add("ATTR_NAME_EXINFO_POWER_ON_HOURS", decimal(drive["wear"]["powerOnHours"]));
            add("ATTR_NAME_EXINFO_SSD_UTILIZATION", percent(drive["wear"]["used"].get<double>() / 100));
        }
        if (drive.contains("erase")) {
            add("ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING");
            add("ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_" + decimal(drive["erase"]["pattern"]));
            add("ATTR_NAME_ERASE_PERCENT_COMPLETE", decimal(drive["erase"]["percent"]));
        }
    }
}

// What the reads publish for every local controller of the machine file and its devices.
ExpectedList expectedOf(const Json& machine)
{
    ExpectedList list;
    for (const Json& controller : machine["controllers"]) {
        // A controller that names no driver counts as local.
        if (controller.value("driver", "") == "fibre") {
            continue;
        }
        const std::string id = "AC:" + controller["serialNumber"].get<std::string>();
        expectController(list, id, controller);
        expectArrays(list, id, controller);
        expectDrives(list, id, controller);
    }
    return list;
}

class InformationReads : public ::testing::Test {
protected:
    Attributes readDemoMachine(const Json& machine)
    {
        const std::string file = m_folder.file("demo.json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the child opens it.
        std::ofstream(file) << machine.dump(2);
        const std::string output = m_folder.file("attributes.txt");
        // An ASSERT can't be used in a function that returns a value; after a failure here the
        // caller still gets whatever was written.
        EXPECT_TRUE(E2E::runInChild([&] { readInChild(file, output); })) << "the reads did not finish";
        return readAttributes(output);
    }

    static Json demoMachine()
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        return Json::parse(in);
    }

    TestSupport::TempDirectory m_folder{"stovane-reads"};
};

// Checks one way only: attributes found but not expected are ignored. A missing device or
// attribute ends the function, since its iterator can't be read, while a wrong value is reported
// and the loop goes on.
void expectAll(const Attributes& found, const ExpectedList& expected)
{
    for (const Expected& item : expected) {
        const auto device = found.find(item.device);
        ASSERT_NE(device, found.end()) << item.device;
        const auto attribute = device->second.find(item.attribute);
        ASSERT_NE(attribute, device->second.end()) << item.device << " " << item.attribute;
        EXPECT_EQ(attribute->second, item.value) << item.device << " " << item.attribute;
    }
}

TEST_F(InformationReads, EveryDeviceOfTheDemoMachineCarriesTheValuesOfItsMachineFile)
{
    // The same document feeds the library and the expectations, so the two can't drift apart.
    const Json machine = withConditions(demoMachine());
    const Attributes found = readDemoMachine(machine);
    ASSERT_FALSE(found.empty());
    expectAll(found, expectedOf(machine));
}

// The demo machine as shipped: healthy and idle, nothing in progress.
TEST_F(InformationReads, TheShippedDemoMachineIsHealthyAndIdle)
{
    const Json machine = demoMachine();
    const Attributes found = readDemoMachine(machine);
    ASSERT_FALSE(found.empty());
    for (const auto& [id, attributes] : found) {
        for (const char* progress : {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "ATTR_NAME_ERASE_STATUS",
                                     "ATTR_NAME_EXPAND_PERCENT_COMPLETE", "ATTR_NAME_CURRENT_TEMPERATURE"}) {
            // Idle means the attribute is absent, not that it is present with a zero.
            EXPECT_EQ(attributes.count(progress), 0U) << id << " " << progress;
        }
    }
}

}  // namespace
