// The management reads of an emulated storage system (access list, host modes, host
// attributes): the access code it expects, the host attributes it keeps, and the faults a
// machine injects into them.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/TempDirectory.h"

namespace {

// A storage system of two drives and logical drive 0, with the given `selectivePresentation`
// (none when empty) and machine-file tail.
std::string storageSystem(const std::string& presentation, const std::string& tail = "")
{
    // The presentation goes inside the controller object and gets its comma here. The tail goes
    // behind the controllers list at the top level and has to bring its own.
    return R"({"controllers": [{"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0,
      "serialNumber": "S", "firmware": "1.0",
      "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "S1", "model": "M"},
                 {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "S2", "model": "M"}],
      "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "1 GB"}]}])" +
           (presentation.empty() ? std::string() : R"(, "selectivePresentation": )" + presentation) + "}]" + tail + "}";
}

// The first initiator sets every optional field the tests look at; the second gives no host mode,
// name or offset, so its record shows the defaults.
const std::string PRESENTATION = R"({"accessCode": "KEY42",
    "initiators": [{"portWwn": "0x1000000000000001", "connectionName": "DBHOST-WITH-A-LONG-NAME", "hostMode": "Linux",
                    "lunOffset": 5, "logicalDrives": [0]},
                   {"portWwn": "0x1000000000000002", "allLogicalDrives": true}]})";

// These service actions share the command opcode 0x86 and are told apart by the second byte of the
// command block.
constexpr std::uint8_t REPORT_ACL = 0x00;
constexpr std::uint8_t REPORT_HOST_MODES = 0x18;
constexpr std::uint8_t REPORT_HOST_ATTRIBUTES = 0x19;

// ACCESS CONTROL IN of the service action with the code (up to 8 bytes, zero-padded).
std::vector<std::uint8_t> accessControlIn(std::uint8_t serviceAction, const std::string& code, std::uint32_t allocation)
{
    // All sixteen bytes start at zero, which supplies the padding for a code shorter than eight
    // characters.
    std::vector<std::uint8_t> cdb(16);
    cdb[0] = 0x86;
    cdb[1] = serviceAction;
    // The code's field is bytes 2 to 9. The limit of eight keeps a longer code from running into
    // the allocation length at byte 10.
    std::copy(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(code.size(), 8)), cdb.begin() + 2);
    // The length is stored with its high byte first: the default of 4096 is 0x1000 and gives 0, 0,
    // 0x10, 0.
    cdb[10] = static_cast<std::uint8_t>(allocation >> 24);
    cdb[11] = static_cast<std::uint8_t>(allocation >> 16);
    cdb[12] = static_cast<std::uint8_t>(allocation >> 8);
    cdb[13] = static_cast<std::uint8_t>(allocation);
    return cdb;
}

// A test first calls load to write a machine file and open a store on it, then send as often as it
// likes. send needs a loaded store, because it dereferences the optional.
class StorageSystemManagementReads : public testing::Test {
protected:
    void load(const std::string& text)
    {
        std::ofstream(file) << text;
        // emplace replaces an earlier store, so one test can load several machines in turn through
        // the same file path.
        store.emplace(file);
        std::string message;
        ASSERT_TRUE(store->load(message)) << message;
    }

    Simulator::CommandOutcome send(std::uint8_t serviceAction, const std::string& code, std::uint32_t allocation = 4096)
    {
        const std::vector<std::uint8_t> cdb = accessControlIn(serviceAction, code, allocation);
        // Cleared and resized for each command, so bytes of an earlier reply cannot pass for new
        // ones. The controller writes into this buffer, and tests read it until the next send.
        reply.assign(allocation, 0);
        Simulator::ControllerRequest request;
        request.cdb = cdb.data();
        request.cdbLength = static_cast<unsigned>(cdb.size());
        request.data = reply.data();
        request.length = allocation;
        // The emulator lives for one command only; whatever has to last between commands is in the
        // store.
        Simulator::ArrayControllerEmulator controller(*store, 0);
        bool timedOut = false;
        return controller.execute(request, timedOut);
    }

    TestSupport::TempDirectory folder{"management-reads"};
    std::string file = folder.file("machine.json");
    std::optional<Simulator::MachineStore> store;
    std::vector<std::uint8_t> reply;
};

// One machine and one code sent to it; answered says whether all three reads must succeed or all
// must be refused.
struct CodeCase {
    const char* what;
    std::string presentation;
    std::string code;
    bool answered;
};

TEST_F(StorageSystemManagementReads, OnlyTheStorageSystemsOwnAccessCodeIsAnswered)
{
    const std::string withoutCode = R"({"initiators": [{"portWwn": "0x1000000000000001", "hostMode": "Linux", "logicalDrives": [0]}]})";
    // KEY42X is there to tell a full comparison from a prefix match. The last case has no
    // selective presentation at all, so there is no code to compare and whatever is sent is
    // accepted.
    const CodeCase cases[] = {
        {"its access code", PRESENTATION, "KEY42", true},
        {"no code where it has one", PRESENTATION, "", false},
        {"another code", PRESENTATION, "KEY43", false},
        {"a longer code that starts alike", PRESENTATION, "KEY42X", false},
        {"no code where it has none", withoutCode, "", true},
        {"a code where it has none", withoutCode, "KEY42", false},
        {"any code without selective presentation", "", "ANYCODE1", true},
    };
    for (const CodeCase& c : cases) {
        load(storageSystem(c.presentation));
        for (const std::uint8_t serviceAction : {REPORT_ACL, REPORT_HOST_MODES, REPORT_HOST_ATTRIBUTES}) {
            const Simulator::CommandOutcome outcome = send(serviceAction, c.code);
            // Comparing two booleans checks both outcomes in one line: good status exactly when an
            // answer is expected. The int conversion makes the service action print as a number
            // instead of a character.
            EXPECT_EQ(outcome.scsiStatus == 0, c.answered) << c.what << ", service action " << int(serviceAction);
            EXPECT_EQ(outcome.transferred != 0, c.answered) << c.what;
        }
    }
}

