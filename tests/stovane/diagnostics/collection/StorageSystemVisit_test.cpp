#include "CollectionFixture.h"

#include "commands/AccessCode.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/diagnostics/DumpTreeText.h"
#include "tests/stovane/operations/ReadsTree.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <optional>

// The storage-system visit: its record order, the decoded enclosure status, the connection-name
// table in both initiator forms, and the failures that leave error records or mark the result.
namespace {

using namespace CollectionTest;
using TestSupport::memberChildrenText;
using TestSupport::treeText;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr IMHandle BOX = 0x4200;
constexpr IMHandle BOX_CONTROLLER = 0x4201;
constexpr std::uint8_t IDENTIFY_CONTROLLER = 0x11;
constexpr std::uint8_t BOX_PARAMETERS = 0x67;
constexpr std::uint8_t READ_SERVER_NAME = 0xD7;

class StorageSystemVisit : public CollectionTestBase {
protected:
    void SetUp() override
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX;
        path.active = true;
        system = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                               path, 32, 128, "BOX01", "MALVORTH", "")));
        controller = SchemaTest::Attach(*system, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                     BOX_CONTROLLER, 0, 32, 128, Common::string("BOX01-A"))));
    }

    void answerConnections(std::uint16_t count, const std::vector<Bytes>& entries)
    {
        Bytes reply(2048, 0);
        putWord(reply, 0, count);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::copy(entries[i].begin(), entries[i].end(), reply.begin() + 2 + 32 * static_cast<long>(i));
        }
        stub.answer(BOX, READ_SERVER_NAME, reply);
    }

    Common::shared_ptr<Core::Device> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> system;
    Common::shared_ptr<Schema::ArrayController> controller;
};

TEST_F(StorageSystemVisit, CollectsTheControllerStructuresThenTheBoxThenTheConnectionNames)
{
    const Core::OperationReturn result = read.visit(*system);
    EXPECT_TRUE(result.IsSuccess());
    const std::string names = childNames(recordOf(result));
    const std::size_t box = names.find("EXTERNAL_BOX_PARAMETERS\n");
    const std::size_t connections = names.find("CONNECTION_NAME_INTIATORID_ENTRIES\n");
    ASSERT_NE(box, std::string::npos) << names;
    ASSERT_NE(connections, std::string::npos) << names;
    EXPECT_LT(box, connections);
    EXPECT_LT(names.find("SURFACE_STATUS"), box) << names;
    EXPECT_NE(names.find("MNP"), std::string::npos) << names;
    EXPECT_EQ(names.find("!"), std::string::npos) << names;
    EXPECT_FALSE(stub.sentWith(IDENTIFY_CONTROLLER).empty());
}

// One firmware family keeps no monitoring status: its records are skipped.
TEST_F(StorageSystemVisit, ZoqKestovControllersGetNoMonitoringRecords)
{
    const std::string plain = childNames(recordOf(read.visit(*system)));
    controller->PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY),
                               Common::Any(Common::string(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV))));
    const std::string kestov = childNames(recordOf(read.visit(*system)));
    EXPECT_NE(plain.find("MNP"), std::string::npos);
    EXPECT_EQ(kestov.find("MNP"), std::string::npos) << kestov;
    EXPECT_NE(kestov.find("EXTERNAL_BOX_PARAMETERS"), std::string::npos);
}

struct UnitCase {
    const char* name;
    const char* member;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
    std::string entries;
};

void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }

class EnclosureStatus : public StorageSystemVisit, public ::testing::WithParamInterface<UnitCase> {};

