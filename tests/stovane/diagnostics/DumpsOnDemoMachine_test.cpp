/*
 * Runs the bus-parameter and drive-status dumpers against controllers emulated from the demo
 * machine description and checks the decoded meanings they attach to the raw structures. A test
 * picks a controller by index, dumps one address below an empty parent record, and then looks up
 * members of the published structure by name. The structure dictionary and the type proxies are
 * set up before any dump runs, once for the fixture's suite and again in the test that stands
 * outside it. That test edits the machine description first, to give the enclosure modules that
 * the demo does not have.
 */
#include "diagnostics/PhysicalDriveStatusDump.h"
#include "diagnostics/SenseBusParametersDump.h"

#include "DumpMemberText.h"
#include "EmulatedControllerDevices.h"
#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/StructureDictionary.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "interface/DiagnosticRecordNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::memberChildrenText;
using TestSupport::keyOf;

// Reads the whole file in one go from the directory that the build passes in as a macro. A file
// that cannot be opened gives an empty text here, not an error.
std::string demoText()
{
    std::ostringstream text;
    text << std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json").rdbuf();
    return text.str();
}

// The emulated controller at that index of the machine, with the drive limits its identify data
// reports.
class EmulatedController : public TestSupport::EmulatedTOLKDevice {
public:
    // Sends the identify command through the device itself, which works in the constructor body
    // because the base part is already complete. The limit is still 0 while that command runs.
    EmulatedController(Simulator::MachineStore& store, unsigned index)
        : EmulatedTOLKDevice(store, index)
    {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        // An ASSERT macro returns from its function and so cannot be used in a constructor; a
        // failed command is recorded and the constructor goes on.
        EXPECT_TRUE(identify.execute(this));
        IDENTIFY_CONTROLLER reply{};
        // Copies no more than the smaller of the reply and the layout, so a short reply leaves the
        // remaining fields at the zero they were initialized with.
        std::memcpy(&reply, identify.data(), std::min<std::size_t>(identify.size(), sizeof reply));
        m_maxPhysical = reply.wMaximumPhysicalDevicesSupported;
    }

    // Replaces the base device's answer, so code that asks this device for its drive limit gets
    // the number from the identify data.
    std::uint16_t getMaxPhysicalDrives() override { return m_maxPhysical; }

private:
    std::uint16_t m_maxPhysical = 0;
};

// The demo's controllers in their order: the older family's, then the SAS family's.
constexpr unsigned OLDER_CONTROLLER = 0;
constexpr unsigned SAS_CONTROLLER = 1;

class DumpsOnDemoMachine : public ::testing::Test {
protected:
    // Runs once before the first test of this suite. Other suites do not get this setup from it
    // and have to do it themselves.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    // Call it after the dump. It has a return value, which rules out an ASSERT, so a wrong count
    // is recorded as a failure and the first child is returned.
    DumpRecord onlyChild() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    // Each test gets its own machine and its own empty parent, so one test's dump cannot add to
    // another's child count.
    TestSupport::EmulatedMachine machine{demoText()};
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

// The SAS controller's external enclosure (bus 1): its processor, its expander, its four drives.
TEST_F(DumpsOnDemoMachine, BusParametersOfTheSasControllersEnclosure)
{
    EmulatedController controller(machine.store(), SAS_CONTROLLER);
    // Shows that the limit really came from the identify reply, since a failed command would have
    // left it at 0.
    ASSERT_EQ(controller.getMaxPhysicalDrives(), 256);
    Diagnostics::dumpSenseBusParameters(controller, parent, 0, 1);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SENSE_BUS_PARAMETERS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "1024");
    EXPECT_EQ(memberChildrenText(record, "wConnectionFlags"),
              "BIT_POSITION META_VALUE=CONNECTION_FLAG>ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED VALUE=0\n");
    // Device numbers appear in decimal: 1025 is 0x401, the enclosure processor, and 1281 further
    // down is 0x501, the address under which the expander's own status is dumped in a later test.
    EXPECT_EQ(memberChildrenText(record, "wSEPDeviceNumbers"), "INDEX ASSOCIATION={DEVICE_NUMBER=1025} VALUE=0\n");
    EXPECT_EQ(memberChildrenText(record, "bSEPDeviceTypes"), "INDEX META_VALUE=SEP_TYPE>ATTR_VALUE_SEP_TYPE_SIMPLE VALUE=0\n");
    EXPECT_EQ(memberChildrenText(record, "wExpanderDeviceNumbers"), "INDEX ASSOCIATION={DEVICE_NUMBER=1281} VALUE=0\n");
    // In both maps the bit position is the device number itself, so the four drives 4 to 7 show up
    // as bits 4 to 7.
    const std::string drives = "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=4} VALUE=4\n"
                               "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=5} VALUE=5\n"
                               "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=6} VALUE=6\n"
                               "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=7} VALUE=7\n";
    EXPECT_EQ(memberChildrenText(record, "bExtendedInstalledDriveMap"), drives);
    EXPECT_EQ(memberChildrenText(record, "bExtendedBusMap"), drives);
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bExtendedBusMap"), Names::ATTR_NAME_SIZE), "256");
    // The lookup answers with a record of empty name when the structure has no such member. The
    // demo enclosure lists no modules, so the module block must be left out.
    EXPECT_EQ(Diagnostics::findStructureMember(record, "pbModuleCount")->first.view(), "");
}

