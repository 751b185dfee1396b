// The emulated controller keeps what Set Controller Parameters (0x63), Set Surface Analysis
// (0x60) and a cache record with new read and write sizes (0xC0) tell it, in the machine file,
// and reports it in its next replies; a record it refuses leaves the file as it was.
#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// These are positions in the controllers array of MACHINE. They address commands and index
// machine().controllers, so reordering the JSON means changing them too.
constexpr unsigned PLAIN = 0;
constexpr unsigned TUNED = 1;
constexpr unsigned EMPTY = 2;

// A controller with the factory settings and 512 MiB of cache split 25/75, one whose tuning the
// file gives, each with a logical drive, and one without a logical drive.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Quorvel", "family": "legacy", "slot": 2, "serialNumber": "PLAIN01", "firmware": "2.14",
     "cache": {"size": "512 MiB"}, "battery": {"count": 1},
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
     "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "10 GB"}]}]},
    {"model": "Vantis Mundal", "family": "sas", "slot": 4, "serialNumber": "TUNED01", "firmware": "6.60",
     "tuning": {"queueDepth": 8}, "surfaceScan": {"delay": 5},
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"}],
     "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "10 GB"}]}]},
    {"model": "Vantis Mundal", "family": "sas", "slot": 5, "serialNumber": "EMPTY01", "firmware": "6.60",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"}]}
  ]
})";

// Copies no more than the smaller of the record's size and the reply's length into a zeroed
// record, so a short reply leaves the tail zero instead of reading past the buffer.
template <class Record>
Record recordIn(const std::vector<std::uint8_t>& bytes)
{
    Record record{};
    std::memcpy(&record, bytes.data(), std::min(sizeof record, bytes.size()));
    return record;
}

// Takes the whole object, sizeof record bytes, and send passes that length on as the transfer
// size. With recordIn it lets a test decode a reply, edit it and send it back.
template <class Record>
std::vector<std::uint8_t> bytesOf(const Record& record)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(&record);
    return std::vector<std::uint8_t>(first, first + sizeof record);
}

