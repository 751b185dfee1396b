/*
 * Follows the settings member of a controller from JSON text to parsed values, back to text and
 * into two binary replies. The file tests use the reader and writer alone, while the reply tests
 * load the text into a SimulatedMachine and decode what legacyRead returns for 0x64 and 0xC1. The
 * machine has to exist before legacyRead is called, since the call does not name one. The drives'
 * write cache is a special case: it can be read from the settings but is held with the tuning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// A controller's `settings` in the machine file, as the loader checks them, the writer keeps
// them and the emulated controller reports them in its controller parameters and cache record.
namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

// The settings text follows the drives member and so must be empty or start with a comma. This
// controller has no drives and no arrays, which is why a driveWriteCache of true is refused for
// it.
std::string machineWith(const std::string& settings)
{
    return R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "slot": 3, "serialNumber": "SER1",
        "firmware": "6.60", "cache": {"size": "512 MiB"}, "drives": [])" +
           settings + "}]}";
}

// Each value differs from what a controller without settings reports, so a setting that is lost
// shows up in the replies.
const std::string SETTINGS = R"(, "settings": {"forcedTransferMode": 9, "forcedTransferWidth": "narrow",
    "automaticDriveSlamming": true, "pathSelection": "standby longest path",
    "utilityPassword": "k3y!", "nvramLoad": "checksum error"})";

template <class Record>
Record recordOf(const Passthrough& sent)
{
    Record record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

TEST(ControllerSettingsFile, ImpossibleSettingsAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "settings": {"forcedTransferMode": 11})", "$.controllers[0].settings.forcedTransferMode: above the largest value, 10"},
        {R"(, "settings": {"forcedTransferWidth": "wide"})",
         "$.controllers[0].settings.forcedTransferWidth: \"wide\" is not one of \"automatic\", \"narrow\""},
        {R"(, "settings": {"automaticDriveSlamming": "yes"})",
         "$.controllers[0].settings.automaticDriveSlamming: expected true or false"},
        {R"(, "settings": {"pathSelection": "random"})",
         "$.controllers[0].settings.pathSelection: \"random\" is not one of \"automatic\", \"standby shortest path\", "
         "\"standby load balanced\", \"standby longest path\", \"active load balanced\""},
        {R"(, "settings": {"utilityPassword": "toolong"})",
         "$.controllers[0].settings.utilityPassword: expected at most 4 printable characters"},
        {R"(, "settings": {"utilityPassword": "a\tb"})",
         "$.controllers[0].settings.utilityPassword: control characters are not allowed"},
        {R"(, "settings": {"utilityPassword": "d\u00e9j"})",
         "$.controllers[0].settings.utilityPassword: expected at most 4 printable characters"},
        {R"(, "settings": {"nvramLoad": "lost"})",
         "$.controllers[0].settings.nvramLoad: \"lost\" is not one of \"ok\", \"checksum error\", \"failed\""},
        {R"(, "settings": {"colour": "red"})", "$.controllers[0].settings.colour: unknown field"},
        {R"(, "settings": {"driveWriteCache": true})",
         "$.controllers[0].settings.driveWriteCache: expected false: a controller without logical drives keeps its drives' "
         "write cache off"},
    };
    for (const auto& [settings, message] : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(machineWith(settings), "m.json");
        EXPECT_FALSE(result.ok) << settings;
        EXPECT_EQ(result.message, std::string("machine file m.json: ") + message) << settings;
    }
}

TEST(ControllerSettingsFile, TheSettingsSurviveAWriteBackAndAreLeftOutWithoutThem)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(SETTINGS), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    const Simulator::ControllerSettings& settings = second.machine.controllers[0].settings;
    EXPECT_EQ(settings.forcedTransferMode, 9U);
    EXPECT_EQ(settings.pathSelection, "standby longest path");
    EXPECT_EQ(settings.utilityPassword, "k3y!");
    EXPECT_EQ(settings.nvramLoad, "checksum error");
    const Simulator::MachineReadResult plain = Simulator::readMachine(machineWith(""), "plain.json");
    ASSERT_TRUE(plain.ok) << plain.message;
    // A controller without settings gets no settings member, so saving does not add one to a file
    // that had none.
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("settings"), std::string::npos);
}

// A file of an earlier version gives the drives' write cache among the settings: it is kept,
// and written back, with the tuning, where Set Controller Parameters changes it.
TEST(ControllerSettingsFile, AnEarlierFilesDriveWriteCacheIsKeptWithTheTuning)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(
        R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "slot": 3, "serialNumber": "SER1",
        "firmware": "6.60", "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas",
        "serialNumber": "D1", "model": "M"}], "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0",
        "size": "10 GB"}]}], "settings": {"driveWriteCache": true}}]})",
        "earlier.json");
    ASSERT_TRUE(read.ok) << read.message;
    // The value was given under settings and is found under tuning; it is accepted here because
    // this controller has a logical drive.
    EXPECT_TRUE(read.machine.controllers[0].tuning.driveWriteCache);
    const std::string written = Simulator::writeMachine(read.machine);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "again.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_TRUE(again.machine.controllers[0].tuning.driveWriteCache) << written;
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
    const std::size_t named = written.find("\"driveWriteCache\"");
    // Without this check a missing name would pass the next one, as find and rfind would both
    // return npos. Equal positions then mean that the name occurs exactly once.
    EXPECT_NE(named, std::string::npos);
    EXPECT_EQ(named, written.rfind("\"driveWriteCache\"")) << "written once, with the tuning:\n" << written;
}

TEST(ControllerSettingReplies, TheSettingsShowInTheirReplies)
{
    TestSupport::SimulatedMachine machine{machineWith(SETTINGS)};
    const auto parameters = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    EXPECT_EQ(parameters.bForcedTransferMode, 9);
    EXPECT_EQ(parameters.bForcedTransferWidth, 1);
    EXPECT_EQ(parameters.bAutomaticDriveSlamming, 0x01);
    // The code matches the position in the list of allowed names, counted from 0: standby longest
    // path is the fourth, so it is 3.
    EXPECT_EQ(parameters.bDevicePathSelectionMethod, 3);
    // The length is given so that a password of the full four characters is compared without
    // relying on a terminator after it.
    EXPECT_EQ(std::string(parameters.sPEMBAPassword, 4), "k3y!");
    EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512)).bNVRAMLoadStatus, 0x40);
}

TEST(ControllerSettingReplies, EachNvramLoadHasItsStatus)
{
    const std::pair<const char*, std::uint8_t> loads[] = {{"ok", 0x00}, {"checksum error", 0x40}, {"failed", 0x01}};
    for (const auto& [load, status] : loads) {
        // The opening quote of the value is the last character of the raw string, and the closing
        // one comes with the brace. A new machine is built on each pass and is gone before the
        // next.
        TestSupport::SimulatedMachine machine{machineWith(std::string(R"(, "settings": {"nvramLoad": ")") + load + "\"}")};
        EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512)).bNVRAMLoadStatus, status) << load;
    }
}

TEST(ControllerSettingReplies, WithoutSettingsTheControllerHasFactorySettings)
{
    TestSupport::SimulatedMachine machine{machineWith("")};
    const auto parameters = recordOf<CONTROLLER_PARAMETERS>(legacyRead(0x64, 0, 512));
    EXPECT_EQ(parameters.bForcedTransferMode, 0);
    EXPECT_EQ(parameters.bForcedTransferWidth, 0);
    EXPECT_EQ(parameters.bAutomaticDriveSlamming, 0);
    EXPECT_EQ(parameters.bDevicePathSelectionMethod, 0);
    // The whole byte is compared, so bit 0, the drives' write cache, must be off too.
    EXPECT_EQ(parameters.bDriveConfigurationFlags, 0);
    // An unset password is reported as four zero bytes, not as spaces.
    EXPECT_EQ(std::string(parameters.sPEMBAPassword, 4), std::string(4, '\0'));
    EXPECT_EQ(recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, 512)).bNVRAMLoadStatus, 0);
}

} // namespace
