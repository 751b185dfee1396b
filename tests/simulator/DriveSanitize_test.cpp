// The emulated drives sanitize: a drive's `sanitize` methods show in Identify Physical
// Drive's support byte, Erase Drive starts a sanitize erase only with a method the drive has,
// the progress report shows it with its code, and the field is checked, kept and written back.
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr std::uint8_t SENSE_ERASE_PROGRESS = 0xE5;
constexpr std::uint8_t ERASE_DRIVE = 0xE4;
constexpr std::uint32_t RECORD_BYTES = 2048;
// Set in a drive's word to ask for an erase. The method or pattern code is ORed in above it, so
// 0x88 is sent as 0x0089.
constexpr std::uint16_t START = 0x0001;
// The state a report shows in the low bits of the word while a drive erases, so code 0x88 then
// reads back as 0x008A.
constexpr std::uint16_t ERASING = 2;

// Time does not advance between starting an erase and reading its progress, so the reported state
// does not depend on how fast the test runs.
class StandingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned) override {}
    std::uint64_t nowSeconds() override { return 1800000000; }
};

// Drive 0 sanitizes with block erase and overwrite, drive 1 with no method, drive 2 not at all.
std::string machineWith(const std::string& sanitize0)
{
    // sanitize0 is pasted in as raw JSON, so the caller supplies the brackets and quotes. This
    // also lets the refusal tests pass malformed values.
    return R"({"controllers": [{"model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "S", "firmware": "2.14",
        "features": ["driveErase"], "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "ssd", "serialNumber": "D1", "model": "M", "sanitize": )" +
           sanitize0 + R"(},
        {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "ssd", "serialNumber": "D2", "model": "M", "sanitize": []},
        {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "M"}]}]})";
}

