/*
 * Checks the surface status dump against emulated controllers instead of hand-made reply bytes. A
 * test loads the demo machine's JSON, changes it where needed and starts a SimulatedMachine from
 * its text; buildTree() then identifies one controller through its node and builds the device tree
 * from that answer and the JSON, and dump() reads the record. Expected values come from the JSON
 * or from directRead(), which sends the command without the dump code. The order matters: change
 * the JSON, start the machine, build the tree, dump.
 */
#include "diagnostics/SurfaceStatusDump.h"

#include "DumpTreeText.h"
#include "commands/ControllerLayouts.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "support/SimulatedMachine.h"
#include "tests/simulator/ControllerCommands.h"
#include "tests/stovane/diagnostics/EmulatedTOLKDevice.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The surface status dump of the demo machine's controllers, read from the emulated
// controllers through their passthrough nodes.
namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Operations::AttributeMap;
using Operations::DumpRecord;

using EmulatedController = SchemaTest::TestDevice<Core::DeviceComposite, TestSupport::EmulatedTOLKDevice>;

} // namespace

// An explicit specialization has to stand in a namespace that encloses the template, so the
// unnamed namespace is closed around it. It must come before the first use that would instantiate
// the member. The empty braces make it a definition; without an initializer it would only declare
// the member.
template <>
inline DeviceOperationList DeviceOperationRegistry<EmulatedController>::sm_operations{};

namespace {

// The directory comes from a macro that the build has to define. If the file cannot be opened,
// parsing the empty input throws.
nlohmann::json demoMachine()
{
    std::ifstream file(std::string(STOVANE_MACHINES) + "/demo.json");
    return nlohmann::json::parse(file);
}

std::string keyOf(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Operations::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : TestSupport::valueText(found->second);
}

// Writes a value the way the dump prints a WORD, such as 0x0004. Six characters and the terminator
// fit the eight bytes.
std::string hexWord(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// The tree the discovery would build for controller `index` of the machine: the array
// controller with its logical drives (numbered in machine order) and physical drives, the
// limits and flags taken from the emulated controller's own identify reply.
class SurfaceStatusOnMachine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Operations::registerDiagnosticTypeProxies();
    }