TEST_F(StorageSystemManagementReads, HostAttributesCarryThePortNameAliasAndLunOffset)
{
    load(storageSystem(PRESENTATION));
    const Simulator::CommandOutcome outcome = send(REPORT_HOST_ATTRIBUTES, "KEY42");
    ASSERT_EQ(outcome.scsiStatus, 0);
    // The reply is an 8-byte header and one 40-byte record per initiator, here 8 + 2 * 40 = 88
    // bytes.
    ASSERT_EQ(outcome.transferred, 8u + 2 * 40u) << "a record for every host port";
    // Points at the first record, behind the header. Within a record, byte 0 is the host mode, 8
    // to 15 the port name, 16 to 31 the connection name and 32 to 35 the LUN offset; adding 40
    // reaches the second record.
    const std::uint8_t* entry = reply.data() + 8;
    EXPECT_EQ(entry[0], 3) << "Linux";
    EXPECT_EQ(entry[40], 1) << "a port without a host mode has the first, Default";
    // The last byte of the second port's name, at 40 + 15, shows that records follow the order of
    // the initiators in the machine file.
    EXPECT_EQ(entry[40 + 15], 0x02) << "the second port";
    EXPECT_EQ(std::vector<std::uint8_t>(entry + 8, entry + 16), (std::vector<std::uint8_t>{0x10, 0, 0, 0, 0, 0, 0, 0x01}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 16), 16), "DBHOST-WITH-A-LO") << "cut at 16 characters";
    EXPECT_EQ(std::vector<std::uint8_t>(entry + 32, entry + 36), (std::vector<std::uint8_t>{0, 0, 0, 5})) << "big-endian";
}

TEST_F(StorageSystemManagementReads, InjectedFaultsMeetTheManagementReads)
{
    // The fault is keyed to opcode 0x86 alone, so it meets all three service actions even though
    // the access code is right.
    load(storageSystem(PRESENTATION, R"(, "faults": [{"kind": "status", "controller": 0, "scsiCommand": "0x86",
        "scsiStatus": 2, "sense": "700005000000000A00000000260000"}])"));
    for (const std::uint8_t serviceAction : {REPORT_ACL, REPORT_HOST_MODES, REPORT_HOST_ATTRIBUTES}) {
        const Simulator::CommandOutcome refused = send(serviceAction, "KEY42");
        EXPECT_EQ(refused.scsiStatus, 2);
        EXPECT_EQ(refused.transferred, 0u);
    }
    // Loading again replaces the machine, so the status fault from above no longer applies.
    load(storageSystem(PRESENTATION, R"(, "faults": [{"kind": "short", "controller": 0, "scsiCommand": "0x86", "length": 12}])"));
    const Simulator::CommandOutcome cut = send(REPORT_HOST_MODES, "KEY42");
    // A cut reply still has good SCSI status; only the command status and the 12 bytes
    // transferred, out of 4096 asked for, show that data is short.
    EXPECT_EQ(cut.scsiStatus, 0);
    EXPECT_EQ(cut.commandStatus, 2) << "an underrun";
    EXPECT_EQ(cut.transferred, 12u);
    // send zeroed the buffer beforehand, so a nonzero byte at index 12 would have to come from
    // this reply.
    EXPECT_EQ(reply[12], 0) << "nothing past the cut";
}

TEST(StorageSystemManagementFields, TheAccessCodeAndLunOffsetSurviveAWriteBack)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(storageSystem(PRESENTATION), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.machine.controllers[0].presentation.accessCode, "KEY42");
    EXPECT_EQ(first.machine.controllers[0].presentation.initiators[0].lunOffset, 5u);
    const std::string written = Simulator::writeMachine(first.machine);
    EXPECT_NE(written.find("\"accessCode\": \"KEY42\""), std::string::npos);
    EXPECT_NE(written.find("\"lunOffset\": 5"), std::string::npos);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    // Reading the written text and writing it again must give the same text, so saving a loaded
    // machine repeatedly does not make it drift.
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
}

TEST(StorageSystemManagementFields, BadValuesAreRefusedWithTheirPlace)
{
    // Common start of the expected messages: the file name given to readMachine, then the path to
    // the object. Each case adds the field, with a list index where needed.
    const std::string at = "machine file m.json: $.controllers[0].selectivePresentation";
    const struct {
        std::string presentation;
        std::string message;
    } cases[] = {
        {R"({"accessCode": "NINECHARS", "initiators": []})", at + ".accessCode: expected at most 8 characters"},
        {R"({"accessCode": 42, "initiators": []})", at + ".accessCode: expected text"},
        {R"({"initiators": [{"portWwn": "0x1000000000000001", "lunOffset": -1, "logicalDrives": [0]}]})",
         at + ".initiators[0].lunOffset: expected a whole number of 0 or more"},
    };
    for (const auto& c : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(storageSystem(c.presentation), "m.json");
        EXPECT_FALSE(result.ok) << c.presentation;
        EXPECT_EQ(result.message, c.message) << c.presentation;
    }
}

} // namespace
