// The machine file's management board: every field read back as it was written, the
// factory defaults filled in, and each broken field refused with its path and problem.
#include <string>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"

namespace {

using Simulator::readMachine;
using Simulator::writeMachine;

// Checks how the management board part of a machine file is read, written and refused.
// machineWith() wraps a board's JSON in the smallest complete machine file, and readMachine()
// gives back either a machine or a message. The first test sends a full board through reader and
// writer and back, the second leaves settings out to see the defaults, and the table of refusals
// breaks one field per case and looks for its path and problem in the message.
std::string machineWith(const std::string& board)
{
    return R"({"controllers": [], "managementBoard": )" + board + "}";
}

// The values are chosen to need care on the way: firmware with a leading zero in its minor number,
// an ampersand in a text, hex bytes that include a line feed, and a "global" setting that must be
// kept under its own name.
const char* const FULL_BOARD = R"({
  "type": "vyk", "generation": 4, "deviceType": 9, "firmware": "2.05",
  "managementEnabled": false, "flashInProgress": true, "channelDriver": true, "adapterReset": true, "nodeLayout": "hypervisor",
  "busyNodes": [3, 15], "serverName": "host-a", "serverNumber": "SN-1",
  "network": {"IP_ADDRESS": "10.0.0.9", "STATIC_ROUTE_2": {"DEST": "10.2.0.0", "GATEWAY": "10.0.0.1"}, "DNS_NAME": "a&b"},
  "global": {"EXTRA_SETTING": "kept"},
  "users": [{"name": "Ann", "login": "ann", "password": "pw", "privileges": ["ADMIN_PRIV", "LOGIN_PRIV"]}],
  "hostFiles": [{"name": "/tmp/in.txt", "mode": "rb", "action": "read", "handle": "0x77", "receivedHex": "0A41"},
                {"name": "out.txt", "mode": "w", "action": "write", "data": "abc"}],
  "responses": [{"command": "0x02", "reply": "none"}, {"command": "GET_DIR_CONFIG", "status": "0x4", "message": "No"}],
  "resets": 2
})";

TEST(BoardMachineFile, WrittenBackAsRead)
{
    const auto first = readMachine(machineWith(FULL_BOARD), "m.json");
    // Stops here on a failed read, since everything after it works on the machine that was read.
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = writeMachine(first.machine);
    const auto second = readMachine(written, "m.json");
    ASSERT_TRUE(second.ok) << second.message << "\n" << written;
    // Equal texts show that a second trip changes nothing more. They cannot show a field that the
    // writer dropped the first time, as it would be missing from both; the checks below cover
    // that.
    EXPECT_EQ(writeMachine(second.machine), written);

    // Taken from the second read, so these values have passed through the reader, the writer and
    // the reader again.
    const auto& board = *second.machine.managementBoard;
    EXPECT_EQ(board.firmwareMajor, 2U);
    // The minor number is read as decimal, so "2.05" gives 5.
    EXPECT_EQ(board.firmwareMinor, 5U);
    EXPECT_EQ(board.busyNodes, (std::vector<unsigned>{3, 15}));
    EXPECT_EQ(board.groups.at("network").value("IP_ADDRESS"), "10.0.0.9");
    // A static route is one setting with two attributes instead of a plain value.
    EXPECT_EQ(*board.groups.at("network").find("STATIC_ROUTE_2")->attribute("DEST"), "10.2.0.0");
    EXPECT_EQ(board.groups.at("global").value("EXTRA_SETTING"), "kept");
    ASSERT_EQ(board.hostFiles.size(), 2U);
    // receivedHex is decoded to raw bytes: 0A is the line feed and 41 the letter A.
    EXPECT_EQ(board.hostFiles[0].received, "\nA");
    EXPECT_EQ(*board.hostFiles[0].handle, 0x77U);
    ASSERT_EQ(board.responses.size(), 2U);
    // A command written as a number is kept as a packet command code, and one written as a name is
    // kept as a script command.
    EXPECT_EQ(*board.responses[0].command, 2);
    EXPECT_EQ(board.responses[1].scriptCommand, "GET_DIR_CONFIG");
    EXPECT_EQ(board.resets, 2U);
    EXPECT_FALSE(board.managementEnabled);
}

