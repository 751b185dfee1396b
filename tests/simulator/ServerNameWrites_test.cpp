// The emulated storage system keeps the server-name table that Write Server Names (0xD6)
// sends: in its access list's connection names and in its own named initiators, kept in the
// machine file; a table it refuses leaves the file as it was.
#include "simulator/devices/controllers/ServerNameWrites.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/InitiatorReplies.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// These are positions in the controllers list of MACHINE and change if its entries are reordered.
constexpr unsigned HOST = 0;
constexpr unsigned STORAGE_SYSTEM = 1;

// A host controller and a storage system whose access list holds one named port and one
// port without a name.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "HOST01", "firmware": "2.14",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]},
    {"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0, "serialNumber": "BOX01", "firmware": "GL21",
     "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0900"}],
     "arrays": [{"drives": ["1E:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB"}]}],
     "selectivePresentation": {"initiators": [
       {"portWwn": "0x1000000000000001", "connectionName": "OLDNAME", "allLogicalDrives": true},
       {"portWwn": "0x1000000000000002", "allLogicalDrives": true}]}}
  ]
})";

struct Entry {
    std::uint64_t port;
    std::string name;
};

// Builds the table as the command carries it: a two-byte count, then entries of 32 bytes with the
// name in the first 16 and the port number, high byte first, in the next 8. A table of 2048 bytes
// has room for (2048 - 2) / 32 = 63 entries. Names may have at most 16 characters, as a longer one
// would run into the port number.
std::vector<std::uint8_t> table(const std::vector<Entry>& entries, std::size_t size = 2048)
{
    std::vector<std::uint8_t> bytes(size, 0);
    const auto count = static_cast<std::uint16_t>(entries.size());
    std::memcpy(bytes.data(), &count, sizeof count);
    // The second condition keeps the writes inside a short table, while the count still gives the
    // full number of entries.
    for (std::size_t i = 0; i < entries.size() && 2 + 32 * (i + 1) <= size; ++i) {
        std::memcpy(&bytes[2 + 32 * i], entries[i].name.data(), entries[i].name.size());
        Simulator::Bytes::putBig64(&bytes[2 + 32 * i + 16], entries[i].port);
    }
    return bytes;
}