    // The SimulatedMachine must exist already, since the first step sends a command to the
    // controller's node. Tests call this before dump() and directRead(), because controller and
    // channel are null until then.
    void buildTree(const nlohmann::json& machine, unsigned index)
    {
        const std::string node = "/dev/tvork/c" + std::to_string(index) + "d0";
        const TestSupport::Passthrough identify =
            TestSupport::sendPassthrough(TestSupport::legacyCdb(0x11, false, 0, 0, sizeof(IDENTIFY_CONTROLLER)),
                                         Bytes(sizeof(IDENTIFY_CONTROLLER), 0), false, nullptr, node.c_str());
        ASSERT_EQ(identify.scsiStatus(), 0);
        IDENTIFY_CONTROLLER reply{};
        std::memcpy(&reply, identify.data.data(), sizeof reply);
        controller = Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
            0x4000, 0, reply.wMaximumLogicalDevicesSupported, reply.wMaximumPhysicalDevicesSupported, "ctrl"));
        controller->setIdentifyFlags(reply);
        SchemaTest::Attach(*root, controller);
        channel = SchemaTest::Attach(*controller, SchemaTest::Make<EmulatedController>("channel"));
        channel->node = node;
        // A reported 0 counts as the usual 32 logical and 128 physical drives. The controller
        // object above gets the number as reported.
        channel->logicalDriveLimit =
            reply.wMaximumLogicalDevicesSupported != 0 ? reply.wMaximumLogicalDevicesSupported : 32;
        channel->physicalDriveLimit =
            reply.wMaximumPhysicalDevicesSupported != 0 ? reply.wMaximumPhysicalDevicesSupported : 128;

        const nlohmann::json& described = machine["controllers"][index];
        // The number runs on from array to array: with one logical drive in each of two arrays,
        // the drive of the second array is number 1.
        unsigned logical = 0;
        for (const auto& array : described["arrays"]) {
            for (std::size_t n = 0; n < array["logicalDrives"].size(); ++n) {
                addDrive(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                         Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, logical++);
            }
        }
        // A physical drive's device number is its position in the JSON list, counted from 0.
        for (unsigned n = 0; n < described["drives"].size(); ++n) {
            addDrive(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                     Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, n);
        }
    }

    void addDrive(const char* type, const char* numberName, unsigned number)
    {
        // Both kinds of drive are numbered from 0, so the type goes into the name to keep logical
        // drive 0 and physical drive 0 apart.
        const std::string key = std::string(type) + std::to_string(number);
        auto drive = SchemaTest::Attach(*controller, SchemaTest::Make<SchemaTest::PlainLeaf>(key.c_str()));
        drive->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
        drive->PublishAttribute(Core::Attribute(numberName, std::to_string(number).c_str()));
    }

    // The reply as the emulated controller gives it to a read of its whole length.
    Bytes directRead()
    {
        // The length is taken from the channel, and both tests that use this call dump() first.
        // The command carries it in 16 bits.
        const std::uint32_t size = channel->transferSizes[0x70];
        return TestSupport::sendPassthrough(TestSupport::legacyCdb(0x70, false, 0, 0, static_cast<std::uint16_t>(size)),
                                            Bytes(size, 0), false, nullptr, channel->node.c_str())
            .data;
    }

    // Expects exactly one structure below parent, which the fixture creates once, so a test calls
    // this a single time.
    DumpRecord dump()
    {
        Operations::dumpSurfaceStatus(*channel, parent);
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    std::string indexesOf(const DumpRecord& structure, const char* name) const
    {
        std::string text;
        const DumpRecord entry = Operations::findStructureMember(structure, name);
        for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
            text += (text.empty() ? "" : " ") + keyOf(*child, Names::ATTR_NAME_VALUE);
        }
        return text;
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    // Null until buildTree() has the identify reply, because the drive limits are constructor
    // arguments.
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<EmulatedController> channel;
    DumpRecord parent = Operations::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

// The older controller: 32 logical and 128 physical drives, its fixed arrays alone.
TEST_F(SurfaceStatusOnMachine, TheOlderControllerFillsItsFixedArrays)
{
    const nlohmann::json machine = demoMachine();
    // The machine takes the JSON as text. The object has to live to the end of the test, since the
    // dump and the direct read both go through it.
    TestSupport::SimulatedMachine simulated(machine.dump());
    buildTree(machine, 0);
    const DumpRecord structure = dump();
    EXPECT_EQ(keyOf(structure, Names::ATTR_NAME_NAME), "SURFACE_STATUS");
    const Bytes reply = directRead();
    ASSERT_GE(reply.size(), 1536u);
    // The published members are compared with the raw bytes at offsets 100 and 1390, so a member
    // read from the wrong place would fail here.
    EXPECT_EQ(keyOf(Operations::findStructureMember(structure, "wSurfaceDelay"), Names::ATTR_NAME_VALUE),
              hexWord(TestSupport::fieldAt<std::uint16_t>(reply, 100)));
    EXPECT_EQ(keyOf(Operations::findStructureMember(structure, "wCurrentVolume"), Names::ATTR_NAME_VALUE),
              hexWord(TestSupport::fieldAt<std::uint16_t>(reply, 1390)));
    // The three logical drives give 0 to 2, the eight physical ones 0 to 7. On this controller
    // both current-block arrays expect the device number as index.
    EXPECT_EQ(indexesOf(structure, "pdwSurfaceAnalysisPassTime"), "0 1 2");
    EXPECT_EQ(indexesOf(structure, "pdwInconsistentBlock"), "0 1 2");
    EXPECT_EQ(indexesOf(structure, "pdwCurrentBlock"), "0 1 2 3 4 5 6 7");
    EXPECT_EQ(indexesOf(structure, "pdwBigCurrentBlock"), "0 1 2 3 4 5 6 7");
    EXPECT_EQ(keyOf(Operations::findStructureMember(structure, "qwExtendedCurrentBlock"), Names::ATTR_NAME_SIZE),
              "<none>");
    EXPECT_EQ(simulated.fileText(), machine.dump()) << "a read leaves the machine as it was";
}

// The SAS controller of 64 logical and 256 physical drives, with the extended drive maps, its
// first logical drive initializing: every extension where the reply's offset fields put it,
// its values those of the machine's logical drives, and the current volume named.
TEST_F(SurfaceStatusOnMachine, TheLargeControllerPublishesItsExtensions)
{
    nlohmann::json machine = demoMachine();
    nlohmann::json& described = machine["controllers"][1];
    // The changes have to come before the machine is created, because it gets a text copy of the
    // JSON. This feature is what lets the current volume name its drive.
    described["features"] = {"extendedDriveMaps"};
    described["arrays"][0]["logicalDrives"][0]["parityInitialization"] = {{"state", "in progress"}, {"percent", 40}};
    // The first logical drive of the second array is drive 1 in the tree. Its 3600 seconds are
    // expected below as 0x00000E10, its 3 passes as 0x00000003.
    described["arrays"][1]["logicalDrives"][0]["surfaceScan"] = {
        {"passes", 3}, {"passSeconds", 3600}, {"blocksReassigned", 2}};
    TestSupport::SimulatedMachine simulated(machine.dump());
    buildTree(machine, 1);
    // At the usual limits there would be no extension to look at, so the test ends here if the
    // machine reports no more than those.
    ASSERT_GT(channel->logicalDriveLimit, 32);
    ASSERT_GT(channel->physicalDriveLimit, 128);
    const DumpRecord structure = dump();
    const Bytes reply = directRead();

    struct Expected {
        const char* member;
        std::size_t offsetField;
        bool logical;
        // Printed value of element 1, which is logical drive 1; null where the test does not
        // compare that element.
        const char* driveOne;
    };
    const Expected extensions[] = {
        {"wExtendedSurfaceAnalysisStatus", 1394, true, nullptr},
        {"dwExtendedSurfaceAnalysisPassTime", 1398, true, "0x00000E10"},
        {"dwExtendedSurfaceAnalysisPassCount", 1402, true, "0x00000003"},
        {"wExtendedControllerResets", 1406, true, "0x0000"},
        {"dwExtendedBlocksReassigned", 1410, true, "0x00000002"},
        {"qwExtendedInconsistentBlock", 1414, true, "0x0000000000000000"},
        {"qwExtendedCurrentBlock", 1418, false, nullptr},
    };
    EXPECT_EQ(keyOf(Operations::findStructureMember(structure, "wCurrentVolume"), Names::ATTR_NAME_ASSOCIATION),
              "{DRIVE_NUMBER=0 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE}");
    for (const Expected& extension : extensions) {
        const DumpRecord entry = Operations::findStructureMember(structure, extension.member);
        // The element count follows the limit the controller reported, not the number of drives
        // the machine has.
        const unsigned count = extension.logical ? channel->logicalDriveLimit : channel->physicalDriveLimit;
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_SIZE), std::to_string(count)) << extension.member;
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_OFFSET),
                  std::to_string(TestSupport::fieldAt<std::uint32_t>(reply, extension.offsetField)))
            << extension.member;
        const std::vector<std::string> values = words(keyOf(entry, Names::ATTR_NAME_VALUE));
        // The checks below index into the words, so a wrong count has to end the test first.
        ASSERT_EQ(values.size(), count) << extension.member;
        if (extension.driveOne != nullptr) {
            EXPECT_EQ(values[1], extension.driveOne) << extension.member;
        }
        if (!extension.logical) {
            // The three drives of the initializing RAID 5 have reached one block, drive 3 none.
            EXPECT_NE(values[0], "0x0000000000000000");
            EXPECT_EQ(values[1], values[0]);
            EXPECT_EQ(values[2], values[0]);
            EXPECT_EQ(values[3], "0x0000000000000000");
        }
        // The status array is expected with its values but without index entries, although the
        // drives exist.
        const bool indexed = extension.offsetField != 1394;
        EXPECT_EQ(indexesOf(structure, extension.member), !indexed            ? ""
                                                          : extension.logical ? "0 1"
                                                                              : "0 1 2 3 4 5 6 7")
            << extension.member;
    }
    EXPECT_EQ(simulated.fileText(), machine.dump()) << "a read leaves the machine as it was";
}

