// Scripts sent to the emulated Vyk board: each command answered with its response document,
// what a script changes kept in the machine file (a fresh load sees it), a refused command
// leaving the file byte for byte, the host files the board asks for, and the factory reset.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "support/SimulatedMachine.h"
#include "tests/simulator/BoardChannel.h"

namespace {

using namespace BoardTest;

// In sendScript this code, read at offset 8 of a packet, means the board wants the next piece of
// the script. Other values there mark the packet as a response document.
constexpr std::uint32_t NEXT_PACKET = 0x80000001;
constexpr char DECLARATION[] = "<?xml version=\"1.0\"?>\r\n";
constexpr char HEADER[] = "<FWCFG VERSION=\"2.24\">";

const char* const MACHINE = R"({"controllers": [], "managementBoard": {"type": "vyk", "generation": 4, "firmware": "1.50",
  "network": {"DHCP_ENABLE": "N", "IP_ADDRESS": "10.0.0.5"},
  "users": [{"name": "Administrator", "login": "Administrator", "password": "x", "privileges": ["ADMIN_PRIV"]}]}})";

// The login names no account of MACHINE, yet the commands after it run; a refused login has to be
// set up through a "responses" entry for LOGIN. The XML declaration and HEADER are not included,
// because sendScript sends them as packets of their own.
std::string script(const std::string& body)
{
    return "<TAVCL VERSION=\"2.0\">\n<LOGIN USER_LOGIN=\"admin\" PASSWORD=\"quindaro\">\n" + body + "</LOGIN>\n</TAVCL>\n";
}

struct Transfer {
    std::vector<std::string> responses;
    bool stopped = false; // the board asked for nothing more after a response
};

std::string scriptPacket(const std::string& text, std::uint16_t sequence) { return request(0x43, text, sequence); }

// Sends a script as the host's transfer does, `chunk` bytes a packet, and gathers the
// board's responses.
Transfer sendScript(Channel& channel, const std::string& text, std::size_t chunk = 2048)
{
    Transfer transfer;
    std::uint16_t sequence = 0;
    // The declaration and the header go first, with sequence numbers 0 and 1, so the script text
    // starts at sequence 2. The board asks for more after each of them.
    EXPECT_EQ(le32(channel.exchange(scriptPacket(DECLARATION, sequence++)), 8), NEXT_PACKET);
    EXPECT_EQ(le32(channel.exchange(scriptPacket(HEADER, sequence++)), 8), NEXT_PACKET);
    // substr shortens the last piece by itself: 20 bytes with a chunk of 7 go out as 7, 7 and 6.
    // The loop ends early once the board stops asking, so the rest of a refused script is not
    // sent.
    for (std::size_t at = 0; at < text.size() && !transfer.stopped; at += chunk) {
        channel.send(scriptPacket(text.substr(at, chunk), sequence++));
        bool asked = false;
        // One piece can complete several commands or none, so everything queued is read before the
        // next piece goes out: any response documents, then normally the request for more.
        for (const std::string& packet : channel.drain()) {
            EXPECT_EQ(le16(packet, 4), 0x8043U);
            // The length at offset 0 counts the 12 header bytes too, so the document is the
            // remaining length minus 12, starting at offset 12.
            if (le32(packet, 8) == NEXT_PACKET)
                asked = true;
            else
                transfer.responses.push_back(packet.substr(12, le16(packet, 0) - 12));
        }
        // A piece that brings a response but no request for more is how a refused command shows
        // itself here.
        transfer.stopped = !asked;
    }
    // An empty packet ends the transfer without an answer. This holds when the last piece was
    // shorter than 2048 bytes; after a full one the board asks once more, so a text ending on a
    // 2048-byte piece would fail this check.
    if (!transfer.stopped) {
        EXPECT_EQ(channel.exchange(scriptPacket("", sequence++)), "");
    }
    return transfer;
}

