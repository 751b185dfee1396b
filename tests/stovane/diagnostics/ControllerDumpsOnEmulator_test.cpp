/*
 * Runs the parameters, cache status and local NVRAM dumps against an emulated machine instead of
 * canned replies. The fixture starts a simulated machine from JSON text and builds a small device
 * tree, with the array controller under a root and a command channel under the controller. A dump
 * sends its requests to that channel, which forwards each read to the emulated node and copies the
 * reply into the request's buffer. The dump then adds a record under the shared parent record, and
 * the tests read that back as text. A test must load another machine, attach logical drives or
 * redirect the channel before it calls a dump.
 */
#include "diagnostics/CacheConfigStatusDump.h"
#include "diagnostics/ControllerParametersDump.h"
#include "diagnostics/controller/LocalNvramDump.h"

#include "DumpTreeText.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The two dumps against emulated controllers (those of the demo machine and one of the test's
// own), their commands sent through the controller's passthrough node as the driver carries
// them.
namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Drives = Interface::StorageMod::LogicalDrive;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

// Copies the whole file through its stream buffer. A file that cannot be opened gives an empty
// text here, not an error.
std::string demoText()
{
    std::ostringstream text;
    text << std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json").rdbuf();
    return text.str();
}

// A controller command channel over a controller's passthrough node, with the drive limits
// that the controller's identify reports.
class EmulatedTolkChannel : public TOLKDevice {
public:
    std::uint8_t getControllerLocation() override { return 0; }
    std::uint16_t getMaxLogicalDrives() override { return logicalDriveLimit; }
    std::uint16_t getMaxPhysicalDrives() override { return physicalDriveLimit; }

    bool sendRequest(TolkRequest& request) override
    {
        // Only reads are carried. A request in another direction is refused before it reaches the
        // node, with its status fields left as they were.
        if (request.direction != TolkRequest::DIRECTION_FROM_CONTROLLER) {
            return false;
        }
        // The shift binds before the OR, so the index byte becomes the high half: unit 0x01 with
        // index 0x02 gives 0x0201.
        const auto unit = static_cast<std::uint16_t>(request.unitByte | request.indexByte << 8);
        // The same length sizes the zeroed reply buffer and goes into the command block, where it
        // is cut to 16 bits, so dataLength has to stay below 65536.
        const TestSupport::Passthrough sent = TestSupport::sendPassthrough(
            TestSupport::legacyCdb(request.opcode, false, unit, request.addressWord,
                                   static_cast<std::uint16_t>(request.dataLength)),
            std::vector<std::uint8_t>(request.dataLength, 0), false, nullptr, node.c_str());
        // A negative result means that the passthrough call itself failed, so there is no reply to
        // copy and no command or SCSI status to report.
        if (sent.result < 0) {
            request.lowLevelStatus = 0x80000001;
            return false;
        }
        // The smaller of the two sizes bounds the copy: a short reply leaves the tail of the
        // caller's buffer unchanged. This happens before the status is looked at, so a rejected
        // command may also leave bytes there and the caller has to go by the return value.
        std::copy_n(sent.data.begin(), std::min<std::size_t>(sent.data.size(), request.dataLength), request.dataBuffer);
        request.commandStatus = sent.commandStatus();
        request.scsiStatus = sent.scsiStatus();
        request.senseLength = 0;
        // Success rests on the SCSI status alone. The command status is passed on for the caller
        // to judge, and the zero length above says that no sense data comes with it.
        return request.scsiStatus == 0;
    }

    std::uint32_t getTransferSize(const std::uint8_t& opcode) override
    {
        // An opcode whose size was never set reports 0.
        const auto found = m_sizes.find(opcode);
        return found == m_sizes.end() ? 0 : found->second;
    }
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override { m_sizes[opcode] = size; }

    // Read on every request, so a test can point the channel at another controller at any time
    // before its dump.
    std::string node = "/dev/tvork/c0d0";
    // These limits describe the controller behind the node, so a test that changes the node to a
    // controller of another size must change them too.
    std::uint16_t logicalDriveLimit = TOLKDevice::LOGICAL_DRIVE_THRESHOLD;
    std::uint16_t physicalDriveLimit = TOLKDevice::PHYSICAL_DRIVE_THRESHOLD;

private:
    std::map<std::uint8_t, std::uint32_t> m_sizes;
};

