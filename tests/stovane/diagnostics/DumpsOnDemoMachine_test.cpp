#include "diagnostics/PhysicalDriveStatusDump.h"
#include "diagnostics/SenseBusParametersDump.h"

#include "DumpMemberText.h"
#include "commands/ControllerLayouts.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "interface/DiagnosticRecordNames.h"
#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"
#include "transport/TOLKDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Operations::AttributeMap;
using Operations::DumpRecord;
using TestSupport::decorationsOf;
using TestSupport::keyOf;

std::string demoText()
{
    std::ostringstream text;
    text << std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json").rdbuf();
    return text.str();
}

// The command interface of one emulated controller of the machine, reached through the
// passthrough of its driver node as the information manager reaches it; its drive limits are
// those its identify data reports.
class EmulatedController : public TOLKDevice {
public:
    explicit EmulatedController(const char* node)
        : m_node(node)
    {
        const TestSupport::Passthrough identify =
            TestSupport::sendPassthrough(TestSupport::legacyCdb(0x11, false, 0, 0, sizeof(IDENTIFY_CONTROLLER)),
                                         std::vector<std::uint8_t>(sizeof(IDENTIFY_CONTROLLER), 0), false, nullptr, m_node);
        IDENTIFY_CONTROLLER reply{};
        std::memcpy(&reply, identify.data.data(), std::min(identify.data.size(), sizeof reply));
        m_maxPhysical = reply.wMaximumPhysicalDevicesSupported;
    }

    std::uint8_t getControllerLocation() override { return 0; }
    std::uint16_t getMaxLogicalDrives() override { return 32; }
    std::uint16_t getMaxPhysicalDrives() override { return m_maxPhysical; }

    bool sendRequest(TolkRequest& request) override
    {
        const bool toController = request.direction == TolkRequest::DIRECTION_TO_CONTROLLER;
        const auto unit = static_cast<std::uint16_t>(request.indexByte << 8 | request.unitByte);
        std::vector<std::uint8_t> data(request.dataBuffer, request.dataBuffer + request.dataLength);
        const TestSupport::Passthrough sent = TestSupport::sendPassthrough(
            TestSupport::legacyCdb(request.opcode, toController, unit, request.addressWord,
                                   static_cast<std::uint16_t>(request.dataLength)),
            std::move(data), toController, nullptr, m_node);
        if (sent.result != 0) {
            request.lowLevelStatus = 1;
            return false;
        }
        if (!toController && request.dataLength != 0) {
            std::memcpy(request.dataBuffer, sent.data.data(), request.dataLength);
        }
        request.commandStatus = sent.commandStatus();
        request.scsiStatus = sent.scsiStatus();
        return request.scsiStatus == 0;
    }

    std::uint32_t getTransferSize(const std::uint8_t& opcode) override { return m_sizes[opcode]; }
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override { m_sizes[opcode] = size; }

private:
    const char* m_node;
    std::uint16_t m_maxPhysical = 0;
    std::map<std::uint8_t, std::uint32_t> m_sizes;
};

class DumpsOnDemoMachine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Operations::registerDiagnosticTypeProxies();
    }

    DumpRecord onlyChild() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    TestSupport::SimulatedMachine machine{demoText()};
    DumpRecord parent = Operations::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