// Builds the whole document for an exact comparison, so line breaks, indentation and the single
// quotes around MESSAGE all count. Commands that return settings put them in data, each line with
// its own line break.
std::string responseWith(const std::string& status, const std::string& message, const std::string& data = "")
{
    return "<?xml version=\"1.0\"?>\n<TAVCL VERSION=\"2.24\">\n<RESPONSE\n    STATUS=\"" + status + "\"\n    MESSAGE='" +
           message + "'\n     />\n" + data + "</TAVCL>\n";
}

class BoardScripts : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from MACHINE and sees no
    // changes made by another.
    TestSupport::SimulatedMachine machine{MACHINE};
};

TEST_F(BoardScripts, ReadCommandsAnswerWithTheHeldSettings)
{
    const std::string before = machine.fileText();
    Channel channel;
    // Three commands in three blocks give three responses in script order. The second block has no
    // MODE and is answered all the same.
    const Transfer transfer = sendScript(channel, script("<DIR_INFO MODE=\"read\"><GET_DIR_CONFIG/></DIR_INFO>\n"
                                                         "<SERVER_INFO><GET_HOST_POWER_SAVER_STATUS/></SERVER_INFO>\n"
                                                         "<SERVER_INFO MODE=\"read\"><GET_POWER_CAP/></SERVER_INFO>\n"));
    ASSERT_EQ(transfer.responses.size(), 3U);
    // MACHINE holds no directory settings, so the values expected here, such as port 636, are the
    // defaults the board fills in.
    EXPECT_EQ(transfer.responses[0],
              responseWith("0x0000", "No error",
                           "<GET_DIR_CONFIG>\n<DIR_AUTHENTICATION_ENABLED VALUE=\"N\"/>\n<DIR_LOCAL_USER_ACCT VALUE=\"Y\"/>\n"
                           "<DIR_SERVER_ADDRESS VALUE=\"\"/>\n<DIR_SERVER_PORT VALUE=\"636\"/>\n<DIR_OBJECT_DN VALUE=\"\"/>\n"
                           "<DIR_OBJECT_PASSWORD VALUE=\"\"/>\n<DIR_USER_CONTEXT_1 VALUE=\"\"/>\n<DIR_USER_CONTEXT_2 VALUE=\"\"/>\n"
                           "<DIR_USER_CONTEXT_3 VALUE=\"\"/>\n</GET_DIR_CONFIG>\n"));
    EXPECT_EQ(transfer.responses[1], responseWith("0x0000", "No error", "<GET_HOST_POWER_SAVER HOST_POWER_SAVER=\"AUTO\"/>\n"));
    EXPECT_EQ(transfer.responses[2],
              responseWith("0x0000", "No error", "<GET_POWER_CAP>\n<POWER_CAP>POWER_CAP = \"OFF\"</POWER_CAP>\n</GET_POWER_CAP>\n"));
    EXPECT_FALSE(transfer.stopped);
    // Reading changes nothing: the file stays byte for byte.
    EXPECT_EQ(machine.fileText(), before);
}