using EmulatedChannel = SchemaTest::TestDevice<Core::DeviceComposite, EmulatedTolkChannel>;

} // namespace

// An explicit specialization of a global template's member cannot stand inside the unnamed
// namespace, which is why that namespace is closed before this and opened again after it. The
// empty braces matter: without an initializer this would only declare the static member and not
// define it.
template <>
inline DeviceOperationList DeviceOperationRegistry<EmulatedChannel>::sm_operations{};

namespace {

std::string keyOf(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : TestSupport::valueText(found->second);
}

// Joins the text of the member's child entries in their order, so one comparison checks their
// content, number and sequence. A member without children gives an empty text.
std::string decorationsOf(const DumpRecord& structure, const char* member)
{
    std::string text;
    const DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
        TestSupport::appendTreeText(**child, "", text);
    }
    return text;
}

// The entry of a logical drive that the cache serves.
std::string acceleratorOn(unsigned drive)
{
    // The number appears twice, as the associated drive and as the bit's VALUE, so the expectation
    // ties bit n to logical drive n.
    const std::string number = std::to_string(drive);
    return "BIT_POSITION ASSOCIATION={DRIVE_NUMBER=" + number +
           " TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=ARRAY_ACCELERATOR>ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED VALUE=" +
           number + "\n";
}

// Each test gets its own machine, device tree and parent record, so nothing that one test loads or
// attaches reaches the next.
class DumpsOnEmulator : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite, before its first fixture is constructed, so the dictionary and
        // the proxies are in place for every dump.
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    DumpsOnEmulator()
    {
        // The controller hangs under the root and the channel under the controller. Logical drives
        // added later become siblings of the channel.
        SchemaTest::Attach(*root, controller);
        SchemaTest::Attach(*controller, channel);
    }

    // Gives each drive the type and the number that a per-drive entry shows in its ASSOCIATION.
    // Call it before the dump, with the numbers of the drives that the emulated controller holds.
    void addLogicalDrives(std::initializer_list<const char*> numbers)
    {
        for (const char* number : numbers) {
            auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>(Common::string("ld") + number);
            drive->PublishAttribute(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                                    Core::AttributeValue(Drives::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
            drive->PublishAttribute(
                Core::Attribute(Common::string(Drives::ATTR_NAME_DRIVE_NUMBER), Core::AttributeValue(number)));
            SchemaTest::Attach(*controller, drive);
        }
    }

    DumpRecord onlyChild() const
    {
        // Also a check that the dump added exactly one record, so it suits only tests that run a
        // single dump.
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    // Starts the machine of that text in place of the demo (which gives the host back first).
    void load(const std::string& text)
    {
        // Without the reset, the assignment below would construct the new machine while the old
        // one was still alive.
        machine.reset();
        machine = std::make_unique<Machine>(text);
    }

    using Machine = TestSupport::BasicSimulatedMachine<Simulator::SimulatedHostIo>;
    // Declared first, so the machine runs before the tree and the channel are made and is
    // destroyed after them.
    std::unique_ptr<Machine> machine = std::make_unique<Machine>(demoText());
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::ArrayController> controller{new Schema::ArrayController(0x4000, 0, 32, 128, "ctrl")};
    Common::shared_ptr<EmulatedChannel> channel = SchemaTest::Make<EmulatedChannel>("channel");
    // Starts without attributes. Each dump appends its record here, so the records stand in the
    // order of the calls.
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

TEST_F(DumpsOnEmulator, ControllerParameters)
{
    addLogicalDrives({"0", "1", "2"});
    // Compared again at the end of the test: reading the parameters must not change the state of
    // the machine.
    const std::string before = machine->fileText();
    Diagnostics::dumpControllerParameters(*channel, parent);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CONTROLLER_PARAMETERS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "512");
    EXPECT_EQ(TestSupport::treeText(Diagnostics::findStructureMember(record, "sPEMBAPassword")),
              "MEMBER NAME=sPEMBAPassword OFFSET=136 SIZE=4 TYPE=char [] VALUE=\n");
    // The demo's controller keeps the factory settings: low priorities with drives configured.
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bRebuildPriority"), Names::ATTR_NAME_META_VALUE),
              "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_LOW");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bElevatorState"), Names::ATTR_NAME_META_VALUE),
              "ELEVATOR_SORT>ATTR_VALUE_ELEVATOR_SORT_ENABLED");
    // Three entries is what a flag byte of zero gives: bits 0, 2 and 3 are reported even when
    // clear.
    EXPECT_EQ(TestSupport::childCount(Diagnostics::findStructureMember(record, "bDriveConfigurationFlags")), 3u);
    EXPECT_EQ(machine->fileText(), before);
}

