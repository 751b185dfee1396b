// The emulated controller keeps the boot volumes that Set Controller Parameters (0x63) names,
// in the machine file, and reports them again in Sense Controller Parameters (0x64); a record
// it refuses leaves the file as it was.
#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/machine/TextEncoding.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// Offsets come from the structure itself, so the tests follow its layout. Each field holds an
// identifier as 16 raw bytes, which is 32 hexadecimal digits in the text form below.
constexpr std::size_t PRIMARY_AT = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
constexpr std::size_t SECONDARY_AT = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);
// Must match the uniqueId of logical drive 1 in MACHINE, since the emulator finds a boot volume by
// comparing identifiers.
constexpr char SECOND_DRIVE_ID[] = "600508B1001C0000000000000000BEEF";

// Must match the uniqueId of the remote controller's logical drive in MACHINE.
constexpr char REMOTE_DRIVE_ID[] = "600508B1001C0000000000000000CAFE";

// A SAS-family controller with logical drives 0 and 1, the second with its own identifier,
// and a remote controller whose logical drive 0 has its own identifier too; it boots from
// logical drive 0.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "BOOT01", "firmware": "6.60",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
     "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB"},
                                                         {"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C0000000000000000BEEF"}]}],
     "remoteControllers": [
       {"model": "Vantis Orvane 2000 SAS", "serialNumber": "REMOTE01", "firmware": "J200",
        "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "R1", "model": "TARSEL EG0600"}],
        "arrays": [{"drives": ["1E:1:1"], "logicalDrives": [{"raid": "0", "size": "200 GB", "uniqueId": "600508B1001C0000000000000000CAFE"}]}]}
     ],
     "bootVolumes": {"primary": 0}}
  ]
})";

class BootVolumeWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream closes at the end of this statement, so the text is fully on disk
        // before the store loads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // Returns the record the controller reports now. Tests change single fields in it and send it
    // back, so the other fields keep their current values.
    std::vector<std::uint8_t> senseParameters()
    {
        // The filler is not zero, so a field the emulator failed to write could not pass for an
        // empty boot volume.
        std::vector<std::uint8_t> bytes(sizeof(CONTROLLER_PARAMETERS), 0xEE);
        const Simulator::LegacyCommand command{0x64, false, 0, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        EXPECT_EQ(Simulator::runLegacyCommand(store, {0, std::nullopt}, command).commandStatus, 0);
        return bytes;
    }

    // Takes the record by value, which gives the command a writable buffer and leaves the caller's
    // copy alone. The length sent is the vector's size, so a shortened record arrives short. The
    // outcome is returned unchecked because some tests expect a refusal.
    Simulator::CommandOutcome setParameters(std::vector<std::uint8_t> bytes)
    {
        const Simulator::LegacyCommand command{Simulator::SET_CONTROLLER_PARAMETERS, true, 0, 0, 0, bytes.data(),
                                               static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, {0, std::nullopt}, command);
    }

    static std::string field(const std::vector<std::uint8_t>& record, std::size_t at)
    {
        // The explicit length of 16 keeps zero bytes, which a plain C string conversion would stop
        // at.
        return std::string(reinterpret_cast<const char*>(record.data() + at), 16);
    }

    // Overwrites bytes in place and does not grow the record, so the identifier must fit between
    // the given offset and the end.
    static void put(std::vector<std::uint8_t>& record, std::size_t at, const std::string& identifier)
    {
        std::copy(identifier.begin(), identifier.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // The order of these three members matters: file is built from folder and store from file.
    // Destruction runs the other way, so the store goes before its folder. The store is created
    // before the file has any text, which is why SetUp loads it.
    TestSupport::TempDirectory folder{"boot-volume-writes"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(BootVolumeWritesTest, TheRecordsIdentifiersBecomeTheBootVolumesOfTheNextProcess)
{
    std::vector<std::uint8_t> record = senseParameters();
    const std::string first = field(record, PRIMARY_AT);
    // MACHINE gives drive 0 no uniqueId, so the identifier reported for it must come from the
    // emulator. If it were all zeros, writing it as the secondary below would leave that place
    // empty.
    ASSERT_NE(first, std::string(16, '\0'));
    // The drives change places: drive 1 becomes primary, and drive 0, primary until now, becomes
    // secondary. The file should then hold the indexes 1 and 0.
    put(record, PRIMARY_AT, *Simulator::fromHex(SECOND_DRIVE_ID));
    put(record, SECONDARY_AT, first);
    EXPECT_EQ(setParameters(record).commandStatus, 0);

    // Reading the file afresh shows what another process would load, apart from the state held in
    // store.
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    EXPECT_EQ(reread.machine.controllers[0].roles.primaryBootVolume, 1u);
    EXPECT_EQ(reread.machine.controllers[0].roles.secondaryBootVolume, 0u);
    const std::vector<std::uint8_t> answered = senseParameters();
    EXPECT_EQ(field(answered, PRIMARY_AT), *Simulator::fromHex(SECOND_DRIVE_ID));
    EXPECT_EQ(field(answered, SECONDARY_AT), first);
}

TEST_F(BootVolumeWritesTest, ARemoteControllersLogicalDriveIsKeptAsARemoteBootVolume)
{
    std::vector<std::uint8_t> record = senseParameters();
    // Only the secondary field changes; the primary goes back as it was reported and so still
    // names local drive 0.
    put(record, SECONDARY_AT, *Simulator::fromHex(REMOTE_DRIVE_ID));
    EXPECT_EQ(setParameters(record).commandStatus, 0);

    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    const Simulator::ControllerRoles& roles = reread.machine.controllers[0].roles;
    EXPECT_EQ(roles.primaryBootVolume, 0u);
    // The identifier belongs to no local drive, so the local place stays empty and the remote one
    // holds two indexes: the remote controller, then its logical drive.
    EXPECT_FALSE(roles.secondaryBootVolume);
    ASSERT_TRUE(roles.secondaryRemoteBootVolume);
    EXPECT_EQ(roles.secondaryRemoteBootVolume->controller, 0u);
    EXPECT_EQ(roles.secondaryRemoteBootVolume->logicalDrive, 0u);
    EXPECT_EQ(field(senseParameters(), SECONDARY_AT), *Simulator::fromHex(REMOTE_DRIVE_ID));
}

// A remote boot volume names a remote controller's logical drive that is there, and stands in
// place of the local one of its precedence.
TEST(BootVolumeFieldsTest, ARemoteBootVolumeMustNameAnExistingDriveAndStandAlone)
{
    struct Case {
        const char* name;
        const char* bootVolumes;
        const char* problem;
    };
    // MACHINE has one remote controller with one logical drive, so only index 0 exists for either.
    // Controller 1 and drive 3 are therefore out of range, while the third case names a drive that
    // exists and fails only because primary is set too.
    const Case cases[] = {
        {"no such remote controller", R"({"remotePrimary": {"controller": 1, "logicalDrive": 0}})",
         "no remote controller 1 with logical drive 0"},
        {"no such logical drive", R"({"remoteSecondary": {"controller": 0, "logicalDrive": 3}})",
         "no remote controller 0 with logical drive 3"},
        {"both of one precedence", R"({"primary": 0, "remotePrimary": {"controller": 0, "logicalDrive": 0}})",
         "expected either primary or remotePrimary"},
        {"no drive number", R"({"remotePrimary": {"controller": 0}})", "logicalDrive"},
    };
    for (const Case& item : cases) {
        std::string text = MACHINE;
        const std::string current = R"("bootVolumes": {"primary": 0})";
        // The text searched for must appear in MACHINE exactly as written above. If it did not,
        // find would return npos and replace would throw.
        text.replace(text.find(current), current.size(), std::string("\"bootVolumes\": ") + item.bootVolumes);
        TestSupport::TempDirectory folder{"boot-volume-fields"};
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << text;
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_FALSE(result.ok) << item.name;
        EXPECT_NE(result.message.find(item.problem), std::string::npos) << item.name << ": " << result.message;
    }
}

TEST_F(BootVolumeWritesTest, ZeroIdentifiersLeaveBothPlacesEmpty)
{
    std::vector<std::uint8_t> record = senseParameters();
    // The primary was drive 0 before, so this clears a place that was set, while the secondary was
    // empty from the start.
    put(record, PRIMARY_AT, std::string(16, '\0'));
    EXPECT_EQ(setParameters(record).commandStatus, 0);
    EXPECT_FALSE(Simulator::readMachineFile(file).machine.controllers[0].roles.primaryBootVolume);
    EXPECT_EQ(field(senseParameters(), PRIMARY_AT), std::string(16, '\0'));
}

TEST_F(BootVolumeWritesTest, ARefusedRecordLeavesTheMachineFileAsItWas)
{
    std::vector<std::uint8_t> unknown = senseParameters();
    // No drive in MACHINE has this identifier, so the record has the right size but names an
    // unknown volume. The second record has valid fields and is one byte too short.
    put(unknown, SECONDARY_AT, std::string(16, '\x5A'));
    std::vector<std::uint8_t> shortRecord = senseParameters();
    shortRecord.resize(sizeof(CONTROLLER_PARAMETERS) - 1);
    const std::string before = fileText();
    // Both records are compared with the same earlier text, so a change made by the first would
    // show up here as well.
    for (const auto& record : {unknown, shortRecord}) {
        EXPECT_NE(setParameters(record).commandStatus, 0);
        EXPECT_EQ(fileText(), before);
    }
    // The refusals must leave the loaded machine unchanged too, not just the file.
    EXPECT_EQ(store.machine().controllers[0].roles.primaryBootVolume, 0u);
}

} // namespace