// Gives each test its own machine file and a store loaded from it. Members are initialised in
// declaration order, and folder, file and store must stay in that order because each is built from
// the one before.
class ControllerParameterWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before load reads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // Runs a command that carries data to the controller; the true marks that direction, and read
    // passes false. The bytes are taken by value so the command can point into a writable buffer
    // that lives until the call returns.
    Simulator::CommandOutcome send(unsigned controller, std::uint8_t opcode, std::vector<std::uint8_t> bytes, std::uint32_t address = 0)
    {
        const Simulator::LegacyCommand command{opcode, true, 0, address, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, {controller, std::nullopt}, command);
    }

    // Starts from zeroed bytes and ignores the command's outcome, so a reply that fills nothing
    // shows up as zeros in the caller's checks rather than as an error.
    std::vector<std::uint8_t> read(unsigned controller, std::uint8_t opcode, std::uint32_t size)
    {
        std::vector<std::uint8_t> bytes(size, 0);
        const Simulator::LegacyCommand command{opcode, false, 0, 0, 0, bytes.data(), size};
        Simulator::runLegacyCommand(store, {controller, std::nullopt}, command);
        return bytes;
    }

    // Reads the file on disk and not the store's memory, so a check on it shows what was really
    // saved.
    std::string fileText() const { return TestSupport::fileText(file); }

    TestSupport::TempDirectory folder{"controller-parameters"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(ControllerParameterWritesTest, ParametersBecomeTheControllersAndSurviveTheFile)
{
    for (unsigned controller : {PLAIN, TUNED}) {
        // Editing the controller's own reply sends the untouched fields back with the values it
        // reported.
        auto parameters = recordIn<CONTROLLER_PARAMETERS>(read(controller, 0x64, 512));
        // 0x76 is 118, the lowest byte that counts as high; 0x40 in the next line is 64, inside
        // the medium range of 1 to 117.
        parameters.bRebuildPriority = 0x76;
        parameters.bExpandPriority = 0x40;
        parameters.bPOSTPromptTimeout = 30;
        parameters.bDriveConfigurationFlags |= 0x01;
        ASSERT_EQ(send(controller, Simulator::SET_CONTROLLER_PARAMETERS, bytesOf(parameters)).commandStatus, 0) << controller;
        const auto after = recordIn<CONTROLLER_PARAMETERS>(read(controller, 0x64, 512));
        // The file keeps a level name and not the byte, so a high priority may come back as
        // another byte from 118 up. Medium is expected back as exactly 64.
        EXPECT_GE(after.bRebuildPriority, 118) << controller;
        EXPECT_EQ(after.bExpandPriority, 64) << controller;
        EXPECT_EQ(after.bPOSTPromptTimeout, 30) << controller;
        EXPECT_EQ(after.bDriveConfigurationFlags & 0x01, 0x01) << controller;
    }
    const Simulator::MachineReadResult kept = Simulator::readMachine(fileText(), "kept.json");
    ASSERT_TRUE(kept.ok) << kept.message;
    const Simulator::ControllerTuning& plain = kept.machine.controllers[PLAIN].tuning;
    EXPECT_FALSE(plain.present) << "a controller without tuning options does not gain them";
    EXPECT_EQ(plain.rebuildPriority, "high");
    EXPECT_EQ(plain.expandPriority, "medium");
    EXPECT_EQ(plain.postPromptTimeout, 30U);
    EXPECT_TRUE(plain.driveWriteCache);
    const Simulator::ControllerTuning& tuned = kept.machine.controllers[TUNED].tuning;
    EXPECT_TRUE(tuned.present);
    EXPECT_EQ(tuned.queueDepth, 8U) << "the rest of the tuning stays";
    EXPECT_EQ(tuned.rebuildPriority, "high");
    EXPECT_EQ(Simulator::writeMachine(kept.machine), fileText()) << "the file reads back as written";
}

// The drives' write cache lives in the configuration: a controller without a logical drive
// takes the rest of the record and keeps it off.
TEST_F(ControllerParameterWritesTest, AControllerWithoutLogicalDrivesKeepsItsDrivesWriteCacheOff)
{
    auto parameters = recordIn<CONTROLLER_PARAMETERS>(read(EMPTY, 0x64, 512));
    parameters.bPOSTPromptTimeout = 30;
    parameters.bDriveConfigurationFlags |= 0x01;
    ASSERT_EQ(send(EMPTY, Simulator::SET_CONTROLLER_PARAMETERS, bytesOf(parameters)).commandStatus, 0);
    const auto after = recordIn<CONTROLLER_PARAMETERS>(read(EMPTY, 0x64, 512));
    EXPECT_EQ(after.bPOSTPromptTimeout, 30);
    // The command succeeds as a whole and drops just bit 0; the mask keeps the other flags in the
    // byte out of the check.
    EXPECT_EQ(after.bDriveConfigurationFlags & 0x01, 0);
    EXPECT_FALSE(store.machine().controllers[EMPTY].tuning.driveWriteCache);
}

TEST(ControllerParameterFields, WrongFlagsAreRefusedByName)
{
    // The first and third values have the wrong type. The second has the right type and is refused
    // because the controller built below has no logical drives.
    const std::pair<const char*, const char*> cases[] = {
        {R"("tuning": {"driveWriteCache": 1})", "$.controllers[0].tuning.driveWriteCache: expected true or false"},
        {R"("tuning": {"driveWriteCache": true})",
         "$.controllers[0].tuning.driveWriteCache: expected false: a controller without logical drives keeps its drives' "
         "write cache off"},
        {R"("tuning": {"options": "no"})", "$.controllers[0].tuning.options: expected true or false"},
    };
    for (const auto& [tuning, message] : cases) {
        const std::string text = std::string(R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 3,
            "serialNumber": "SER1", "firmware": "6.60", "drives": [], )") + tuning + "}]}";
        const Simulator::MachineReadResult result = Simulator::readMachine(text, "m.json");
        EXPECT_FALSE(result.ok) << tuning;
        EXPECT_EQ(result.message, std::string("machine file m.json: ") + message) << tuning;
    }
}

TEST_F(ControllerParameterWritesTest, PriorityBytesNameTheirLevels)
{
    // The cases sit on both sides of each boundary: 0 alone is low, 1 to 117 is medium and 118 to
    // 255 is high.
    const std::pair<std::uint8_t, const char*> cases[] = {{0, "low"}, {1, "medium"}, {117, "medium"}, {118, "high"}, {255, "high"}};
    for (const auto& [code, level] : cases) {
        CONTROLLER_PARAMETERS parameters{};
        parameters.bRebuildPriority = code;
        ASSERT_EQ(send(PLAIN, Simulator::SET_CONTROLLER_PARAMETERS, bytesOf(parameters)).commandStatus, 0);
        EXPECT_EQ(store.machine().controllers[PLAIN].tuning.rebuildPriority, level) << int(code);
    }
}