TEST_F(DumpsOnEmulator, CacheConfigStatus)
{
    // The demo's first controller holds logical drives 0 to 2, as discovery finds them.
    addLogicalDrives({"0", "1", "2"});
    Diagnostics::dumpCacheConfigStatus(*channel, parent);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CACHE_CONFIG_STATUS");
    // Every logical drive of the controller uses the cache, which runs.
    EXPECT_EQ(decorationsOf(record, "dwCacheDisabledMap"),
              acceleratorOn(0) + acceleratorOn(1) + acceleratorOn(2));
    EXPECT_EQ(decorationsOf(record, "dwCacheFlags"),
              "BIT_POSITION META_VALUE=CACHE_FLAG>ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE "
              "VALUE=0\n");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bDisableFlag"), Names::ATTR_NAME_META_VALUE),
              "CACHE_BOARD>ATTR_VALUE_CACHE_BOARD_ENABLED");
    // The 512 MiB cache comes in MiB (a shift factor of 10), so the sizes are those of the
    // controller in 512-byte blocks: 128 MiB read (25 per cent) of 512 MiB.
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "wReadCacheSize"), Names::ATTR_NAME_META_VALUE),
              "CACHE_SIZE_READ>262144");
    // 512 MiB is 536870912 bytes, or 1048576 blocks of 512 bytes. A quarter of that is the 262144
    // expected for the read cache.
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "wTotalMemorySize"), Names::ATTR_NAME_META_VALUE),
              "CACHE_SIZE_TOTAL>1048576");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bNVRAMLoadStatus"), Names::ATTR_NAME_META_VALUE), "<none>");
    // Looking up a member that the record lacks yields an entry with an empty name, which is how
    // its absence is tested.
    EXPECT_EQ(Diagnostics::findStructureMember(record, "bExtendedCacheDisabledMap")->first.view(), "");
}

// The demo's second controller, of the SAS family, holds up to 64 logical drives: its replies
// carry the extended cache-disabled map too.
TEST_F(DumpsOnEmulator, ExtendedCacheMapOfALargeController)
{
    addLogicalDrives({"0", "1"});
    // The node and both limits change together and before the dump, so that the channel describes
    // the controller that answers.
    channel->node = "/dev/tvork/c1d0";
    channel->logicalDriveLimit = 64;
    channel->physicalDriveLimit = 256;
    Diagnostics::dumpCacheConfigStatus(*channel, parent);
    const DumpRecord record = onlyChild();
    const DumpRecord extended = Diagnostics::findStructureMember(record, "bExtendedCacheDisabledMap");
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_SIZE), "64");
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_TYPE), "BYTE []");
    // The map follows the fixed part, where the offset field points.
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "wOffsetToExtendedCacheDisabledMap"), Names::ATTR_NAME_VALUE),
              "0x0100");
    // The same position as the 0x0100 above, here in decimal.
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_OFFSET), "256");
    // The map is 64 bytes long, yet only the two attached drives get an entry.
    EXPECT_EQ(decorationsOf(record, "bExtendedCacheDisabledMap"),
              acceleratorOn(0) + acceleratorOn(1));
}

