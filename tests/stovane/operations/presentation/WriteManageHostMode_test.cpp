/*
 * Checks how a host mode given by name reaches the storage box. The operation looks the name up
 * among the modes the box reports, reads the host attribute records and the controller's
 * server-name table, sends the changed records and then writes the table back. The helpers build
 * the box's big-endian replies and decode the records sent, and the fixture joins a tree, a
 * controller stub and a management stub. Other tests cover refused arguments, a failure at each
 * step, the capability and the order of the filter's reasons.
 */
#include "operations/presentation/WriteManageHostMode.h"

#include <gtest/gtest.h>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/PresentationNames.h"
#include "interface/MAVEModNames.h"
#include "tests/stovane/operations/presentation/PresentationTree.h"

namespace {

using namespace PresentationTest;
namespace Status = Interface::MAVEMod::OperationReturn;

// Bytes in one host attribute record. The helpers use byte 0 for the mode number, bit 0x80 of byte
// 1 for the offline default and bytes 8 to 15 for the port.
constexpr std::size_t ATTRIBUTE_SIZE = 40;
// Bytes in one host mode record: the number in byte 0 and the name from byte 4, which leaves room
// for 16 characters.
constexpr std::size_t MODE_SIZE = 20;
const std::string PORT = "10000000C9A1B2C3";
const std::string OTHER = "10000000C9A1B2C4";

struct Record {
    std::string port;
    std::uint8_t mode;
};

// The reply has an 8-byte header, and its first four bytes give the length of what follows them.
// Two records make 8 + 80 = 88 bytes with a length of 84.
Bytes attributesReply(const std::vector<Record>& records)
{
    Bytes reply(8 + ATTRIBUTE_SIZE * records.size());
    putBig(reply, 0, 4 + ATTRIBUTE_SIZE * records.size(), 4);
    for (std::size_t i = 0; i < records.size(); ++i) {
        reply[8 + ATTRIBUTE_SIZE * i] = records[i].mode;
        // The port must be hexadecimal text, since std::stoull throws on anything it cannot parse;
        // 16 digits fill the 8 bytes exactly.
        putBig(reply, 8 + ATTRIBUTE_SIZE * i + 8, std::stoull(records[i].port, nullptr, 16), 8);
    }
    return reply;
}

// Same header as the attributes reply: three modes make 8 + 60 = 68 bytes with a length of 64. A
// name may have at most 16 characters, because the copy does not check the record's end.
Bytes modesReply(const std::vector<std::pair<std::uint8_t, std::string>>& modes)
{
    Bytes reply(8 + MODE_SIZE * modes.size());
    putBig(reply, 0, 4 + MODE_SIZE * modes.size(), 4);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        reply[8 + MODE_SIZE * i] = modes[i].first;
        std::memcpy(&reply[8 + MODE_SIZE * i + 4], modes[i].second.data(), modes[i].second.size());
    }
    return reply;
}

// The records a Maintain Host Attributes list carries: port, mode number and the offline
// default bit.
struct Written {
    std::string port;
    std::uint8_t mode;
    bool offlineDefault;
    // EXPECT_EQ on vectors of records needs this comparison.
    bool operator==(const Written& other) const
    {
        return port == other.port && mode == other.mode && offlineDefault == other.offlineDefault;
    }
};

// Lets gtest print records when a check fails. The cast to int shows the mode as a number, not as
// a character.
std::ostream& operator<<(std::ostream& out, const Written& w) { return out << w.port << "/" << int(w.mode) << "/" << w.offlineDefault; }

std::vector<Written> written(const Bytes& list)
{
    std::vector<Written> records;
    // Stops when less than a whole record remains, so trailing bytes are never read as a record.
    for (std::size_t at = MANAGE_HEADER; at + ATTRIBUTE_SIZE <= list.size(); at += ATTRIBUTE_SIZE) {
        // Room for 16 digits and the terminator. Upper case with leading zeros matches the way
        // PORT and OTHER are spelled.
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(big(list, at + 8, 8)));
        records.push_back({digits, list[at], (list[at + 1] & 0x80) != 0});
    }
    return records;
}

// Sets up one initiator that has a connection name, a box that reports three modes and a
// controller that returns a server-name table. Tests must add the attributes reply themselves
// before they perform the operation.
struct HostModeFixture {
    explicit HostModeFixture(const char* status = Initiator::ATTR_VALUE_STATUS_ONLINE)
    {
        initiator = tree.addInitiator(PORT, status);
        // The filter refuses an initiator without a connection name, as the last test shows.
        publish(*initiator, Initiator::ATTR_NAME_CONNECTION_NAME, "web1");
        // The modes are reported as 3, 0, 7 on purpose: the capability test expects them back as
        // 0, 3, 7.
        box.replies[0x18] = modesReply({{3, "Linux"}, {0, "Default"}, {7, "VMware"}});
        // A uniform pattern makes it easy to tell that the table written back is the one that was
        // read.
        stub.answer(BOX_HANDLE, READ_SERVER_NAME, Bytes(2048, 0x5A));
    }