// Each unit whose status is not zero gets an entry numbered by its position, with three bit
// records whose meanings follow the bits; bits below the decoded three count for nothing.
TEST_P(EnclosureStatus, DecodesEachInstalledUnit)
{
    Bytes reply(512, 0);
    std::copy(GetParam().bytes.begin(), GetParam().bytes.end(), reply.begin() + static_cast<long>(GetParam().offset));
    stub.answer(BOX, BOX_PARAMETERS, reply);
    const DumpRecord structure = childNamed(recordOf(read.visit(*system)), "EXTERNAL_BOX_PARAMETERS");
    EXPECT_EQ(memberChildrenText(structure, GetParam().member), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Units, EnclosureStatus,
    ::testing::Values(
        UnitCase{"FanAlarmsInstalled", "bFanStatus", 0, {0x60},
                 "INDEX VALUE=0\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_ALARMS_ENABLED VALUE=5\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_INSTALLED VALUE=6\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_NO_FAULT VALUE=7\n"},
        UnitCase{"FansNumberedByPosition", "bFanStatus", 0, {0, 0x40, 0, 0x40},
                 "INDEX VALUE=1\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_ALARMS_DISABLED STATUS=ATTR_VALUE_STATUS_WARNING VALUE=5\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_INSTALLED VALUE=6\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_NO_FAULT VALUE=7\n"
                 "INDEX VALUE=3\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_ALARMS_DISABLED STATUS=ATTR_VALUE_STATUS_WARNING VALUE=5\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_INSTALLED VALUE=6\n"
                 "  BIT_POSITION META_VALUE=FAN_STATUS>ATTR_VALUE_FAN_STATUS_NO_FAULT VALUE=7\n"},
        UnitCase{"PowerSupplyFault", "bPowerSupplyStatus", 8, {0x80},
                 "INDEX VALUE=0\n"
                 "  BIT_POSITION META_VALUE=POWER_SUPPLY_STATUS>ATTR_VALUE_POWER_SUPPLY_STATUS_ALARMS_DISABLED STATUS=ATTR_VALUE_STATUS_WARNING VALUE=5\n"
                 "  BIT_POSITION META_VALUE=POWER_SUPPLY_STATUS>ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_INSTALLED VALUE=6\n"
                 "  BIT_POSITION META_VALUE=POWER_SUPPLY_STATUS>ATTR_VALUE_POWER_SUPPLY_STATUS_FAULT STATUS=ATTR_VALUE_STATUS_WARNING VALUE=7\n"},
        UnitCase{"ModuleWithUndecodedBitsOnly", "bVoltageRegulatorModuleStatus", 16 + 7, {0x01},
                 "INDEX VALUE=7\n"
                 "  BIT_POSITION META_VALUE=VOLTAGE_REGULATOR_MODULE_STATUS>ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_ALARMS_DISABLED STATUS=ATTR_VALUE_STATUS_WARNING VALUE=5\n"
                 "  BIT_POSITION META_VALUE=VOLTAGE_REGULATOR_MODULE_STATUS>ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_NOT_INSTALLED VALUE=6\n"
                 "  BIT_POSITION META_VALUE=VOLTAGE_REGULATOR_MODULE_STATUS>ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_NO_FAULT VALUE=7\n"},
        UnitCase{"SensorTopBits", "wTemperatureSensorStatus", 28, {0x00, 0xE0},
                 "INDEX VALUE=0\n"
                 "  BIT_POSITION META_VALUE=TEMPERATURE_SENSOR_STATUS>ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_ALARMS_ENABLED VALUE=13\n"
                 "  BIT_POSITION META_VALUE=TEMPERATURE_SENSOR_STATUS>ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_INSTALLED VALUE=14\n"
                 "  BIT_POSITION META_VALUE=TEMPERATURE_SENSOR_STATUS>ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_FAULT STATUS=ATTR_VALUE_STATUS_WARNING VALUE=15\n"},
        UnitCase{"SensorLowByteOnly", "wTemperatureSensorStatus", 28 + 2, {0xFF, 0x00},
                 "INDEX VALUE=1\n"
                 "  BIT_POSITION META_VALUE=TEMPERATURE_SENSOR_STATUS>ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_ALARMS_DISABLED STATUS=ATTR_VALUE_STATUS_WARNING VALUE=13\n"
                 "  BIT_POSITION META_VALUE=TEMPERATURE_SENSOR_STATUS>ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_NOT_INSTALLED VALUE=14\n"
                 "  BIT_POSITION META_VALUE=TEMPERATURE_SENSOR_STATUS>ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_NO_FAULT VALUE=15\n"},
        UnitCase{"AllZero", "bFanStatus", 0, {0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

Bytes entry(const std::string& name, const Bytes& initiator)
{
    Bytes bytes(32, 0);
    std::copy(name.begin(), name.end(), bytes.begin());
    std::copy(initiator.begin(), initiator.end(), bytes.begin() + 16);
    return bytes;
}

TEST_F(StorageSystemVisit, AnEmptyConnectionTableKeepsItsCountAndArray)
{
    answerConnections(0, {});
    const DumpRecord structure = childNamed(recordOf(read.visit(*system)), "CONNECTION_NAME_INTIATORID_ENTRIES");
    EXPECT_EQ(treeText(structure), "STRUCTURE NAME=CONNECTION_NAME_INTIATORID_ENTRIES SIZE=2048\n"
                                   "  MEMBER NAME=wNumberEntries OFFSET=0 SIZE=2 TYPE=WORD VALUE=0x0000\n"
                                   "  MEMBER_STRUCTURE NAME=connectionNameWWNPair OFFSET=2 SIZE=32 "
                                   "TYPE=CONNECTION_NAME_INITIATORID_PAIR []\n");
}

struct InitiatorCase {
    const char* name;
    bool sasFlag;
    const char* busType;
    std::string shown;
};

void PrintTo(const InitiatorCase& c, std::ostream* out) { *out << c.name; }

class ConnectionInitiators : public StorageSystemVisit, public ::testing::WithParamInterface<InitiatorCase> {};

// With the SAS flag or on Fibre Channel the initiator is the world-wide name in its first
// eight bytes; otherwise the field's sixteen characters.
TEST_P(ConnectionInitiators, ShowTheIdentifierInTheFormOfTheBus)
{
    if (GetParam().sasFlag) {
        Bytes identify(512, 0);
        identify[145] = 0x20;
        stub.answer(BOX, IDENTIFY_CONTROLLER, identify);
    }
    ReadsTest::publish(*controller, Controller::ATTR_NAME_BUS_TYPE, GetParam().busType);
    const Bytes id = {0x50, 0x01, 0x43, 0x80, 0xAB, 0xCD, 0xEF, 0x01, 'T', 'A', 'I', 'L', 'T', 'E', 'X', 'T'};
    answerConnections(3, {entry("HOSTA", id), entry("HOSTB", id), entry("HOSTC", id)});
    const DumpRecord structure = childNamed(recordOf(read.visit(*system)), "CONNECTION_NAME_INTIATORID_ENTRIES");
    const std::string text = treeText(structure);
    EXPECT_EQ(occurrences(text, "MEMBER_STRUCTURE_INSTANCE"), 3u) << text;
    EXPECT_NE(text.find("MEMBER_STRUCTURE_INSTANCE OFFSET=64\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MEMBER NAME=wNumberEntries OFFSET=0 SIZE=2 TYPE=WORD VALUE=0x0003\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MEMBER NAME=bConnectionName OFFSET=0 SIZE=16 TYPE=char [] VALUE=HOSTC\\0\\0\\0\\0\\0"
                        "\\0\\0\\0\\0\\0\\0\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(occurrences(text, "MEMBER NAME=initiatorID OFFSET=16 SIZE=16 TYPE=char [] VALUE=" + GetParam().shown + "\n"), 3u)
        << text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConnectionInitiators,
    ::testing::Values(InitiatorCase{"SasFlag", true, "", "50014380ABCDEF01"},
                      InitiatorCase{"FibreChannel", false, Controller::ATTR_VALUE_BUS_TYPE_FIBRE, "50014380ABCDEF01"},
                      InitiatorCase{"Text", false, "ATTR_VALUE_BUS_TYPE_SCSI", "P\x01" "C\x80\xAB\xCD\xEF\x01TAILTEXT"}),
    [](const auto& info) { return std::string(info.param.name); });

// A count beyond what the reply holds reads no entry past the reply's end.
TEST_F(StorageSystemVisit, AConnectionCountBeyondTheReplyStopsAtItsLastWholeEntry)
{
    answerConnections(0xFFFF, {});
    const std::string text = treeText(childNamed(recordOf(read.visit(*system)), "CONNECTION_NAME_INTIATORID_ENTRIES"));
    EXPECT_EQ(occurrences(text, "MEMBER_STRUCTURE_INSTANCE"), 63u);
    EXPECT_NE(text.find("VALUE=0xFFFF"), std::string::npos);
}

// A failed box or connection read leaves its error record in place and the visit succeeds.
TEST_F(StorageSystemVisit, FailedBoxAndConnectionReadsLeaveErrorRecords)
{
    stub.fail(BOX, BOX_PARAMETERS);
    stub.fail(BOX, READ_SERVER_NAME);
    const Core::OperationReturn result = read.visit(*system);
    EXPECT_TRUE(result.IsSuccess());
    const std::string names = childNames(recordOf(result));
    EXPECT_NE(names.find("EXTERNAL_BOX_PARAMETERS!\nCONNECTION_NAME_INTIATORID_ENTRIES!\n"), std::string::npos) << names;
    const std::string error = treeText(childNamed(recordOf(result), "EXTERNAL_BOX_PARAMETERS"));
    EXPECT_EQ(error.find("VARIATION"), std::string::npos) << error;
    EXPECT_NE(error.find("bASC"), std::string::npos) << error;
}

// A failed Identify Controller is the one failure the result carries, with the status its
// transport failure maps to; every record follows.
TEST_F(StorageSystemVisit, AFailedIdentifyMarksTheResultAndTheRecordsStillFollow)
{
    stub.answer(BOX, IDENTIFY_CONTROLLER, StubReply::transportFailure(0x8000000C));
    const Core::OperationReturn result = read.visit(*system);
    EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_STATUS).c_str()), Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR);
    EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_SCSI_STATUS));
    EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_LOW_LEVEL_STATUS).c_str()), "-2147483636");
    const std::string names = childNames(recordOf(result));
    EXPECT_NE(names.find("EXTERNAL_BOX_PARAMETERS\nCONNECTION_NAME_INTIATORID_ENTRIES\n"), std::string::npos) << names;
}