// A controller whose settings the machine file gives, its drives' write cache on beside its
// logical drive: every one decoded, the password nowhere.
TEST_F(DumpsOnEmulator, SettingsOfTheMachineFile)
{
    load(R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "slot": 3, "serialNumber": "SER1",
        "firmware": "6.60", "cache": {"size": "512 MiB"},
        "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "M"}],
        "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "10 GB"}]}],
        "tuning": {"options": false, "driveWriteCache": true},
        "settings": {"forcedTransferMode": 9, "forcedTransferWidth": "narrow", "automaticDriveSlamming": true,
        "pathSelection": "active load balanced", "utilityPassword": "k3y!",
        "nvramLoad": "failed"}}]})");
    // The order of these two calls decides which record is first and which is second below.
    Diagnostics::dumpControllerParameters(*channel, parent);
    Diagnostics::dumpCacheConfigStatus(*channel, parent);
    // Stops the test here on a wrong count, because the next lines dereference both positions.
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    const DumpRecord parameters = *parent->BeginAttribute();
    const DumpRecord cache = *std::next(parent->BeginAttribute());
    const auto meta = [](const DumpRecord& record, const char* member) {
        return keyOf(Diagnostics::findStructureMember(record, member), Names::ATTR_NAME_META_VALUE);
    };
    EXPECT_EQ(meta(parameters, "bForcedTransferMode"), "FORCED_TRANSFER_MODE>ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_DISABLE");
    EXPECT_EQ(meta(parameters, "bForcedTransferWidth"), "FORCED_TRANSFER_WIDTH>ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW");
    EXPECT_EQ(meta(parameters, "bDevicePathSelectionMethod"),
              "DEVICE_PATH_SELECTION_METHOD>ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED");
    EXPECT_EQ(decorationsOf(parameters, "bAutomaticDriveSlamming"),
              "BIT_POSITION META_VALUE=AUTOMATIC_DRIVE_SLAMMING>ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED "
              "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=0\n");
    // Only the first line, the entry of bit 0, is compared. Entries of further bits may follow it.
    const std::string driveFlags = decorationsOf(parameters, "bDriveConfigurationFlags");
    EXPECT_EQ(driveFlags.substr(0, driveFlags.find('\n')),
              "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED "
              "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=0");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(parameters, "sPEMBAPassword"), Names::ATTR_NAME_VALUE), "");
    EXPECT_EQ(TestSupport::treeText(parent).find("k3y!"), std::string::npos);
    // These are the ASCII codes of "k3", the start of the password, so a hexadecimal rendering of
    // it is caught as well as the plain text.
    EXPECT_EQ(TestSupport::treeText(parent).find("0x6B 0x33"), std::string::npos);
    EXPECT_EQ(meta(cache, "bNVRAMLoadStatus"), "NVRAM_LOAD_STATUS>ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(cache, "bNVRAMLoadStatus"), Names::ATTR_NAME_STATUS),
              "ATTR_VALUE_STATUS_CRITICAL");
}

// A SAS controller's NVRAM image holds the utility password; its dump shows zeros there.
TEST_F(DumpsOnEmulator, TheLocalNvramImageHidesThePassword)
{
    load(R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "SER2",
        "firmware": "1.00", "boardId": "0x103C3241", "drives": [], "settings": {"utilityPassword": "k3y!"}}]})");
    // The board id as identify holds it: its halves exchanged.
    Diagnostics::dumpLocalNvram(*channel, parent, 0x3241103C);
    const DumpRecord image = onlyChild();
    EXPECT_EQ(keyOf(image, Names::ATTR_NAME_NAME), "PLOVRIN_LOCAL_NVRAM");
    const std::string raw = keyOf(Diagnostics::findStructureMember(image, "bNVRAMRawHexDump"), Names::ATTR_NAME_VALUE);
    // Each byte takes four characters and a space separates neighbours: 8192 bytes give 8192 * 4 +
    // 8191 = 40959.
    EXPECT_EQ(raw.size(), 40959u);
    // Thirty characters cover six bytes. Bytes 2 to 5 are the board id 0x3241103C with its lowest
    // byte first.
    EXPECT_EQ(raw.substr(0, 30), "0x00 0x00 0x3C 0x10 0x41 0x32 ");
    EXPECT_EQ(TestSupport::treeText(parent).find("k3y!"), std::string::npos);
    // The image is shown in hexadecimal, so this search matters more here than the one for the
    // plain text.
    EXPECT_EQ(TestSupport::treeText(parent).find("0x6B 0x33"), std::string::npos);
}

} // namespace
