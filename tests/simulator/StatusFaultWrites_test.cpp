// A status fault on a command that changes the configuration: the controller answers the
// fault's status and carries nothing out, so the machine file stays byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::legacyWrite;

constexpr std::uint8_t SET_CONFIGURATION_OPCODE = 0x51;
constexpr std::uint16_t FAULT_STATUS = 4;

// One controller with one logical drive, whose configuration writes the fault refuses.
const char MACHINE[] = R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "slot": 1,
  "serialNumber": "S", "firmware": "1.0",
  "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "S1", "model": "M"}],
  "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "10 GB"}]}]}],
  "faults": [{"kind": "status", "controller": 0, "controllerCommand": "0x51", "commandStatus": 4}]})";

TEST(StatusFaultWrites, ARefusedDeletionAnswersTheStatusAndLeavesTheFileAlone)
{
    TestSupport::SimulatedMachine machine{MACHINE};
    const std::string before = machine.fileText();
    const std::vector<std::uint8_t> noDrivesAssigned(sizeof(LOGICAL_DRIVE_CONFIG), 0);
    EXPECT_EQ(legacyWrite(SET_CONFIGURATION_OPCODE, 0, noDrivesAssigned).commandStatus(), FAULT_STATUS);
    EXPECT_EQ(machine.fileText(), before);
}

// Without the fault the same write deletes the logical drive, and its array with it.
TEST(StatusFaultWrites, WithoutTheFaultTheWriteDeletes)
{
    std::string text = MACHINE;
    text = text.substr(0, text.find(",\n  \"faults\"")) + "}";
    TestSupport::SimulatedMachine machine{text};
    const std::string before = machine.fileText();
    const std::vector<std::uint8_t> noDrivesAssigned(sizeof(LOGICAL_DRIVE_CONFIG), 0);
    EXPECT_EQ(legacyWrite(SET_CONFIGURATION_OPCODE, 0, noDrivesAssigned).commandStatus(), 0);
    EXPECT_NE(machine.fileText(), before);
}

} // namespace