bool sentContains(const std::vector<ReadsTest::ScsiSent>& sent, const std::string& text)
{
    for (const ReadsTest::ScsiSent& command : sent) {
        const std::string cdb(command.cdb.begin(), command.cdb.end());
        const std::string data(command.data.begin(), command.data.end());
        if (cdb.find(text) != std::string::npos || data.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A system that keeps host modes and access lists gets their records; the access code that its
// management commands carry is sent but never lands in a record, whether they succeed or fail.
TEST_F(StorageSystemVisit, HostModesAndTheAccessListNeverShowTheAccessCode)
{
    ReadsTest::publish(*system, Interface::StorageMod::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME,
                       Interface::StorageMod::StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN);
    ReadsTest::publish(*controller, Controller::ATTR_NAME_FIRMWARE_VERSION, "1.20");
    ReadsTest::publish(*controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS);
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        stub.scsiSent.clear();
        if (failing) {
            stub.scsi = [](IMHandle, const Bytes&) -> std::optional<StubReply> { return StubReply::checkCondition(5, 0x24); };
        }
        const Core::OperationReturn result = read.visit(*system);
        EXPECT_TRUE(result.IsSuccess());
        const std::string text = treeText(recordOf(result));
        EXPECT_NE(childNames(recordOf(result)).find("HOST_MODE"), std::string::npos) << childNames(recordOf(result));
        EXPECT_TRUE(sentContains(stub.scsiSent, AccessCode::managementCode().c_str()));
        EXPECT_EQ(text.find(AccessCode::managementCode().c_str()), std::string::npos);
        EXPECT_EQ(text.find(AccessCode::probeCode().c_str()), std::string::npos);
    }
}

} // namespace