// The SAS controller's external enclosure (bus 1): its processor, its expander, its four drives.
TEST_F(DumpsOnDemoMachine, BusParametersOfTheSasControllersEnclosure)
{
    EmulatedController controller("/dev/tvork/c1d0");
    ASSERT_EQ(controller.getMaxPhysicalDrives(), 256);
    Operations::dumpSenseBusParameters(controller, parent, 0, 1);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SENSE_BUS_PARAMETERS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "1024");
    EXPECT_EQ(decorationsOf(record, "wConnectionFlags"),
              "BIT_POSITION META_VALUE=CONNECTION_FLAG>ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED VALUE=0\n");
    EXPECT_EQ(decorationsOf(record, "wSEPDeviceNumbers"), "INDEX ASSOCIATION={DEVICE_NUMBER=1025} VALUE=0\n");
    EXPECT_EQ(decorationsOf(record, "bSEPDeviceTypes"), "INDEX META_VALUE=SEP_TYPE>ATTR_VALUE_SEP_TYPE_SIMPLE VALUE=0\n");
    EXPECT_EQ(decorationsOf(record, "wExpanderDeviceNumbers"), "INDEX ASSOCIATION={DEVICE_NUMBER=1281} VALUE=0\n");
    const std::string drives = "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=4} VALUE=4\n"
                               "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=5} VALUE=5\n"
                               "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=6} VALUE=6\n"
                               "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=7} VALUE=7\n";
    EXPECT_EQ(decorationsOf(record, "bExtendedInstalledDriveMap"), drives);
    EXPECT_EQ(decorationsOf(record, "bExtendedBusMap"), drives);
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "bExtendedBusMap"), Names::ATTR_NAME_SIZE), "256");
    EXPECT_EQ(Operations::findStructureMember(record, "pbModuleCount")->first.view(), "");
}

// The same enclosure with fans and power supplies: the module block follows the reply's other
// areas, past its first 1024 bytes, and the command reads the longer reply.
TEST(DumpsOnDemoMachineWithModules, TheEnclosuresModulesAreDecoded)
{
    std::string text = demoText();
    const std::string enclosure = R"("serialNumber": "ENC2E0001", "expanderPhys": 16)";
    ASSERT_NE(text.find(enclosure), std::string::npos);
    text.insert(text.find(enclosure) + enclosure.size(),
                R"(, "modules": {"fans": ["ok", "ok", "failed"], "powerSupplies": ["ok", "degraded"]})");
    TestSupport::SimulatedMachine machine(text);
    const bool profiling = false;
    initializeStructureDictionary(&profiling);
    Operations::registerDiagnosticTypeProxies();
    EmulatedController controller("/dev/tvork/c1d0");
    const DumpRecord parent = Operations::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Operations::dumpSenseBusParameters(controller, parent, 0, 1);
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord record = *parent->BeginAttribute();
    EXPECT_EQ(decorationsOf(record, "pbModuleCount"),
              "INDEX META_VALUE=FAN_MODULE_COUNT>3 VALUE=0\nINDEX META_VALUE=POWER_SUPPLY_MODULE_COUNT>2 VALUE=1\n");
    EXPECT_EQ(decorationsOf(record, "pbFanModuleStatus"),
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=0\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=1\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_FAILED VALUE=2\n");
    EXPECT_EQ(decorationsOf(record, "pbPowerSupplyModuleStatus"),
              "INDEX META_VALUE=POWER_SUPPLY_MODULE_STATUS>ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK VALUE=0\n"
              "INDEX META_VALUE=POWER_SUPPLY_MODULE_STATUS>ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED VALUE=1\n");
    // The module block lies past the first 1024 bytes: the command read the longer reply.
    EXPECT_GT(std::stoul(keyOf(Operations::findStructureMember(record, "pbModuleCount"), Names::ATTR_NAME_OFFSET)), 1024u);
}

// The older family's cage: parallel-SCSI meanings and no extended maps.
TEST_F(DumpsOnDemoMachine, BusParametersOfTheOlderControllersCage)
{
    EmulatedController controller("/dev/tvork/c0d0");
    Operations::dumpSenseBusParameters(controller, parent, 0, 0);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(decorationsOf(record, "wConnectionFlags"), "");
    EXPECT_EQ(decorationsOf(record, "bMoreConnectionFlags"),
              "BIT_POSITION META_VALUE=CONNECTION_FLAG>ATTR_VALUE_CONNECTION_FLAG_USING_ID_NUMBERING VALUE=2\n");
    EXPECT_EQ(Operations::findStructureMember(record, "bExtendedInstalledDriveMap")->first.view(), "");
}

TEST_F(DumpsOnDemoMachine, AnAddressWithoutABoxAnswersWithTheError)
{
    EmulatedController controller("/dev/tvork/c1d0");
    Operations::dumpSenseBusParameters(controller, parent, 0, 7);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SENSE_BUS_PARAMETERS");
    ASSERT_GT(TestSupport::childCount(record), 0u);
    EXPECT_EQ(std::string((*record->BeginAttribute())->first.view()), Names::ATTR_NAME_ERROR);
}

// The solid-state drive of array B: a configured data drive behind the internal connector.
TEST_F(DumpsOnDemoMachine, StatusOfADriveOfTheSasController)
{
    EmulatedController controller("/dev/tvork/c1d0");
    Operations::dumpPhysicalDriveStatus(controller, parent, 3);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "PHYSICAL_DRIVE_STATUS");
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "sDriveSerialNumber"), Names::ATTR_NAME_VALUE).substr(0, 11),
              "BTWL5180000");
    const std::string flag = "  BIT_POSITION META_VALUE=DEVICE_FLAG>ATTR_VALUE_DEVICE_FLAG_";
    EXPECT_EQ(TestSupport::decoratedMembers(record),
              "bTarselDriveStamped META_VALUE=STAMPED>ATTR_VALUE_STAMPED_NO STATUS=ATTR_VALUE_STATUS_WARNING\n"
              "bLastFailureReason META_VALUE=LAST_FAILURE_REASON>ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE\n"
              "bDeviceFlags\n" +
                  flag + "DISK_DRIVE_PRESENT VALUE=0\n" + "bMoreDeviceFlags\n" + flag +
                  "RERAV_PREDICTIVE_FAILURE_NOT_SUPPORTED VALUE=0\n" + flag +
                  "DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR VALUE=4\n" + flag + "CONFIGURED_DATA_DRIVE VALUE=5\n" +
                  "dwRPM META_VALUE=ROTATIONAL_SPEED>0\n"
                  "bDeviceType META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_SAS_SSD\n");
}