TEST_F(BoardScripts, AWriteScriptIsKeptAndAFreshLoadSeesIt)
{
    Channel channel;
    // Chunks of 7 bytes cut tags and quoted values in the middle.
    const Transfer transfer = sendScript(
        channel,
        script("<TAV_INFO MODE=\"write\"><MOD_NETWORK_SETTINGS>\n  <IP_ADDRESS VALUE = \"10.0.0.77\"/>\n"
               "  <STATIC_ROUTE_1 DEST = \"10.9.0.0\" GATEWAY = \"10.0.0.1\"/>\n  <PRIM_DNS_SERVER value = \"10.0.0.53\"/>\n"
               "</MOD_NETWORK_SETTINGS></TAV_INFO>\n"
               "<USER_INFO MODE=\"write\"><ADD_USER USER_NAME=\"Kim &amp; Co &#xE9;\" USER_LOGIN=\"kim\" PASSWORD=\"p&#119;\">"
               "<ADMIN_PRIV value=\"N\"/><REMOTE_CONS_PRIV value=\"Y\"/></ADD_USER></USER_INFO>\n"
               "<SERVER_INFO MODE=\"write\"><SET_HOST_POWER_SAVER HOST_POWER_SAVER=\"4\"/><SERVER_AUTO_PWR VALUE=\"OFF\"/></SERVER_INFO>\n"),
        7);
    // There is one response for each command, not for each block: the network settings, the new
    // user, the power saver and the automatic power setting. The last two share one SERVER_INFO
    // block.
    ASSERT_EQ(transfer.responses.size(), 4U);
    EXPECT_EQ(transfer.responses[0],
              responseWith("0x0000", "No error",
                           "<INFORM>QV Farwatch Management Processor will reset at the end of the script.</INFORM>\n"));
    EXPECT_EQ(transfer.responses[1], responseWith("0x0000", "No error"));

    // Reads the file from disk rather than asking the board, which proves the changes were saved
    // and not just held in memory.
    const auto loaded = Simulator::readMachineFile(machine.file());
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const auto& board = *loaded.machine.managementBoard;
    EXPECT_EQ(board.groups.at("network").value("IP_ADDRESS"), "10.0.0.77");
    // The script wrote this attribute name in lower case, unlike the address above it, so
    // attribute names must match in either case.
    EXPECT_EQ(board.groups.at("network").value("PRIM_DNS_SERVER"), "10.0.0.53");
    // A route has a destination and a gateway instead of one VALUE, so it is looked up as a
    // setting with named attributes.
    EXPECT_EQ(*board.groups.at("network").find("STATIC_ROUTE_1")->attribute("GATEWAY"), "10.0.0.1");
    // The script sends the number 4, and the file keeps the word for it.
    EXPECT_EQ(board.groups.at("server").value("HOST_POWER_SAVER"), "MAX");
    EXPECT_EQ(board.groups.at("autoPower").value("SERVER_AUTO_PWR"), "OFF");
    ASSERT_EQ(board.users.size(), 2U);
    // Character references are decoded before the value is stored: &amp; becomes a plain
    // ampersand, and &#xE9; becomes the two UTF-8 bytes C3 A9. In the password below, &#119; is
    // the letter w.
    EXPECT_EQ(board.users[1].name, "Kim & Co \xC3\xA9");
    EXPECT_EQ(board.users[1].password, "pw");
    // A privilege sent with the value N is left out of the list, so ADMIN_PRIV does not appear.
    EXPECT_EQ(board.users[1].privileges, (std::vector<std::string>{"REMOTE_CONS_PRIV"}));

    // The fixed-layout query of a new channel reads the new address.
    Channel again("/dev/qvvyk/d0ccb4");
    EXPECT_EQ(le32(again.exchange(request(0x32)), 32), 0x0A00004DU);
}