TEST_F(ControllerParameterWritesTest, ShortOrUnknownRecordsChangeNothing)
{
    const std::string before = fileText();
    // 511 bytes is one short of the 512-byte record, here and at address 0 of the surface command.
    // Address 1 takes a longer record, so 1535 is one short of its 1536.
    EXPECT_NE(send(PLAIN, Simulator::SET_CONTROLLER_PARAMETERS, std::vector<std::uint8_t>(511, 0)).commandStatus, 0);
    EXPECT_NE(send(PLAIN, Simulator::SET_SURFACE_ANALYSIS, std::vector<std::uint8_t>(511, 0)).commandStatus, 0);
    EXPECT_NE(send(PLAIN, Simulator::SET_SURFACE_ANALYSIS, std::vector<std::uint8_t>(1535, 0), 1).commandStatus, 0);
    // This record has the full length, so it is the address, 2, that must cause the refusal.
    EXPECT_NE(send(PLAIN, Simulator::SET_SURFACE_ANALYSIS, std::vector<std::uint8_t>(1536, 0), 2).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
}

TEST_F(ControllerParameterWritesTest, SurfaceDelaysAreKeptInSeconds)
{
    struct Case {
        std::uint32_t address;
        std::uint16_t tenths;
        std::uint16_t reported;
    };
    // Delays travel in tenths of a second and are kept as whole seconds: 120 is 12 seconds and
    // returns as 120, while 25 is cut to 2 seconds and returns as 20. A delay of 1 must still
    // return as 1 and not be cut to 0.
    const Case cases[] = {{0, 120, 120}, {0, 1, 1}, {0, 0, 0}, {1, 300, 300}, {0, 25, 20}};
    for (const Case& item : cases) {
        // Address 0 takes a SURFACE_DELAY and address 1 a SURFACE_STATUS, so both the length of
        // the record and the place of the delay in it depend on the address.
        std::vector<std::uint8_t> record(item.address == 0 ? sizeof(SURFACE_DELAY) : sizeof(SURFACE_STATUS), 0);
        std::memcpy(record.data() + (item.address == 0 ? offsetof(SURFACE_DELAY, wDelay) : offsetof(SURFACE_STATUS, wSurfaceDelay)),
                    &item.tenths, sizeof item.tenths);
        ASSERT_EQ(send(TUNED, Simulator::SET_SURFACE_ANALYSIS, record, item.address).commandStatus, 0) << item.tenths;
        EXPECT_EQ(recordIn<SURFACE_STATUS>(read(TUNED, 0x70, 1536)).wSurfaceDelay, item.reported) << item.tenths;
    }
    EXPECT_NE(fileText().find(R"("surfaceScan")"), std::string::npos);
}

TEST_F(ControllerParameterWritesTest, NewCacheSizesSetTheSplit)
{
    struct Case {
        unsigned readPercent;
        unsigned writePercent;
    };
    const Case cases[] = {{50, 50}, {0, 100}, {100, 0}, {25, 75}};
    for (const Case& item : cases) {
        std::vector<std::uint8_t> record = read(PLAIN, 0xC1, 512);
        auto cache = recordIn<CACHE_CONFIG_STATUS>(record);
        // The write share is rounded down and reads take the remainder, so the two sizes add up to
        // the total. With a total of 512, a 75 percent write share is 384 and leaves 128 for
        // reads.
        cache.wWriteCacheSize = static_cast<std::uint16_t>(cache.wTotalMemorySize * item.writePercent / 100);
        cache.wReadCacheSize = item.readPercent == 0 ? 0 : static_cast<std::uint16_t>(cache.wTotalMemorySize - cache.wWriteCacheSize);
        std::memcpy(record.data(), &cache, sizeof cache);
        ASSERT_EQ(send(PLAIN, 0xC0, record).commandStatus, 0) << item.readPercent;
        // The record sent still holds the bPercentReadCache of the earlier reply, so the new
        // percentages must be worked out from the two sizes: 384 of 512 is 75.
        EXPECT_EQ(store.machine().controllers[PLAIN].cache.readPercent, item.readPercent);
        EXPECT_EQ(store.machine().controllers[PLAIN].cache.writePercent, item.writePercent);
        const auto after = recordIn<CACHE_CONFIG_STATUS>(read(PLAIN, 0xC1, 512));
        EXPECT_EQ(after.wWriteCacheSize, cache.wWriteCacheSize);
        EXPECT_EQ(after.bPercentReadCache, item.readPercent);
    }
}

} // namespace