// The same enclosure with fans and power supplies: the module block follows the reply's other
// areas, past its first 1024 bytes, and the command reads the longer reply.
TEST(DumpsOnDemoMachineWithModules, TheEnclosuresModulesAreDecoded)
{
    std::string text = demoText();
    const std::string enclosure = R"("serialNumber": "ENC2E0001", "expanderPhys": 16)";
    // Has to hold before the insertion: if the text were not found, adding the length to npos
    // would wrap to a small offset and the modules would land in the wrong place.
    ASSERT_NE(text.find(enclosure), std::string::npos);
    // The inserted text starts with a comma and goes right behind the last matched value, so it
    // becomes one more key of the same JSON object. The machine must be created after this step to
    // see it.
    text.insert(text.find(enclosure) + enclosure.size(),
                R"(, "modules": {"fans": ["ok", "ok", "failed"], "powerSupplies": ["ok", "degraded"]})");
    TestSupport::EmulatedMachine machine(text);
    // The same preparation as in the fixture, needed here because this test belongs to a suite of
    // its own.
    const bool profiling = false;
    initializeStructureDictionary(&profiling);
    Diagnostics::registerDiagnosticTypeProxies();
    EmulatedController controller(machine.store(), SAS_CONTROLLER);
    const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Diagnostics::dumpSenseBusParameters(controller, parent, 0, 1);
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord record = *parent->BeginAttribute();
    // The counts follow from the inserted lists: three fans at index 0 and two power supplies at
    // index 1. They also set how many status entries are expected below, one for each module in
    // list order.
    EXPECT_EQ(memberChildrenText(record, "pbModuleCount"),
              "INDEX META_VALUE=FAN_MODULE_COUNT>3 VALUE=0\nINDEX META_VALUE=POWER_SUPPLY_MODULE_COUNT>2 VALUE=1\n");
    EXPECT_EQ(memberChildrenText(record, "pbFanModuleStatus"),
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=0\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=1\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_FAILED VALUE=2\n");
    EXPECT_EQ(memberChildrenText(record, "pbPowerSupplyModuleStatus"),
              "INDEX META_VALUE=POWER_SUPPLY_MODULE_STATUS>ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK VALUE=0\n"
              "INDEX META_VALUE=POWER_SUPPLY_MODULE_STATUS>ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED VALUE=1\n");
    // The module block lies past the first 1024 bytes: the command read the longer reply.
    EXPECT_GT(std::stoul(keyOf(Diagnostics::findStructureMember(record, "pbModuleCount"), Names::ATTR_NAME_OFFSET)), 1024u);
}

// The older family's cage: parallel-SCSI meanings and no extended maps.
TEST_F(DumpsOnDemoMachine, BusParametersOfTheOlderControllersCage)
{
    EmulatedController controller(machine.store(), OLDER_CONTROLLER);
    Diagnostics::dumpSenseBusParameters(controller, parent, 0, 0);
    const DumpRecord record = onlyChild();
    // An empty text means that the member has no decorations or is not there at all. For the
    // extended map the name is checked instead, which shows that the member itself is missing.
    EXPECT_EQ(memberChildrenText(record, "wConnectionFlags"), "");
    EXPECT_EQ(memberChildrenText(record, "bMoreConnectionFlags"),
              "BIT_POSITION META_VALUE=CONNECTION_FLAG>ATTR_VALUE_CONNECTION_FLAG_USING_ID_NUMBERING VALUE=2\n");
    EXPECT_EQ(Diagnostics::findStructureMember(record, "bExtendedInstalledDriveMap")->first.view(), "");
}

TEST_F(DumpsOnDemoMachine, AnAddressWithoutABoxAnswersWithTheError)
{
    EmulatedController controller(machine.store(), SAS_CONTROLLER);
    // Bus 7 has no enclosure. The structure is still published under its usual name, but its first
    // child is an error record in place of a member.
    Diagnostics::dumpSenseBusParameters(controller, parent, 0, 7);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SENSE_BUS_PARAMETERS");
    // Guards the dereference of the first child on the next line.
    ASSERT_GT(TestSupport::childCount(record), 0u);
    EXPECT_EQ(std::string((*record->BeginAttribute())->first.view()), Names::ATTR_NAME_ERROR);
}

// The solid-state drive of array B: a configured data drive behind the internal connector,
// whose wear the demo reports.
TEST_F(DumpsOnDemoMachine, StatusOfADriveOfTheSasController)
{
    EmulatedController controller(machine.store(), SAS_CONTROLLER);
    Diagnostics::dumpPhysicalDriveStatus(controller, parent, 3);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "PHYSICAL_DRIVE_STATUS");
    // Just the first 11 characters are compared, so whatever follows them in the field does not
    // matter.
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "sDriveSerialNumber"), Names::ATTR_NAME_VALUE).substr(0, 11),
              "BTWL5180000");
    // The start shared by all flag lines, including the two blanks by which entries are indented
    // below their member.
    const std::string flag = "  BIT_POSITION META_VALUE=DEVICE_FLAG>ATTR_VALUE_DEVICE_FLAG_";
    // The text lists each decorated member in structure order, so a meaning that appears where
    // none is expected fails the test too. The drive is not stamped, which brings the one warning
    // status, and as a solid-state drive it shows a rotational speed of 0.
    EXPECT_EQ(TestSupport::decoratedMembers(record),
              "bTarselDriveStamped META_VALUE=STAMPED>ATTR_VALUE_STAMPED_NO STATUS=ATTR_VALUE_STATUS_WARNING\n"
              "bLastFailureReason META_VALUE=LAST_FAILURE_REASON>ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE\n"
              "bDeviceFlags\n" +
                  flag + "DISK_DRIVE_PRESENT VALUE=0\n" + "bMoreDeviceFlags\n" + flag +
                  "RERAV_PREDICTIVE_FAILURE_NOT_SUPPORTED VALUE=0\n" + flag +
                  "DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR VALUE=4\n" + flag + "CONFIGURED_DATA_DRIVE VALUE=5\n" +
                  "dwRPM META_VALUE=ROTATIONAL_SPEED>0\n"
                  "bDeviceType META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_SAS_SSD\n"
                  "wExtraDeviceFlags\n" +
                  flag + "WEAR_GAUGE_SUPPORTED VALUE=10\n");
}