// One refused script: body is placed before a valid write, and status is the code expected in the
// last response. The name becomes part of the test name, so it must be unique and hold only
// letters, digits and underscores.
struct RefusedCase {
    const char* name;
    const char* body;
    const char* status;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// BoardScripts already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BoardRefusedScripts : public BoardScripts, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BoardRefusedScripts, StopTheScriptAndLeaveTheFileAsItWas)
{
    const std::string before = machine.fileText();
    Channel channel;
    const Transfer transfer =
        sendScript(channel, script(std::string(GetParam().body) +
                                   "<TAV_INFO MODE=\"write\"><MOD_NETWORK_SETTINGS><IP_ADDRESS VALUE=\"10.0.0.8\"/>"
                                   "</MOD_NETWORK_SETTINGS></TAV_INFO>\n"));
    ASSERT_FALSE(transfer.responses.empty());
    EXPECT_NE(transfer.responses.back().find(std::string("STATUS=\"") + GetParam().status + "\""), std::string::npos)
        << transfer.responses.back();
    EXPECT_TRUE(transfer.stopped);
    EXPECT_EQ(machine.fileText(), before);
}

// Some cases differ only in where the fault lies. An address of three numbers and a missing
// password both give 0x0004, as does a control character, whether written as the reference &#9; or
// as a raw line break inside the quotes.
INSTANTIATE_TEST_SUITE_P(
    Commands, BoardRefusedScripts,
    ::testing::Values(
        RefusedCase{"WriteInReadMode", "<TAV_INFO MODE=\"read\"><MOD_NETWORK_SETTINGS><DNS_NAME VALUE=\"x\"/></MOD_NETWORK_SETTINGS></TAV_INFO>", "0x0023"},
        RefusedCase{"BadAddress", "<TAV_INFO MODE=\"write\"><MOD_NETWORK_SETTINGS><IP_ADDRESS VALUE=\"1.2.3\"/></MOD_NETWORK_SETTINGS></TAV_INFO>", "0x0004"},
        RefusedCase{"ReadOnlySetting", "<TAV_INFO MODE=\"write\"><MOD_NETWORK_SETTINGS><MAC_ADDRESS VALUE=\"1\"/></MOD_NETWORK_SETTINGS></TAV_INFO>", "0x0001"},
        RefusedCase{"UnknownCommand", "<TAV_INFO MODE=\"write\"><FORMAT_DISK/></TAV_INFO>", "0x0001"},
        RefusedCase{"MissingAccount", "<USER_INFO MODE=\"write\"><DELETE_USER USER_LOGIN=\"nobody\"/></USER_INFO>", "0x0051"},
        RefusedCase{"UserWithoutPassword", "<USER_INFO MODE=\"write\"><ADD_USER USER_NAME=\"a\" USER_LOGIN=\"a\"/></USER_INFO>", "0x0004"},
        RefusedCase{"ControlCharacterInAValue", "<TAV_INFO MODE=\"write\"><MOD_NETWORK_SETTINGS><DNS_NAME VALUE=\"a&#9;b\"/></MOD_NETWORK_SETTINGS></TAV_INFO>", "0x0004"},
        RefusedCase{"ControlCharacterInAName", "<USER_INFO MODE=\"write\"><ADD_USER USER_NAME=\"a\nb\" USER_LOGIN=\"a\" PASSWORD=\"p\"/></USER_INFO>", "0x0004"},
        RefusedCase{"UnreadableTag", "<TAV_INFO MODE=write>", "0x0001"},
        RefusedCase{"OutsideABlock", "<GET_NETWORK_SETTINGS/>", "0x0001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardScriptFaults, InjectedStatusOfAScriptCommand)
{
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "vyk", "firmware": "1.50",
      "responses": [{"command": "GET_DIAGPORT_SETTINGS", "status": "0x0004", "message": "Not supported here."}]}})");
    Channel channel;
    // The "responses" entry is matched by command name, and its status and message replace the
    // normal answer, with no settings after them.
    const Transfer transfer = sendScript(channel, script("<RACK_INFO MODE=\"read\"><GET_DIAGPORT_SETTINGS/></RACK_INFO>"));
    ASSERT_EQ(transfer.responses.size(), 1U);
    EXPECT_EQ(transfer.responses[0], responseWith("0x0004", "Not supported here."));
}

TEST(BoardScriptFaults, ARefusedLoginEndsTheScriptBeforeItsCommands)
{
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "vyk", "firmware": "1.50",
      "responses": [{"command": "LOGIN", "status": "0x005F", "message": "Login credentials rejected."}]}})");
    const std::string before = machine.fileText();
    Channel channel;
    const Transfer transfer = sendScript(channel, script("<USER_INFO MODE=\"write\"><DELETE_USER USER_LOGIN=\"Administrator\"/></USER_INFO>"));
    // The single response belongs to LOGIN; DELETE_USER gets none because the script has already
    // ended.
    ASSERT_EQ(transfer.responses.size(), 1U);
    EXPECT_EQ(transfer.responses[0], responseWith("0x005F", "Login credentials rejected."));
    EXPECT_TRUE(transfer.stopped);
    EXPECT_EQ(machine.fileText(), before);
}

TEST(BoardScriptFaults, BusyParserAnswersTheFirstPacket)
{
    // This entry names the packet command 0x43 instead of a script command, so its status comes
    // back at offset 8 where NEXT_PACKET would be. The transfer does not start, and the header
    // packet after it gets no answer.
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "vyk", "firmware": "1.50",
      "responses": [{"command": "0x43", "status": "0x80000004"}]}})");
    Channel channel;
    EXPECT_EQ(le32(channel.exchange(scriptPacket(DECLARATION, 0)), 8), 0x80000004U);
    EXPECT_EQ(channel.exchange(scriptPacket(HEADER, 1)), "");
}

