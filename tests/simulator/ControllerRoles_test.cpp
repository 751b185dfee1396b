/*
 * Checks how the roles of a controller pass from JSON through the reader and writer and into the
 * bytes of its replies. The file tests call readMachine and writeMachine directly; the reply tests
 * build a SimulatedMachine first, because legacyRead and legacyWrite take no machine and need one
 * in place. One test deletes a logical drive by command and follows the effect in both the reply
 * and the saved file. The last part makes the same round trip for a Fibre Channel adapter's slot
 * and looks it up in a routing table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

// A controller's roles in the machine file: its redundant pair, its storage system's names
// and its boot volumes, as the loader checks them, the writer keeps them and the emulated
// controller reports them.
namespace {

using TestSupport::legacyRead;
using TestSupport::legacyWrite;
using TestSupport::Passthrough;

// Appends roles after the arrays member, so the text must be empty or begin with a comma. The two
// logical drives are numbered 0 and 1 by their order, and their identifiers end in 11 and 22, so a
// reply shows which one it names.
std::string machineWith(const std::string& roles)
{
    return R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "SER1",
        "firmware": "6.60",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "M"},
                   {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "M"}],
        "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
            {"raid": "1", "size": "10 GB", "uniqueId": "600508B1001C00000000000000000011"},
            {"raid": "1", "size": "10 GB", "uniqueId": "600508B1001C00000000000000000022"}]}])" +
           roles + "}]}";
}

// The values can be told apart: the chassis serial number differs from SER1, the port and node
// names differ in the last digit, and the primary boot volume is 1 and the secondary 0, so
// swapping them would be noticed.
const std::string ROLES = R"(, "chassisSerialNumber": "CHASSIS7", "portName": "0x500508B200A1B2C1",
    "nodeName": "0x500508B200A1B2C0",
    "redundancy": {"mode": "primary-secondary", "preferred": false, "chassisSlot": 2, "failureReason": 3,
                   "disableOther": true},
    "bootVolumes": {"primary": 1, "secondary": 0})";

template <class Record>
Record recordOf(const Passthrough& sent)
{
    Record record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

// The explicit width keeps zero bytes inside the field; building a string from the pointer alone
// would stop at the first one, or run on if the field has no terminator.
std::string bytesOf(const char* field, std::size_t width)
{
    return std::string(field, width);
}

// Turns two digits at a time into one byte, so 500508B2 becomes the four bytes 50 05 08 B2.
// Testing i + 1 against the size avoids an unsigned underflow on an empty string, and an odd last
// digit is dropped.
std::string hexBytes(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

struct BrokenRoles {
    const char* roles;
    const char* message;
};

TEST(ControllerRolesFile, InconsistentRolesAreRefused)
{
    // A mode is required as soon as redundancy is given, even if another field is there. The
    // numbers sit at the edges: chassis slots 0 and 3 around the valid 1 and 2, reason 256 above
    // 255, and boot volume 2 where the drives are 0 and 1.
    const BrokenRoles cases[] = {
        {R"(, "redundancy": {"preferred": true})", "$.controllers[0].redundancy.mode: missing"},
        {R"(, "redundancy": {"mode": "active-passive"})",
         "$.controllers[0].redundancy.mode: \"active-passive\" is not one of \"active-standby\", \"primary-secondary\", "
         "\"asymmetric active-active\", \"symmetric active-active\""},
        {R"(, "redundancy": {"mode": "active-standby", "chassisSlot": 0})",
         "$.controllers[0].redundancy.chassisSlot: expected chassis slot 1 or 2"},
        {R"(, "redundancy": {"mode": "active-standby", "chassisSlot": 3})",
         "$.controllers[0].redundancy.chassisSlot: above the largest value, 2"},
        {R"(, "redundancy": {"mode": "active-standby", "failureReason": 256})",
         "$.controllers[0].redundancy.failureReason: above the largest value, 255"},
        {R"(, "nodeName": "0x5005")", "$.controllers[0].nodeName: expected 16 hexadecimal digits after \"0x\""},
        {R"(, "bootVolumes": {"primary": 2})", "$.controllers[0].bootVolumes.primary: the controller has no logical drive 2"},
        {R"(, "bootVolumes": {"tertiary": 0})", "$.controllers[0].bootVolumes.tertiary: unknown field"},
    };
    for (const BrokenRoles& c : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(machineWith(c.roles), "m.json");
        EXPECT_FALSE(result.ok) << c.roles;
        EXPECT_EQ(result.message, std::string("machine file m.json: ") + c.message) << c.roles;
    }
}

TEST(ControllerRolesFile, TheRolesSurviveAWriteBack)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(ROLES), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    const Simulator::ControllerRoles& roles = second.machine.controllers[0].roles;
    EXPECT_EQ(roles.chassisSerialNumber, "CHASSIS7");
    EXPECT_EQ(roles.nodeName, 0x500508B200A1B2C0U);
    EXPECT_EQ(roles.redundancy.mode, "primary-secondary");
    EXPECT_FALSE(roles.redundancy.preferred);
    EXPECT_EQ(roles.redundancy.chassisSlot, 2U);
    EXPECT_EQ(roles.redundancy.failureReason, 3U);
    EXPECT_TRUE(roles.redundancy.disableOther);
    EXPECT_EQ(roles.primaryBootVolume, 1U);
    // Volume 0 is a real choice and must not be taken for an absent one.
    EXPECT_EQ(roles.secondaryBootVolume, 0U);
}

TEST(ControllerRolesFile, AStandaloneControllerWritesNoRoles)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(machineWith(""), "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    const std::string written = Simulator::writeMachine(read.machine);
    for (const char* field : {"chassisSerialNumber", "portName", "nodeName", "redundancy", "bootVolumes"})
        EXPECT_EQ(written.find(field), std::string::npos) << field;
}

// Each test gets a fresh machine, so the deletion in one of them does not reach the others.
class ControllerRolesReplies : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{machineWith(ROLES)};
};

TEST_F(ControllerRolesReplies, RedundantParametersGiveThePairsModeRoleSlotAndFailure)
{
    const auto reply = recordOf<REDUNDANT_CONTROLLER_PARAMETERS>(legacyRead(0x82, 0, 512));
    // The mask is 0x06: 0x02 for primary-secondary, which also stands alone as the current mode,
    // and 0x04 for disableOther.
    EXPECT_EQ(reply.bSupportedControllerModes, 0x02 | 0x04) << "the pair's mode and disable-other";
    EXPECT_EQ(reply.bCurrentControllerMode, 0x02);
    EXPECT_EQ(reply.bControllerStatus, 0x00);
    EXPECT_EQ(reply.bRedundantFailureReason, 3);
    EXPECT_EQ(reply.bSlotControlFlags, 0x01);
}

TEST_F(ControllerRolesReplies, SubsystemInformationNamesTheChassisAndTheWorldWideNames)
{
    const auto reply = recordOf<SUBSYSTEM_PARAMETERS>(legacyRead(0x66, 0, 1600));
    // Copying the full field first gives a terminated string even when the text fills it, and
    // c_str then ends the comparison at the first zero byte.
    EXPECT_STREQ(std::string(reply.sChassisSerialNumber, sizeof reply.sChassisSerialNumber).c_str(), "CHASSIS7");
    EXPECT_STREQ(std::string(reply.sControllerSerialNumber, sizeof reply.sControllerSerialNumber).c_str(), "SER1");
    // The name is expected with its most significant byte first, so 0x500508B200A1B2C1 starts with
    // 50 and ends with C1 whatever the host's byte order.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.bPortName), 8), hexBytes("500508B200A1B2C1"));
    EXPECT_EQ(bytesOf(reply.bNodeName, 8), hexBytes("500508B200A1B2C0"));
}

TEST_F(ControllerRolesReplies, ControllerParametersNameTheBootVolumesByTheirIdentifiers)
{
    const auto reply = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    // The primary volume is 1 in ROLES, so the second logical drive's identifier, ending in 22,
    // belongs here.
    EXPECT_EQ(bytesOf(reply.sPrimaryBootLUN, 16), hexBytes("600508B1001C00000000000000000022"));
    EXPECT_EQ(bytesOf(reply.sSecondaryBootLUN, 16), hexBytes("600508B1001C00000000000000000011"));
}

TEST_F(ControllerRolesReplies, ADeletedBootVolumeIsNoLongerNamed)
{
    // A zeroed LOGICAL_DRIVE_CONFIG written to drive 1 deletes that drive, which is the primary
    // boot volume.
    std::vector<std::uint8_t> deletion(sizeof(LOGICAL_DRIVE_CONFIG), 0);
    ASSERT_EQ(legacyWrite(0x51, 1, deletion).commandStatus(), 0);
    const auto reply = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    EXPECT_EQ(bytesOf(reply.sPrimaryBootLUN, 16), std::string(16, '\0'));
    EXPECT_EQ(bytesOf(reply.sSecondaryBootLUN, 16), hexBytes("600508B1001C00000000000000000011"));
    const Simulator::MachineReadResult stored = Simulator::readMachine(machine.fileText(), "stored.json");
    ASSERT_TRUE(stored.ok) << stored.message;
    // The reference must go from the file too, not just from the reply; drive 0 keeps its number,
    // so the secondary entry still holds.
    EXPECT_FALSE(stored.machine.controllers[0].roles.primaryBootVolume);
    EXPECT_EQ(stored.machine.controllers[0].roles.secondaryBootVolume, 0U);
}

TEST(ControllerRolesAlone, AStandaloneControllerReportsNoPairNamesOrBootVolumes)
{
    TestSupport::SimulatedMachine machine{machineWith("")};
    const auto redundancy = recordOf<REDUNDANT_CONTROLLER_PARAMETERS>(legacyRead(0x82, 0, 512));
    EXPECT_EQ(redundancy.bCurrentControllerMode, 0);
    EXPECT_EQ(redundancy.bSlotControlFlags, 0);
    const auto subsystem = recordOf<SUBSYSTEM_PARAMETERS>(legacyRead(0x66, 0, 1600));
    // Without a chassisSerialNumber the controller's own serial number is reported in its place.
    EXPECT_STREQ(std::string(subsystem.sChassisSerialNumber, sizeof subsystem.sChassisSerialNumber).c_str(), "SER1");
    EXPECT_EQ(bytesOf(subsystem.bNodeName, 8), std::string(8, '\0'));
    const auto parameters = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    EXPECT_EQ(bytesOf(parameters.sPrimaryBootLUN, 16), std::string(16, '\0'));
}

// A Fibre Channel adapter with a slot is in the routing table at its PCI address; one
// without a slot is not.
const char* const SLOTTED_ADAPTER = R"({"controllers": [], "system": {"makerRoutingFile": true}, "fibreLibraries": [
    {"library": "emulex", "adapters": [
      {"model": "LPe12002", "serialNumber": "VM1", "nodeWwn": "0x20000000C9A1B2C3", "pci": {"bus": 48, "device": 2, "function": 1},
       "slot": 5, "ports": [{"portWwn": "0x10000000C9A1B2C3"}]},
      {"model": "LPe12002", "serialNumber": "VM2", "nodeWwn": "0x20000000C9A1B2C4", "pci": {"bus": 49, "device": 0, "function": 0},
       "ports": [{"portWwn": "0x10000000C9A1B2C4"}]}]}]})";

TEST(ControllerRolesAdapters, AnAdaptersSlotIsKeptAndListedInTheRoutingTable)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(SLOTTED_ADAPTER, "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.machine.fibreLibraries[0].adapters[0].slot, 5U);
    EXPECT_FALSE(second.machine.fibreLibraries[0].adapters[1].slot);
    TestSupport::SimulatedMachine machine{SLOTTED_ADAPTER};
    const std::string routing = TestSupport::hostFileText("/proc/trspci");
    // The bus and device numbers are hexadecimal: bus 48 is 30, and device 2 with function 1 is 2
    // * 8 + 1 = 17, or 11. The line ends with slot 5.
    EXPECT_NE(routing.find("30 11 00 00 0000 5\n"), std::string::npos) << routing;
    // 31 00 would be the second adapter, on bus 49 with device and function 0; it has no slot and
    // so gets no line.
    EXPECT_EQ(routing.find("31 00"), std::string::npos) << routing;
}

} // namespace