// The external enclosure's expander: its 16 phys reach the four drives of bays 1 to 4 and, on
// its last phy, the enclosure processor.
TEST_F(DumpsOnDemoMachine, StatusOfTheEnclosuresExpander)
{
    EmulatedController controller(machine.store(), SAS_CONTROLLER);
    Diagnostics::dumpPhysicalDriveStatus(controller, parent, 0x501);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bDeviceType"), Names::ATTR_NAME_META_VALUE),
              "INTERFACE>ATTR_VALUE_INTERFACE_EXPANDER");
    // These arrays must have one entry for each of the 16 phys, including the ones with nothing
    // attached.
    for (const char* member : {"bPHYConnectedDeviceType", "wPHYToAttachedDeviceIndex", "bNegotiatedLinkRate"}) {
        EXPECT_EQ(TestSupport::childCount(Diagnostics::findStructureMember(record, member)), 16u) << member;
    }
    const std::string attached = memberChildrenText(record, "wPHYToAttachedDeviceIndex");
    // The text is cut in front of the value of index 4, so the comparison covers the four drives
    // and the beginning of the fifth entry, where device number 0 goes with a phy that is not
    // connected.
    EXPECT_EQ(attached.substr(0, attached.find("VALUE=4\n")),
              "INDEX ASSOCIATION={DEVICE_NUMBER=4} VALUE=0\nINDEX ASSOCIATION={DEVICE_NUMBER=5} VALUE=1\n"
              "INDEX ASSOCIATION={DEVICE_NUMBER=6} VALUE=2\nINDEX ASSOCIATION={DEVICE_NUMBER=7} VALUE=3\n"
              "INDEX ASSOCIATION={DEVICE_NUMBER=0} ");
    // Index 15 is the last of the 16 phys, and 1025 is the number that the bus parameters give for
    // the enclosure processor.
    EXPECT_TRUE(attached.ends_with("INDEX ASSOCIATION={DEVICE_NUMBER=1025} VALUE=15\n"));
    const std::string rates = memberChildrenText(record, "bNegotiatedLinkRate");
    EXPECT_TRUE(rates.starts_with("INDEX META_VALUE=NEGOTIATED_LINK_RATE>ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS VALUE=0\n"));
    // Index 4 is the first phy behind the four drives, so its type has to say that nothing is
    // connected, in line with the device number 0 above.
    EXPECT_NE(memberChildrenText(record, "bPHYConnectedDeviceType")
                  .find("INDEX META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED VALUE=4\n"),
              std::string::npos);
}

} // namespace