TEST_F(BoardScripts, EmptyPacketAfterAFullChunkAsksForMoreAndTheNextEndsTheTransfer)
{
    Channel channel;
    std::string text = script("<SERVER_INFO><GET_HOST_POWER_SAVER_STATUS/></SERVER_INFO>\n");
    // Spaces before the block stretch the text to exactly two full chunks of 2048 bytes. The login
    // stays in the first chunk and the command falls in the second. The script must be shorter
    // than 4096 bytes, or the unsigned subtraction would wrap.
    text.insert(text.find("<SERVER_INFO>"), std::string(2048 * 2 - text.size(), ' '));
    ASSERT_EQ(text.size(), 4096U);
    EXPECT_EQ(le32(channel.exchange(scriptPacket(DECLARATION, 0)), 8), NEXT_PACKET);
    EXPECT_EQ(le32(channel.exchange(scriptPacket(text.substr(0, 2048), 1)), 8), NEXT_PACKET);
    channel.send(scriptPacket(text.substr(2048), 2));
    // The second chunk gives the response document and a request for more.
    ASSERT_EQ(channel.drain().size(), 2U);
    // After a full chunk the first empty packet does not end the transfer, only the second does.
    // The packets are sent by hand because sendScript sends one empty packet and expects silence.
    EXPECT_EQ(le32(channel.exchange(scriptPacket("", 3)), 8), NEXT_PACKET);
    EXPECT_EQ(channel.exchange(scriptPacket("", 4)), "");
}

TEST_F(BoardScripts, ANewTransferDropsWhatTheLastLeftUnread)
{
    Channel channel;
    channel.send(scriptPacket(DECLARATION, 0));
    // The answers to this packet and to the one before it are deliberately left in the queue.
    channel.send(scriptPacket(script("<SERVER_INFO><GET_HOST_POWER_SAVER_STATUS/></SERVER_INFO>"), 1));
    EXPECT_EQ(le32(channel.exchange(scriptPacket(DECLARATION, 0)), 8), NEXT_PACKET);
    // The exchange above could have been satisfied by the old, unread request for more. Only the
    // empty queue here shows that the earlier answers were dropped.
    EXPECT_EQ(channel.receive(), "");
}

TEST_F(BoardScripts, FactoryResetRestoresTheDefaults)
{
    Channel channel;
    // The extra account gives the reset something to undo.
    sendScript(channel, script("<USER_INFO MODE=\"write\"><ADD_USER USER_NAME=\"a\" USER_LOGIN=\"a\" PASSWORD=\"p\"/></USER_INFO>"));
    // The payload is eight bytes including the final zero, which is appended separately because
    // building a std::string from a literal stops at its terminating zero.
    const std::string reply = channel.exchange(request(0x17, "ABCDEFG" + std::string(1, '\0')));
    EXPECT_EQ(le16(reply, 4), 0x8017U);
    EXPECT_EQ(le32(reply, 8), 0U);
    const auto loaded = Simulator::readMachineFile(machine.file());
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const auto& board = *loaded.machine.managementBoard;
    ASSERT_EQ(board.users.size(), 1U);
    EXPECT_EQ(board.users[0].login, "Administrator");
    EXPECT_EQ(board.groups.at("network").value("DHCP_ENABLE"), "Y");
    EXPECT_EQ(board.groups.at("network").value("IP_ADDRESS"), "0.0.0.0");
    EXPECT_EQ(board.resets, 1U);
}