// The external enclosure's expander: its 16 phys reach the four drives of bays 1 to 4 and, on
// its last phy, the enclosure processor.
TEST_F(DumpsOnDemoMachine, StatusOfTheEnclosuresExpander)
{
    EmulatedController controller("/dev/tvork/c1d0");
    Operations::dumpPhysicalDriveStatus(controller, parent, 0x501);
    const DumpRecord record = onlyChild();
    EXPECT_EQ(keyOf(Operations::findStructureMember(record, "bDeviceType"), Names::ATTR_NAME_META_VALUE),
              "INTERFACE>ATTR_VALUE_INTERFACE_EXPANDER");
    for (const char* member : {"bPHYConnectedDeviceType", "wPHYToAttachedDeviceIndex", "bNegotiatedLinkRate"}) {
        EXPECT_EQ(TestSupport::childCount(Operations::findStructureMember(record, member)), 16u) << member;
    }
    const std::string attached = decorationsOf(record, "wPHYToAttachedDeviceIndex");
    EXPECT_EQ(attached.substr(0, attached.find("VALUE=4\n")),
              "INDEX ASSOCIATION={DEVICE_NUMBER=4} VALUE=0\nINDEX ASSOCIATION={DEVICE_NUMBER=5} VALUE=1\n"
              "INDEX ASSOCIATION={DEVICE_NUMBER=6} VALUE=2\nINDEX ASSOCIATION={DEVICE_NUMBER=7} VALUE=3\n"
              "INDEX ASSOCIATION={DEVICE_NUMBER=0} ");
    EXPECT_TRUE(attached.ends_with("INDEX ASSOCIATION={DEVICE_NUMBER=1025} VALUE=15\n"));
    const std::string rates = decorationsOf(record, "bNegotiatedLinkRate");
    EXPECT_TRUE(rates.starts_with("INDEX META_VALUE=NEGOTIATED_LINK_RATE>ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS VALUE=0\n"));
    EXPECT_NE(decorationsOf(record, "bPHYConnectedDeviceType")
                  .find("INDEX META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED VALUE=4\n"),
              std::string::npos);
}

} // namespace
