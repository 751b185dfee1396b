/*
 * Sends legacy reads to a remote controller, and one to the host controller in front of it, and
 * checks what each answers. toRemote passes remoteLun as the address, while legacyRead is given
 * none and reaches the host. The machine gives the two controllers different drives and only the
 * remote one an access id, so an answer from the wrong controller shows.
 */
#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

// A remote controller behind a SAS host controller, as the program's storage-system reads
// reach it: a drive's number in the low byte of the command address, its access id in the
// controller parameters, and the initiator reads answered with empty tables.
namespace {

const std::uint8_t remoteLun[8] = {1, 0, 0, 1, 0, 0, 0, 0};

const char machineText[] = R"({"controllers": [{
  "model": "Vantis Bramolen SAS", "family": "sas", "slot": 4, "serialNumber": "HOST01", "firmware": "6.60",
  "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "H1", "model": "TARSEL EG0300"}],
  "remoteControllers": [{
    "model": "Vantis TRIVANE CL 2000", "serialNumber": "SHELF01", "firmware": "1.10", "accessId": "HOSTA",
    "drives": [
      {"port": "1E", "box": 1, "bay": 1, "size": "1 TB", "type": "sata", "serialNumber": "E1", "model": "TARSEL MB1000"},
      {"port": "1E", "box": 1, "bay": 2, "size": "1 TB", "type": "sata", "serialNumber": "E2", "model": "TARSEL MB1000"}]}]}]})";

TestSupport::Passthrough toRemote(std::uint8_t opcode, std::uint16_t unit, std::uint32_t address, std::uint16_t size)
{
    return TestSupport::sendPassthrough(TestSupport::legacyCdb(opcode, false, unit, address, size),
                                        std::vector<std::uint8_t>(size), false, remoteLun);
}

TEST(RemoteControllerCommandsTest, DrivesAreNumberedInTheLowByteOfTheAddress)
{
    TestSupport::SimulatedMachine machine(machineText);
    // The drive index may come as the unit or in the low byte of the address, and 1 gives E2
    // either way. The top byte does not count: 1 << 24 has a low byte of 0 and gives E1.
    const struct {
        std::uint16_t unit;
        std::uint32_t address;
        const char* serial;
    } cases[] = {{0, 0, "E1"}, {0, 1, "E2"}, {1, 0, "E2"}, {0, 1U << 24, "E1"}};
    for (const auto& c : cases) {
        const TestSupport::Passthrough sent = toRemote(0x15, c.unit, c.address, 2048);
        ASSERT_EQ(sent.commandStatus(), 0) << c.address;
        EXPECT_EQ(TestSupport::textAt(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber), 2), c.serial) << c.address;
    }
}

TEST(RemoteControllerCommandsTest, ParametersCarryTheAccessIdAndInitiatorReadsAnswerEmpty)
{
    TestSupport::SimulatedMachine machine(machineText);
    const TestSupport::Passthrough parameters = toRemote(0x64, 0, 0, 512);
    ASSERT_EQ(parameters.commandStatus(), 0);
    // Six characters are compared, so the zero after the five of the id is checked as well.
    EXPECT_EQ(TestSupport::textAt(parameters.data, offsetof(CONTROLLER_PARAMETERS, sAccessID), 6), std::string("HOSTA\0", 6));
    const TestSupport::Passthrough host = TestSupport::legacyRead(0x64, 0, 512);
    // The host's entry has no accessId, which leaves its field starting with zero.
    EXPECT_EQ(host.data[offsetof(CONTROLLER_PARAMETERS, sAccessID)], 0);
    const TestSupport::Passthrough names = toRemote(0xD7, 0, 0, 2048);
    EXPECT_EQ(names.commandStatus(), 0);
    // An empty table still fills the whole area asked for.
    EXPECT_EQ(names.record.dataLength, 2048);
    const TestSupport::Passthrough logins = toRemote(0xD8, 0, 0, 8);
    EXPECT_EQ(logins.commandStatus(), 0);
    EXPECT_EQ(TestSupport::fieldAt<std::uint32_t>(logins.data, 0), 0u);
}

} // namespace