TEST(BoardHostFileRequests, ReadAndWriteBeforeTheScriptRuns)
{
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "vyk", "firmware": "1.50",
      "hostFiles": [{"name": "in.bin", "mode": "rb", "action": "read"},
                    {"name": "missing", "mode": "r", "action": "read"},
                    {"name": "out.txt", "mode": "w", "action": "write", "data": "board data", "handle": "0x99"}]}})");
    Channel channel;
    EXPECT_EQ(le32(channel.exchange(scriptPacket(DECLARATION, 0)), 8), NEXT_PACKET);
    // The script is complete here, but the board first works through its hostFiles entries, and
    // the answer to this packet is a request to open the first file.
    channel.send(scriptPacket(script("<SERVER_INFO><GET_HOST_POWER_SAVER_STATUS/></SERVER_INFO>"), 1));
    std::string open = channel.receive();
    ASSERT_EQ(le16(open, 4), 0x8044U);
    EXPECT_EQ(le32(open, 8), 1U);
    EXPECT_EQ(textAt(open, 16, 256), "in.bin");
    EXPECT_EQ(textAt(open, 272, 16), "rb");
    // The name field takes 256 bytes from offset 16, so the mode starts at 272. The packet ends
    // right after the mode and its zero: 272 + 2 + 1 = 275.
    EXPECT_EQ(le16(open, 0), 275U);
    // The board waits for the reply to an open before it asks for anything else.
    EXPECT_EQ(channel.receive(), "");

    // Replies carry the request code, the handle and then any data. The codes used in this test
    // are 1 for open, 2 for read, 3 for write and 4 for close.
    const auto fileReply = [](std::uint32_t code, std::uint32_t handle, const std::string& data) {
        return request(0x44, word32(code) + word32(handle) + data);
    };
    std::string read = channel.exchange(fileReply(1, 7, ""));
    EXPECT_EQ(le32(read, 8), 2U);
    EXPECT_EQ(le32(read, 12), 7U);
    // The explicit length keeps the zero byte in the middle. Data makes the board ask for another
    // read, and the empty reply after it marks the end of the file and leads to the close.
    read = channel.exchange(fileReply(2, 7, std::string("AB\0C", 4)));
    EXPECT_EQ(le32(read, 8), 2U);
    const std::string close = channel.exchange(fileReply(2, 7, ""));
    EXPECT_EQ(le32(close, 8), 4U);
    EXPECT_EQ(le32(close, 12), 7U);
    // The second file's open: the host could not open it, so the board goes on to the third.
    open = channel.receive();
    EXPECT_EQ(textAt(open, 16, 256), "missing");
    channel.send(fileReply(1, 0, ""));
    open = channel.receive();
    EXPECT_EQ(textAt(open, 16, 256), "out.txt");
    channel.send(fileReply(1, 8, ""));
    const std::vector<std::string> after = channel.drain();
    // The write and the close are sent without waiting for replies, so all that is left arrives at
    // once: write, close, script response and the request for more.
    ASSERT_EQ(after.size(), 4U);
    EXPECT_EQ(le32(after[0], 8), 3U);
    // The handle set in the machine file is used in place of the 8 that the host returned.
    EXPECT_EQ(le32(after[0], 12), 0x99U);
    EXPECT_EQ(after[0].substr(16), "board data");
    EXPECT_EQ(le32(after[1], 8), 4U);
    // Then the script runs: its response and the next-packet request.
    EXPECT_EQ(le16(after[2], 4), 0x8043U);
    EXPECT_EQ(le32(after[3], 8), NEXT_PACKET);

    const auto loaded = Simulator::readMachineFile(machine.file());
    ASSERT_TRUE(loaded.ok) << loaded.message;
    // The bytes read from the host are kept in the machine file, with the zero byte intact.
    EXPECT_EQ(loaded.machine.managementBoard->hostFiles[0].received, std::string("AB\0C", 4));
}

TEST(BoardHostFileRequests, ANameOfTheWholeFieldHasNoTerminatingZero)
{
    // 256 characters fill the field from offset 16 up to the mode at 272, which leaves no room for
    // a zero. The name is therefore compared by its fixed width.
    const std::string name(256, 'n');
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "vyk", "firmware": "1.50",
      "hostFiles": [{"name": ")" + name + R"(", "mode": "r+", "action": "read"}]}})");
    Channel channel;
    channel.exchange(scriptPacket(DECLARATION, 0));
    const std::string open = channel.exchange(scriptPacket(script(""), 1));
    EXPECT_EQ(open.substr(16, 256), name);
    EXPECT_EQ(textAt(open, 272, 16), "r+");
}

} // namespace
