/*
 * Checks one optional feature of an emulated controller from both ends: the flag byte its identify
 * reply shows, and the machine file written from it. Each case starts from a machine description
 * built as text, which is either simulated and asked through the pass-through or read and written
 * back without simulation.
 */
#include <gtest/gtest.h>

#include <string>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The extended-drive-map feature: the identify bit a controller reports with it, and the
// feature kept on write-back.
namespace {

// The family goes between quotes already in the text, but the features are pasted as they stand,
// so they must be a JSON array such as [].
std::string machineWith(const char* family, const char* features)
{
    return std::string(R"({"controllers": [{"model": "Vantis Mundal", "family": ")") + family +
           R"(", "slot": 1, "serialNumber": "S1", "firmware": "1.00", "features": )" + features +
           R"(, "drives": [{"box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "M"}]}]})";
}

std::uint8_t moreControllerFlags(const std::string& machine)
{
    // Must be alive before the read, which names no machine.
    TestSupport::SimulatedMachine simulated(machine);
    const TestSupport::Passthrough sent = TestSupport::legacyRead(0x11, 0, sizeof(IDENTIFY_CONTROLLER));
    EXPECT_EQ(sent.scsiStatus(), 0);
    return sent.data.at(offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags));
}

TEST(ExtendedDriveMapFeature, SetsItsIdentifyBitBesideTheFamilysOwn)
{
    // The SAS family alone gives 0x20 and the feature 0x40: together 0x60, so neither bit replaces
    // the other.
    EXPECT_EQ(moreControllerFlags(machineWith("sas", R"(["extendedDriveMaps"])")), 0x60);
    EXPECT_EQ(moreControllerFlags(machineWith("sas", "[]")), 0x20);
    EXPECT_EQ(moreControllerFlags(machineWith("legacy", R"(["extendedDriveMaps"])")), 0x40);
}

TEST(ExtendedDriveMapFeature, SurvivesAWriteBack)
{
    const Simulator::MachineReadResult first =
        Simulator::readMachine(machineWith("sas", R"(["extendedDriveMaps"])"), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    EXPECT_NE(written.find("\"extendedDriveMaps\""), std::string::npos);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
}

} // namespace
