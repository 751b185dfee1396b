/*
 * Runs the controller parameters dump and the cache configuration dump against a simulated machine
 * loaded from a JSON description, and checks the records they produce. The fixture builds a small
 * device tree with a controller, its command channel and three logical drives. A dump receives the
 * channel and a parent record; its requests pass through sendRequest to the emulated controller,
 * and the decoded reply ends up as one structure record under the parent. The helpers then turn
 * single attributes or a member's child records into text for comparison. The machine must exist
 * before a dump sends its first request.
 */
#include "diagnostics/CacheConfigStatusDump.h"
#include "diagnostics/ControllerParametersDump.h"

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
#include <map>
#include <sstream>
#include <string>

// The two dumps against the emulated first controller of the demo machine, its commands sent
// through the controller's passthrough node as the driver carries them.
namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Drives = Interface::StorageMod::LogicalDrive;
using Operations::AttributeMap;
using Operations::DumpRecord;

// Streaming rdbuf() copies the whole file, and the temporary ifstream lives until the end of that
// statement. A file that cannot be opened gives an empty string.
std::string demoText()
{
    std::ostringstream text;
    text << std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json").rdbuf();
    return text.str();
}

// A controller command channel over the passthrough node of controller 0.
class EmulatedTolkChannel : public TOLKDevice {
public:
    std::uint8_t getControllerLocation() override { return 0; }
    std::uint16_t getMaxLogicalDrives() override { return TOLKDevice::LOGICAL_DRIVE_THRESHOLD; }
    std::uint16_t getMaxPhysicalDrives() override { return TOLKDevice::PHYSICAL_DRIVE_THRESHOLD; }

    bool sendRequest(TolkRequest& request) override
    {
        // This channel carries reads alone; a request in another direction fails before anything
        // is sent.
        if (request.direction != TolkRequest::DIRECTION_FROM_CONTROLLER) {
            return false;
        }
        // The index byte becomes the high half and the unit byte the low half: unit 0x02 with
        // index 0x01 gives 0x0102. The shift binds tighter than the or, and the cast narrows the
        // promoted int back to 16 bits.
        const auto unit = static_cast<std::uint16_t>(request.unitByte | request.indexByte << 8);
        const TestSupport::Passthrough sent =
            TestSupport::legacyRead(request.opcode, unit, request.dataLength, request.addressWord);
        // A negative result means the passthrough itself failed, so there is no reply to copy and
        // just the low level status is set.
        if (sent.result < 0) {
            request.lowLevelStatus = 0x80000001;
            return false;
        }
        // Bounded by both lengths: a short reply must not be read past its end, nor a long one
        // written past the caller's buffer.
        std::copy_n(sent.data.begin(), std::min<std::size_t>(sent.data.size(), request.dataLength), request.dataBuffer);
        request.commandStatus = sent.commandStatus();
        request.scsiStatus = sent.scsiStatus();
        request.senseLength = 0;
        // Success depends on the SCSI status alone. A nonzero command status is handed back in the
        // request but does not make the send fail.
        return request.scsiStatus == 0;
    }

    // An opcode whose size was never set reports 0, and the lookup adds no entry to the map.
    std::uint32_t getTransferSize(const std::uint8_t& opcode) override
    {
        const auto found = m_sizes.find(opcode);
        return found == m_sizes.end() ? 0 : found->second;
    }
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override { m_sizes[opcode] = size; }

private:
    std::map<std::uint8_t, std::uint32_t> m_sizes;
};

using EmulatedChannel = SchemaTest::TestDevice<Core::DeviceComposite, EmulatedTolkChannel>;

} // namespace

// An explicit specialization has to stand in a namespace enclosing its template, hence the break
// between the two unnamed namespaces. It must also precede any use that would instantiate the
// member, and the braces make it a definition instead of a mere declaration.
template <>
inline DeviceOperationList DeviceOperationRegistry<EmulatedChannel>::sm_operations{};

namespace {

std::string keyOf(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Operations::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : TestSupport::valueText(found->second);
}

// Renders the child records of one member, without the member's own line, in the order they were
// added to the expected text.
std::string decorationsOf(const DumpRecord& structure, const char* member)
{
    std::string text;
    const DumpRecord entry = Operations::findStructureMember(structure, member);
    for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
        TestSupport::appendTreeText(**child, "", text);
    }
    return text;
}