TEST(BoardMachineFile, LeftOutSettingsTakeTheFactoryDefaults)
{
    const auto read = readMachine(machineWith(R"({"type": "rudak", "firmware": "1.13"})"), "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    const auto& board = *read.machine.managementBoard;
    EXPECT_EQ(board.groups.at("network").value("DHCP_ENABLE"), "Y");
    EXPECT_EQ(board.groups.at("directory").value("DIR_SERVER_PORT"), "636");
    ASSERT_EQ(board.users.size(), 1U);
    EXPECT_EQ(board.users[0].login, "Administrator");
    // Defaults fill in a board that the file declares; without a managementBoard member there is
    // no board at all.
    EXPECT_FALSE(readMachine(R"({"controllers": []})", "m.json").machine.managementBoard.has_value());
}

// The path must match in full, while the problem is a piece of the expected wording, so a message
// can say more without breaking its case.
struct Refusal {
    const char* board;
    const char* path;
    const char* problem;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.board; }

class BoardMachineFileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(BoardMachineFileRefusal, NamesTheFieldAndTheProblem)
{
    const auto read = readMachine(machineWith(GetParam().board), "board.json");
    ASSERT_FALSE(read.ok);
    // The ": " after the path marks its end. Without it, "responses[0]" would also be found in a
    // message about "responses[0].command".
    EXPECT_NE(read.message.find(std::string("board.json: ") + GetParam().path + ": "), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(GetParam().problem), std::string::npos) << read.message;
}

// Apart from the broken field a case has to stay valid, or the reader could stop at something else
// first. Several values lie just past a limit: major 16 where 15 is the highest, node 16 of 0 to
// 15, 256 in an address. No name generator is given, so GoogleTest numbers the cases by position,
// and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Fields, BoardMachineFileRefusal,
    ::testing::Values(
        Refusal{R"({"type": "vax", "firmware": "1.50"})", "$.managementBoard.type", "\"vyk\" or \"rudak\""},
        Refusal{R"({"type": "vyk"})", "$.managementBoard.firmware", "missing"},
        Refusal{R"({"type": "vyk", "firmware": "1.5"})", "$.managementBoard.firmware", "such as \"1.50\""},
        Refusal{R"({"type": "rudak", "firmware": "16.00"})", "$.managementBoard.firmware", "major at most 15"},
        Refusal{R"({"type": "rudak", "firmware": "1.13", "generation": 4})", "$.managementBoard.generation", "unknown field"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "busyNodes": [16]})", "$.managementBoard.busyNodes[0]", "0 to 15"},
        // Node 3 plus 2^32: not taken for node 3.
        Refusal{R"({"type": "vyk", "firmware": "1.50", "busyNodes": [4294967299]})", "$.managementBoard.busyNodes[0]", "0 to 15"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "nodeLayout": "esx"})", "$.managementBoard.nodeLayout", "\"hypervisor\""},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "network": {"IP_ADDRESS": "10.0.0.256"}})",
                "$.managementBoard.network.IP_ADDRESS", "an address"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "network": {"DHCP_ENABLE": "yes"}})",
                "$.managementBoard.network.DHCP_ENABLE", "\"Y\" or \"N\""},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "network": {"STATIC_ROUTE_1": {"DEST": "1.2.3.4"}}})",
                "$.managementBoard.network.STATIC_ROUTE_1", "DEST and GATEWAY"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "directory": {"DIR_SERVER_PORT": "70000"}})",
                "$.managementBoard.directory.DIR_SERVER_PORT", "0 to 65535"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "users": [{"name": "A", "login": "a", "privileges": ["ROOT"]}]})",
                "$.managementBoard.users[0].privileges[0]", "privilege name"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "hostFiles": [{"name": "f", "mode": "r", "action": "copy"}]})",
                "$.managementBoard.hostFiles[0].action", "\"read\" or \"write\""},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "responses": [{"command": "0x1FFFF", "status": "0x1"}]})",
                "$.managementBoard.responses[0].command", "command code"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "responses": [{"command": "GET_DIR_CONFIG", "reply": "none"}]})",
                "$.managementBoard.responses[0].reply", "only a packet command"},
        Refusal{R"({"type": "vyk", "firmware": "1.50", "responses": [{"command": "0x02"}]})",
                "$.managementBoard.responses[0]", "a status or a reply"}));

} // namespace