// A failure the machine injects: the error record alone, with the controller's status.
TEST_F(SurfaceStatusOnMachine, AnInjectedFailureLeavesTheErrorRecord)
{
    nlohmann::json machine = demoMachine();
    // The fault is tied to command 0x70, so the identify command 0x11 that buildTree() sends still
    // succeeds. The injected status 4 must come back as 0x0004.
    machine["faults"] = {{{"kind", "status"}, {"controller", 1}, {"controllerCommand", "0x70"}, {"commandStatus", 4}}};
    TestSupport::SimulatedMachine simulated(machine.dump());
    buildTree(machine, 1);
    const DumpRecord structure = dump();
    EXPECT_EQ(keyOf(structure, Names::ATTR_NAME_NAME), "SURFACE_STATUS");
    // The error record is looked up by name just as a member is; the name of the record itself
    // tells the two apart.
    const DumpRecord status = Operations::findStructureMember(structure, "wCommandStatus");
    EXPECT_EQ(std::string(status->first.view()), Names::ATTR_NAME_ERROR);
    EXPECT_EQ(keyOf(status, Names::ATTR_NAME_VALUE), "0x0004");
    // A lookup that finds nothing gives a record with an empty name, so this shows that no member
    // stands beside the error.
    EXPECT_EQ(Operations::findStructureMember(structure, "wCurrentVolume")->first.view(), "");
}

// A reply the machine cuts short of its offset fields and length: an underrun, which the
// dump takes as a fixed part whose missing bytes are zero; no extension is read.
TEST_F(SurfaceStatusOnMachine, AShortReplyPublishesNoExtension)
{
    nlohmann::json machine = demoMachine();
    // With 1000 bytes the reply ends before the offset fields, which begin at 1394, and before the
    // length at 1422, so all of these read as 0.
    machine["faults"] = {{{"kind", "short"}, {"controller", 1}, {"controllerCommand", "0x70"}, {"length", 1000}}};
    TestSupport::SimulatedMachine simulated(machine.dump());
    buildTree(machine, 1);
    const DumpRecord structure = dump();
    EXPECT_EQ(keyOf(structure, Names::ATTR_NAME_SIZE), "1536");
    EXPECT_EQ(keyOf(Operations::findStructureMember(structure, "dwTotalStructureLength"), Names::ATTR_NAME_VALUE),
              "0x00000000");
    EXPECT_EQ(
        keyOf(Operations::findStructureMember(structure, "dwExtendedSurfaceAnalysisPassTime"), Names::ATTR_NAME_SIZE),
        "<none>");
    EXPECT_EQ(keyOf(Operations::findStructureMember(structure, "qwExtendedCurrentBlock"), Names::ATTR_NAME_SIZE),
              "<none>");
    // Index entries follow from the drives in the tree and not from the values read, so both
    // logical drives are still listed.
    EXPECT_EQ(indexesOf(structure, "pdwSurfaceAnalysisPassTime"), "0 1");
}

} // namespace