    // A null mode leaves the argument out, which is how the missing-argument case is made.
    Core::OperationReturn perform(const char* mode)
    {
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageHostMode);
        if (mode != nullptr)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Initiator::ATTR_NAME_HOST_MODE, Core::AttributeValue(mode))});
        return initiator->PerformOperation(operation);
    }

    PresentationTree tree;
    ReadsTest::ControllerStub stub;
    // Takes the stub declared above. Members are built in declaration order, so the stub has to
    // stay before it.
    ManagementStub box{stub};
    Common::shared_ptr<Schema::Initiator> initiator;
};

TEST(WriteManageHostModeTest, TheNamedModesNumberGoesIntoTheInitiatorsFirstRecord)
{
    struct Case {
        const char* what;
        const char* status;
        const char* mode;
        std::vector<Record> records;
        std::vector<Written> sent; // empty: no maintain command
    };
    // The offline default bit is set only when the initiator is offline and the mode is Default;
    // offline with Linux, or online with Default, sends it clear. A port without a record still
    // causes the list to be sent, as it was read. Only an empty list skips the maintain command,
    // and even then the server-name table is read and written back.
    const Case cases[] = {
        {"an online initiator", Initiator::ATTR_VALUE_STATUS_ONLINE, "VMware", {{OTHER, 3}, {PORT, 3}}, {{OTHER, 3, false}, {PORT, 7, false}}},
        {"only the first record of a port changes", Initiator::ATTR_VALUE_STATUS_ONLINE, "Default", {{PORT, 3}, {PORT, 3}},
         {{PORT, 0, false}, {PORT, 3, false}}},
        {"an offline initiator set to Default sends the flag", Initiator::ATTR_VALUE_STATUS_OFFLINE, "Default", {{PORT, 3}},
         {{PORT, 0, true}}},
        {"an offline initiator set to another mode", Initiator::ATTR_VALUE_STATUS_OFFLINE, "Linux", {{PORT, 0}}, {{PORT, 3, false}}},
        {"no record of the port: the list goes back unchanged", Initiator::ATTR_VALUE_STATUS_ONLINE, "Linux", {{OTHER, 7}},
         {{OTHER, 7, false}}},
        {"no records: nothing to maintain", Initiator::ATTR_VALUE_STATUS_ONLINE, "Linux", {}, {}},
    };
    for (const Case& c : cases) {
        HostModeFixture fixture(c.status);
        fixture.box.replies[0x19] = attributesReply(c.records);
        const Core::OperationReturn result = fixture.perform(c.mode);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        const auto maintain = fixture.box.sentWith(MAINTAIN_HOST_ATTRIBUTES);
        // An empty expected list stands for no maintain command at all, not for a command without
        // records.
        ASSERT_EQ(maintain.size(), c.sent.empty() ? 0u : 1u) << c.what;
        if (!maintain.empty()) {
            EXPECT_EQ(written(maintain[0].data), c.sent) << c.what;
        }
        // The server-name table is read before and written back unchanged after.
        EXPECT_EQ(fixture.stub.opcodes(), (std::vector<std::uint8_t>{READ_SERVER_NAME, WRITE_SERVER_NAME})) << c.what;
        ASSERT_EQ(fixture.stub.sentWith(WRITE_SERVER_NAME).size(), 1u);
        EXPECT_EQ(fixture.stub.sentWith(WRITE_SERVER_NAME)[0].data, Bytes(2048, 0x5A)) << c.what;
    }
}

TEST(WriteManageHostModeTest, AMissingOrUnreportedModeIsRefusedAndWritesNothing)
{
    struct Case {
        const char* mode;
        const char* status;
    };
    // "linux" differs from the reported "Linux" only in case and is still refused, so mode names
    // are matched exactly.
    for (const Case& c : {Case{nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING}, Case{"linux", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
                          Case{"Solaris", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID}}) {
        HostModeFixture fixture;
        fixture.box.replies[0x19] = attributesReply({{PORT, 3}});
        const Core::OperationReturn result = fixture.perform(c.mode);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << (c.mode ? c.mode : "(none)");
        EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), Initiator::ATTR_NAME_HOST_MODE);
        EXPECT_TRUE(fixture.box.sentWith(MAINTAIN_HOST_ATTRIBUTES).empty());
        // Not even the read of the server names is sent, so the argument is checked before the
        // first controller command.
        EXPECT_TRUE(fixture.stub.opcodes().empty());
    }
}