class DumpsOnDemo : public ::testing::Test {
protected:
    // Runs once for the suite, before the first fixture object is built, so both tests share the
    // same dictionary and proxies.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Operations::registerDiagnosticTypeProxies();
    }

    DumpsOnDemo()
    {
        // The channel and the drives become siblings under the controller.
        SchemaTest::Attach(*root, controller);
        SchemaTest::Attach(*controller, channel);
        // The demo's first controller holds logical drives 0 to 2, as discovery finds them.
        for (const char* number : {"0", "1", "2"}) {
            auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>(Common::string("ld") + number);
            drive->PublishAttribute(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                                    Core::AttributeValue(Drives::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
            // The number and the type published above are the two attributes that reappear in the
            // ASSOCIATION text of the cache dump.
            drive->PublishAttribute(
                Core::Attribute(Common::string(Drives::ATTR_NAME_DRIVE_NUMBER), Core::AttributeValue(number)));
            SchemaTest::Attach(*controller, drive);
        }
    }

    // EXPECT is used because a fatal ASSERT needs a function returning void, and this one returns
    // the record.
    DumpRecord onlyChild() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    // Members are built in declaration order and destroyed in reverse, so the machine is there
    // before the device tree and outlasts it. The channel holds no reference to it that would show
    // this dependency.
    TestSupport::BasicSimulatedMachine<Simulator::SimulatedHostIo> machine{demoText()};
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::ArrayController> controller{new Schema::ArrayController(0x4000, 0, 32, 128, "ctrl")};
    Common::shared_ptr<EmulatedChannel> channel = SchemaTest::Make<EmulatedChannel>("channel");
    DumpRecord parent = Operations::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

TEST_F(DumpsOnDemo, ControllerParameters)
{
    // Kept for the last check of this test: producing a dump must leave the machine's stored state
    // unchanged.
    const std::string before = machine.fileText();
    Operations::dumpControllerParameters(*channel, parent);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CONTROLLER_PARAMETERS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "512");
    EXPECT_EQ(TestSupport::treeText(Operations::findStructureMember(record, "sPEMBAPassword")),
              "MEMBER NAME=sPEMBAPassword OFFSET=136 SIZE=4 TYPE=char [] VALUE=\n");
    // The demo's controller keeps the factory settings: low priorities with drives configured.
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "bRebuildPriority"), Names::ATTR_NAME_META_VALUE),
              "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_LOW");
    // A META_VALUE is rendered as the attribute's name, then ">", then its value.
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "bElevatorState"), Names::ATTR_NAME_META_VALUE),
              "ELEVATOR_SORT>ATTR_VALUE_ELEVATOR_SORT_ENABLED");
    EXPECT_EQ(TestSupport::childCount(Operations::findStructureMember(record, "bDriveConfigurationFlags")), 3u);
    EXPECT_EQ(machine.fileText(), before);
}

TEST_F(DumpsOnDemo, CacheConfigStatus)
{
    Operations::dumpCacheConfigStatus(*channel, parent);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CACHE_CONFIG_STATUS");
    // Every logical drive of the controller uses the cache, which runs.
    const std::string enabled = " TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=ARRAY_ACCELERATOR>ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    // Each of the three drives gets an entry although all are enabled, so entries do not depend on
    // a drive being disabled. VALUE is the bit position and equals the drive number here: drive 2
    // is at bit 2.
    EXPECT_EQ(decorationsOf(record, "dwCacheDisabledMap"),
              "BIT_POSITION ASSOCIATION={DRIVE_NUMBER=0" + enabled + " VALUE=0\n"
              "BIT_POSITION ASSOCIATION={DRIVE_NUMBER=1" + enabled + " VALUE=1\n"
              "BIT_POSITION ASSOCIATION={DRIVE_NUMBER=2" + enabled + " VALUE=2\n");
    EXPECT_EQ(decorationsOf(record, "dwCacheFlags"),
              "BIT_POSITION META_VALUE=CACHE_FLAG>ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE "
              "VALUE=0\n");
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "bDisableFlag"), Names::ATTR_NAME_META_VALUE),
              "CACHE_BOARD>ATTR_VALUE_CACHE_BOARD_ENABLED");
    // The sizes are the reply's words (25 and 75 per cent of the total) in units of 2 bytes.
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "wReadCacheSize"), Names::ATTR_NAME_META_VALUE),
              "CACHE_SIZE_READ>16384");
    // Agrees with the read share above: 16384 is 25 per cent of 65536.
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "wTotalMemorySize"), Names::ATTR_NAME_META_VALUE),
              "CACHE_SIZE_TOTAL>65536");
    // This member is expected to carry no META_VALUE at all, so keyOf falls back to its marker.
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "bNVRAMLoadStatus"), Names::ATTR_NAME_META_VALUE), "<none>");
    EXPECT_EQ(Operations::findStructureMember(record, "bExtendedCacheDisabledMap")->first.view(), "");
}

} // namespace