// Each test gets its own machine file and a store loaded from it. send and readTable pass commands
// through the same entry point, runLegacyCommand, so a test can compare the store, the file and
// the table read back.
class ServerNameWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file must be written before the store loads it; the temporary stream is closed by
        // then.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // The bytes are taken by value because the command needs a writable pointer, and the caller's
    // table stays as it was.
    Simulator::CommandOutcome send(std::vector<std::uint8_t> bytes, Simulator::ControllerPath path = {STORAGE_SYSTEM, std::nullopt},
                                   std::uint8_t opcode = Simulator::WRITE_SERVER_NAMES)
    {
        const Simulator::LegacyCommand command{opcode, true, 0, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, path, command);
    }

    std::vector<std::uint8_t> readTable()
    {
        // Filled with 0xEE so that bytes the answer leaves alone do not pass for zeros.
        std::vector<std::uint8_t> bytes(2048, 0xEE);
        const Simulator::LegacyCommand command{0xD7, false, 0, 0, 0, bytes.data(), 2048};
        EXPECT_EQ(Simulator::runLegacyCommand(store, {STORAGE_SYSTEM, std::nullopt}, command).commandStatus, 0);
        return bytes;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // The order of these three members matters: the file's path is made from the folder, and the
    // store from the path.
    TestSupport::TempDirectory folder{"server-names"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(ServerNameWritesTest, TheTableRenamesTheAccessListAndKeepsTheOtherPortsAsNamedInitiators)
{
    // The entries come in another order than the access list, so names can only land correctly
    // when matched by port. The port ending in 9 is not in the list and has to become a named
    // initiator. "SIXTEEN-LETTERS!" fills its field to the last byte.
    const Simulator::CommandOutcome outcome =
        send(table({{0x1000000000000002, "SECOND"}, {0x2000000000000009, "NEWHOST"}, {0x1000000000000001, "SIXTEEN-LETTERS!"}}));
    EXPECT_EQ(outcome.commandStatus, 0);

    // Read from disk and not from the store, which shows that the command saved the change.
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    const Simulator::PresentationDescription& presentation = reread.machine.controllers[STORAGE_SYSTEM].presentation;
    EXPECT_EQ(presentation.initiators[0].connectionName, "SIXTEEN-LETTERS!");
    EXPECT_EQ(presentation.initiators[1].connectionName, "SECOND");
    ASSERT_EQ(presentation.namedInitiators.size(), 1u);
    EXPECT_EQ(presentation.namedInitiators[0].portWwn, 0x2000000000000009u);
    EXPECT_EQ(presentation.namedInitiators[0].connectionName, "NEWHOST");
    EXPECT_EQ(Simulator::writeMachine(reread.machine), fileText()) << "the file reads back as written";

    const std::vector<std::uint8_t> answered = readTable();
    EXPECT_EQ(answered[0], 3);
    // A full name has no zero byte after it, so the length is given; the shorter name below ends
    // at its own zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&answered[2]), 16), "SIXTEEN-LETTERS!");
    // Byte 66 is 2 + 2 * 32, the third entry, after the two ports of the access list.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&answered[66])), "NEWHOST") << "named initiators follow the access list";
    EXPECT_EQ(Simulator::Bytes::big64(&answered[66 + 16]), 0x2000000000000009u);
}

TEST_F(ServerNameWritesTest, AnEmptyTableDropsEveryName)
{
    // Adds a named initiator first, so that the empty table has one to drop.
    send(table({{0x2000000000000009, "NEWHOST"}}));
    // An empty table still has its 2048 bytes, with a count of 0; a shorter one is refused.
    EXPECT_EQ(send(table({})).commandStatus, 0);
    const Simulator::PresentationDescription& presentation = store.machine().controllers[STORAGE_SYSTEM].presentation;
    EXPECT_TRUE(presentation.initiators[0].connectionName.empty());
    EXPECT_TRUE(presentation.namedInitiators.empty());
    EXPECT_EQ(readTable()[0], 0);
}

struct RefusedCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Simulator::ControllerPath path;
};

TEST_F(ServerNameWritesTest, ARefusedTableLeavesTheMachineFileAsItWas)
{
    std::vector<std::uint8_t> tooMany = table({});
    // Sets the low byte of the count to 64, one more than fits.
    tooMany[0] = 64;
    std::vector<std::uint8_t> textIdentifier = table({{0x4142434445464748, "LONGTEXT"}});
    // Writes to the first byte after the eight of the port number. Those eight are the letters A
    // to H, so the identifier now reads as nine characters of text.
    textIdentifier[2 + 16 + 8] = 'I';
    const RefusedCase cases[] = {
        {"a count above the 63 entries the table holds", tooMany, {STORAGE_SYSTEM, std::nullopt}},
        {"an identifier longer than a port name", textIdentifier, {STORAGE_SYSTEM, std::nullopt}},
        {"a port named twice", table({{0x2000000000000009, "A"}, {0x2000000000000009, "B"}}), {STORAGE_SYSTEM, std::nullopt}},
        {"a table shorter than 2048 bytes", table({{0x2000000000000009, "A"}}, 512), {STORAGE_SYSTEM, std::nullopt}},
        {"a controller of the host", table({{0x2000000000000009, "A"}}), {HOST, std::nullopt}},
    };
    // Taken once for all rows: as no row may write, the text must still be the same after the last
    // one.
    const std::string before = fileText();
    for (const RefusedCase& c : cases) {
        EXPECT_EQ(send(c.bytes, c.path).commandStatus, Simulator::ControllerStatus::INVALID_COMMAND) << c.what;
        EXPECT_EQ(fileText(), before) << c.what;
    }
}

// The controller decides which entry of MACHINE receives the serverNames text.
struct LoaderCase {
    const char* what;
    std::string serverNames;
    unsigned controller;
    std::string problem;
};

TEST(ServerNameFieldsTest, TheLoaderChecksTheServerNames)
{
    // "SEVENTEEN-LETTERS" is one character over the limit. The port ending in 2 has no name in the
    // access list, yet naming it here is refused, because being in that list is enough.
    const LoaderCase cases[] = {
        {"a controller of the host", R"([{"portWwn": "0x2000000000000009", "connectionName": "A"}])", HOST, "only a storage system"},
        {"a name too long", R"([{"portWwn": "0x2000000000000009", "connectionName": "SEVENTEEN-LETTERS"}])", STORAGE_SYSTEM,
         "expected 1 to 16 characters"},
        {"an empty name", R"([{"portWwn": "0x2000000000000009", "connectionName": ""}])", STORAGE_SYSTEM, "expected 1 to 16 characters"},
        {"a port of the access list", R"([{"portWwn": "0x1000000000000002", "connectionName": "A"}])", STORAGE_SYSTEM,
         "already keeps a name"},
        {"no port", R"([{"connectionName": "A"}])", STORAGE_SYSTEM, "portWwn"},
    };
    for (const LoaderCase& c : cases) {
        std::string text = MACHINE;
        // The two controllers have different firmware texts, so each key occurs once in MACHINE
        // and the new field goes into the intended controller.
        const std::string key = c.controller == HOST ? "\"firmware\": \"2.14\"," : "\"firmware\": \"GL21\",";
        text.replace(text.find(key), key.size(), key + " \"serverNames\": " + c.serverNames + ",");
        TestSupport::TempDirectory folder("server-name-fields");
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << text;
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_FALSE(result.ok) << c.what;
        // Checking the reason as well as the field keeps a row from passing on an unrelated error.
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << c.what << ": " << result.message;
        EXPECT_NE(result.message.find("serverNames"), std::string::npos) << c.what << ": " << result.message;
    }
}

} // namespace