// Owns a machine file in a temporary folder, the store loaded from it and the clock used
// meanwhile. Tests send legacy commands to controller 0 through the helpers, then look at the
// reply, the store or the file text.
class DriveSanitizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_replaced = Simulator::setSimulationClock(&m_clock);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the store loads it.
        std::ofstream(file) << machineWith(R"(["block", "overwrite"])");
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }
    // The installed clock is a member of this fixture. The earlier one has to be put back before
    // the fixture is destroyed, or the global pointer would dangle.
    void TearDown() override { Simulator::setSimulationClock(m_replaced); }

    std::uint8_t supportOf(unsigned drive)
    {
        PHYSICAL_DRIVE_STATUS reply{};
        // The drive number travels in the top byte of the address word: drive 2 is sent as
        // 0x02000000.
        const Simulator::LegacyCommand command{IDENTIFY_PHYSICAL_DRIVE, false, 0, drive << 24, 0, reinterpret_cast<std::uint8_t*>(&reply),
                                               sizeof reply};
        EXPECT_EQ(Simulator::runLegacyCommand(store, path, command).commandStatus, 0);
        return reply.bSanititzeEraseSupport;
    }

    std::vector<std::uint8_t> progress()
    {
        std::vector<std::uint8_t> record(RECORD_BYTES, 0);
        const Simulator::LegacyCommand command{SENSE_ERASE_PROGRESS, false, 0, 0, 0, record.data(), RECORD_BYTES};
        EXPECT_EQ(Simulator::runLegacyCommand(store, path, command).commandStatus, 0);
        return record;
    }

    // The record's first four bytes, low byte first, give the byte offset at which the physical
    // drives' words begin.
    static std::uint32_t physicalWords(const std::vector<std::uint8_t>& record)
    {
        return static_cast<std::uint32_t>(record[0] | record[1] << 8 | record[2] << 16 | record[3] << 24);
    }

    std::uint16_t shown(unsigned drive)
    {
        const std::vector<std::uint8_t> record = progress();
        // One 16-bit word per drive, low byte first, so drive 2's word is 4 bytes past the start.
        // The at() calls throw if the offset lies outside the record.
        const std::uint32_t at = physicalWords(record) + 2 * drive;
        return static_cast<std::uint16_t>(record.at(at) | record.at(at + 1) << 8);
    }

    // Builds the request from a fresh progress report, which keeps the report's leading fields and
    // offset, and returns the command status, 0 when accepted.
    std::uint16_t erase(unsigned drive, std::uint16_t word)
    {
        std::vector<std::uint8_t> record = progress();
        const std::uint32_t at = physicalWords(record);
        // Clears 32 drive words, 64 bytes, so that states from the report are not sent back as
        // requests. Just the word of the drive under test is then filled in.
        std::fill(record.begin() + at, record.begin() + at + 2 * 32, 0);
        record[at + 2 * drive] = static_cast<std::uint8_t>(word);
        record[at + 2 * drive + 1] = static_cast<std::uint8_t>(word >> 8);
        const Simulator::LegacyCommand command{ERASE_DRIVE, true, 0, 0, 0, record.data(), RECORD_BYTES};
        return Simulator::runLegacyCommand(store, path, command).commandStatus;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // The order matters: the file name needs the folder, and the store needs the file name.
    // Destruction runs in reverse, so the store goes before its folder.
    TestSupport::TempDirectory folder{"drive-sanitize"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
    const Simulator::ControllerPath path{0, std::nullopt};

private:
    StandingClock m_clock;
    Simulator::SimulationClock* m_replaced = nullptr;
};

TEST_F(DriveSanitizeTest, IdentifyReportsEachDrivesSanitizeSupport)
{
    // 0x0D in sum: 0x01 says that the drive sanitizes, and the two methods it has add 0x04 and
    // 0x08.
    EXPECT_EQ(supportOf(0), 0x01 | 0x04 | 0x08);
    EXPECT_EQ(supportOf(1), 0x01) << "sanitizes, with no method";
    EXPECT_EQ(supportOf(2), 0x00);
}

TEST_F(DriveSanitizeTest, OnlyAMethodTheDriveHasStartsASanitizeErase)
{
    // Taken once and compared after every refusal, so a request that is refused but still alters
    // the file is caught at its own case.
    const std::string before = fileText();
    struct Refusal {
        const char* what;
        unsigned drive;
        std::uint16_t word;
    };
    // Most entries carry the start bit and fail on the code or the drive. The last has a code that
    // drive 0 accepts further down, so the missing start bit is what gets it refused.
    const Refusal refusals[] = {
        {"crypto scramble, which drive 0 lacks", 0, START | 0x80},
        {"a method on a drive with none", 1, START | 0x88},
        {"a method on a drive that does not sanitize", 2, START | 0x90},
        {"a code that is no method", 0, START | 0x98},
        {"a method without the start bit", 0, 0x88},
    };
    for (const Refusal& r : refusals) {
        EXPECT_NE(erase(r.drive, r.word), 0) << r.what;
        EXPECT_EQ(fileText(), before) << r.what;
    }

    ASSERT_EQ(erase(0, START | 0x88), 0);
    // The store keeps the erase as a pattern number, 6 for code 0x88, and the progress report
    // turns it back into the code.
    EXPECT_EQ(store.machine().controllers.at(0).drives.at(0).health.erase.pattern, 6u);
    EXPECT_EQ(shown(0), ERASING | 0x88) << "the report shows the method's code";
    // Drive 2 has no sanitize field, yet word 0x0021 is accepted, because 0x20 is an ordinary
    // overwrite pattern and not a sanitize method.
    ASSERT_EQ(erase(2, START | 0x20), 0) << "the overwrite patterns need no sanitize support";
    EXPECT_EQ(shown(2), ERASING | 0x20);
}

TEST(DriveSanitizeFields, TheMethodsAreReadAndWrittenBack)
{
    for (const char* sanitize : {R"(["block", "overwrite"])", R"(["crypto"])", "[]"}) {
        const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(sanitize), "m.json");
        ASSERT_TRUE(first.ok) << first.message;
        const std::string written = Simulator::writeMachine(first.machine);
        const Simulator::MachineReadResult second = Simulator::readMachine(written, "m.json");
        ASSERT_TRUE(second.ok) << second.message;
        const Simulator::DriveConditions& again = second.machine.controllers.at(0).drives.at(0).conditions;
        // The comparison with the first reading is needed besides the text comparison. A writer
        // that dropped the field would still produce the same text twice.
        EXPECT_EQ(again.sanitize, first.machine.controllers.at(0).drives.at(0).conditions.sanitize) << sanitize;
        EXPECT_EQ(Simulator::writeMachine(second.machine), written) << sanitize;
        // An absent field and an empty list are different values: drive 1's empty list still
        // reports sanitize support, while drive 2 reports none.
        EXPECT_FALSE(second.machine.controllers.at(0).drives.at(2).conditions.sanitize) << "a drive without the field does not sanitize";
    }
}

TEST(DriveSanitizeFields, BadMethodsAreRefusedWithTheirPlace)
{
    struct Case {
        const char* sanitize;
        const char* problem;
    };
    // The path points at the offending element, so the repeated method is reported at index 1, its
    // second appearance. A value that is not a list is reported at the field itself.
    const Case cases[] = {
        {R"(["shred"])", "$.controllers[0].drives[0].sanitize[0]: expected a sanitize method (\"crypto\", \"block\" or \"overwrite\")"},
        {"[1]", "$.controllers[0].drives[0].sanitize[0]: expected a sanitize method (\"crypto\", \"block\" or \"overwrite\")"},
        {R"(["block", "block"])", "$.controllers[0].drives[0].sanitize[1]: names the method \"block\" twice"},
        {R"("block")", "$.controllers[0].drives[0].sanitize: expected a list"},
    };
    for (const Case& c : cases) {
        const Simulator::MachineReadResult read = Simulator::readMachine(machineWith(c.sanitize), "m.json");
        EXPECT_FALSE(read.ok) << c.sanitize;
        // A substring search, so the message may carry more text around the path and the problem.
        EXPECT_NE(read.message.find(c.problem), std::string::npos) << read.message;
    }
}

} // namespace