TEST(WriteManageHostModeTest, EachFailureEndsTheRunBeforeTheNextWrite)
{
    struct Case {
        const char* what;
        // Management commands that the box refuses. Failures of controller commands are set by the
        // two flags below.
        std::set<int> refused;
        bool failReadNames;
        bool failWriteNames;
        std::vector<std::uint8_t> controllerCommands;
        // Counts refused attempts as well, so a maintain command that is refused and tried again
        // gives 2.
        std::size_t maintains;
    };
    // The cases follow the order of the steps. A refused attributes report leaves the controller
    // untouched, and a refused maintain command means the names are not written back. In the last
    // case the maintain command has already gone out when writing the names fails, so failure is
    // reported although the box accepted the new mode.
    const Case cases[] = {
        {"the attributes report refused twice", {REPORT_HOST_ATTRIBUTES}, false, false, {}, 0},
        {"the server names cannot be read", {}, true, false, {READ_SERVER_NAME}, 0},
        {"the maintain command refused twice", {MAINTAIN_HOST_ATTRIBUTES}, false, false, {READ_SERVER_NAME}, 2},
        {"the server names cannot be written back", {}, false, true, {READ_SERVER_NAME, WRITE_SERVER_NAME}, 1},
    };
    for (const Case& c : cases) {
        HostModeFixture fixture;
        fixture.box.replies[0x19] = attributesReply({{PORT, 3}});
        fixture.box.refused = c.refused;
        if (c.failReadNames)
            fixture.stub.fail(BOX_HANDLE, READ_SERVER_NAME);
        if (c.failWriteNames)
            fixture.stub.fail(BOX_HANDLE, WRITE_SERVER_NAME);
        const Core::OperationReturn result = fixture.perform("Linux");
        EXPECT_NE(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        EXPECT_EQ(fixture.stub.opcodes(), c.controllerCommands) << c.what;
        EXPECT_EQ(fixture.box.sentWith(MAINTAIN_HOST_ATTRIBUTES).size(), c.maintains) << c.what;
    }
}

TEST(WriteManageHostModeTest, TheCapabilityOffersTheReportedModesWithTheirNumbers)
{
    HostModeFixture fixture;
    publish(*fixture.initiator, Initiator::ATTR_NAME_HOST_MODE, "Linux");
    namespace Cap = Interface::MAVEMod::Capability;
    const auto root = Operations::WriteManageHostMode().GetCapability(fixture.initiator);
    const auto modes = *root->BeginCapability();
    std::vector<std::string> seen;
    for (auto mode = modes->BeginCapability(); mode != modes->EndCapability(); ++mode) {
        // Each mode holds a nested capability for its number, so the number is found two levels
        // below the mode.
        const auto numbers = *(*mode)->BeginCapability();
        seen.push_back(text(**mode, Initiator::ATTR_NAME_HOST_MODE) + "=" + text(**numbers->BeginCapability(), Initiator::ATTR_NAME_HOST_MODE_NUMBER) +
                       (text(**mode, Cap::ATTR_NAME_DEFAULT_VALUE) == Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE ? " default" : "") +
                       (text(**mode, Cap::ATTR_NAME_CURRENT_VALUE) == Cap::ATTR_VALUE_CURRENT_VALUE_TRUE ? " current" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Default=0 default", "Linux=3 current", "VMware=7"}));
}

// Two reasons apply at the start: the connection name is missing and the controller's name is not
// a supported one. The filter must report the missing name first, and the second reason appears
// only once a name is published.
TEST(WriteManageHostModeTest, AnInitiatorWithoutAConnectionNameIsRefusedFirst)
{
    PresentationTree tree;
    auto initiator = tree.addInitiator(PORT);
    publish(*tree.controller, Controller::ATTR_NAME_CONTROLLER_NAME, "SOME OTHER CONTROLLER");
    namespace Reasons = Interface::MAVEMod::UnavailableOperationReason;
    Operations::WriteManageHostMode operation;
    EXPECT_EQ(text(operation.GetFilter()->Apply(initiator), Reasons::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRES_CONNECTION_NAME);
    publish(*initiator, Initiator::ATTR_NAME_CONNECTION_NAME, "web1");
    EXPECT_EQ(text(operation.GetFilter()->Apply(initiator), Reasons::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_HOST_MODES_NOT_SUPPORTED);
}

} // namespace
