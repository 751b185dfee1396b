// The emulated Vyk board behind its channel nodes: the nodes of each layout, exclusive opens
// of held nodes, one packet per read and write, poll, and the fixed-layout replies to the
// query commands with the answers the machine file injects.
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/SimulatedMachine.h"
#include "tests/simulator/BoardChannel.h"

namespace {

using namespace BoardTest;

// Checks the emulated board through its character nodes, from the node names up to the bytes of
// each reply. boardMachine() writes the machine file that the fixture and the separate tests start
// from, and the values expected later are that file's settings in packed form. A Channel opens one
// node, sends a request and reads back a packet, whose command word is the request's with 0x8000
// added. The query replies are driven by a table: one parameterised test checks size and header,
// then runs the case's own check on the fields.
std::string boardMachine(const std::string& extra = "")
{
    // The extra text lands inside the managementBoard object, right after busyNodes, so it has to
    // begin with a comma and hold complete members.
    return R"({"controllers": [], "managementBoard": {"type": "vyk", "generation": 3, "deviceType": 4, "firmware": "1.05",
      "serverName": "web-01", "serverNumber": "CZ1234", "busyNodes": [1])" + extra + R"(,
      "network": {"DHCP_ENABLE": "N", "SPEED_AUTOSELECT": "N", "NIC_SPEED": "10", "FULL_DUPLEX": "N",
                  "IP_ADDRESS": "192.168.0.1", "SUBNET_MASK": "255.255.255.0", "GATEWAY_IP_ADDRESS": "192.168.0.254",
                  "PRIM_DNS_SERVER": "10.0.0.2", "DNS_NAME": "board-01", "DOMAIN_NAME": "lab.example",
                  "DHCP_GATEWAY": "Y", "DHCP_DNS_SERVER": "N", "DHCP_STATIC_ROUTE": "Y", "DHCP_WINS_SERVER": "N",
                  "REG_WINS_SERVER": "Y", "PRIM_WINS_SERVER": "10.0.0.3",
                  "STATIC_ROUTE_3": {"DEST": "172.16.0.0", "GATEWAY": "192.168.0.9"}},
      "directory": {"DIR_AUTHENTICATION_ENABLED": "Y", "DIR_LOCAL_USER_ACCT": "N", "DIR_SERVER_PORT": "389",
                    "DIR_SERVER_ADDRESS": "ldap.lab", "DIR_OBJECT_DN": "CN=b", "DIR_OBJECT_PASSWORD": "secret",
                    "DIR_USER_CONTEXT_3": "OU=Third"},
      "users": [{"name": "Administrator", "login": "Administrator", "password": "x", "privileges": ["ADMIN_PRIV"]},
                {"name": "Ops", "login": "ops", "password": "pw", "privileges": ["REMOTE_CONS_PRIV", "CONFIG_VYK_PRIV"]}]}})";
}

// Each test gets a new fixture and so a machine of its own; held nodes and waiting packets do not
// carry over.
class BoardChannelNodes : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{boardMachine()};
};

TEST_F(BoardChannelNodes, NodesOfTheLinuxLayout)
{
    struct stat status {};
    ASSERT_EQ(Platform::host().stat("/dev/qvvyk", &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Node 15 is the last one and 16 must be absent. The other paths belong to the hypervisor
    // layout, the channel driver and the older board, none of which this machine file asks for.
    ASSERT_EQ(Platform::host().stat("/dev/qvvyk/d0ccb15", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_NE(Platform::host().stat("/dev/qvvyk/d0ccb16", &status), 0);
    EXPECT_NE(Platform::host().stat("/dev/trsci", &status), 0);
    EXPECT_NE(Platform::host().stat("/vmfs/devices/char/vmkdriver", &status), 0);
    EXPECT_NE(Platform::host().stat("/dev/trshealth/crid", &status), 0);
}

TEST(BoardChannelLayouts, HypervisorLayoutAndChannelDriverNode)
{
    // The layout moves the channel nodes to another directory and name pattern, while the channel
    // driver's node stays under /dev and depends on its own setting.
    TestSupport::SimulatedMachine machine(boardMachine(R"(, "nodeLayout": "hypervisor", "channelDriver": true)"));
    struct stat status {};
    EXPECT_EQ(Platform::host().stat("/vmfs/devices/char/vmkdriver/qvvyk-d0ccb9", &status), 0);
    EXPECT_NE(Platform::host().stat("/dev/qvvyk", &status), 0);
    EXPECT_EQ(Platform::host().stat("/dev/trsci", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(BoardChannelNodes, ExclusiveOpensOfHeldNodesAreBusy)
{
    errno = 0;
    // Node 1 is busy because the machine file lists it in busyNodes; node 2 below becomes busy
    // through a real open, which lasts as long as the Channel object.
    EXPECT_EQ(Platform::host().open("/dev/qvvyk/d0ccb1", O_RDWR | O_EXCL), -1);
    EXPECT_EQ(errno, EBUSY);
    Channel first("/dev/qvvyk/d0ccb2");
    ASSERT_GE(first.fd(), 0);
    errno = 0;
    EXPECT_EQ(Platform::host().open("/dev/qvvyk/d0ccb2", O_RDWR | O_EXCL), -1);
    EXPECT_EQ(errno, EBUSY);
    // An open without O_EXCL shares the node.
    const int shared = Platform::host().open("/dev/qvvyk/d0ccb1", O_RDWR);
    EXPECT_GE(shared, 0);
    Platform::host().close(shared);
    errno = 0;
    // Node 3 is not held by anyone, so this refusal comes from the read-only access mode.
    EXPECT_EQ(Platform::host().open("/dev/qvvyk/d0ccb3", O_RDONLY), -1);
    EXPECT_EQ(errno, EACCES);
}

TEST_F(BoardChannelNodes, OnePacketPerReadAndPollTellsWhenOneWaits)
{
    Channel channel;
    ASSERT_GE(channel.fd(), 0);
    pollfd input{channel.fd(), POLLIN, 0};
    EXPECT_EQ(Platform::host().poll(&input, 1, 0), 0);
    errno = 0;
    char byte = 0;
    EXPECT_EQ(Platform::host().read(channel.fd(), &byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);

    // Both requests are sent before anything is read, so their replies have to queue up and come
    // out in the order of the requests.
    channel.send(request(2));
    channel.send(request(0x67));
    EXPECT_EQ(Platform::host().poll(&input, 1, 1000), 1);
    EXPECT_EQ(input.revents & POLLIN, POLLIN);
    // A buffer shorter than the packet takes its start; the rest of that packet is gone.
    const std::string cut = channel.receive(10);
    ASSERT_EQ(cut.size(), 10U);
    EXPECT_EQ(le16(cut, 4), 0x8002U);
    const std::string next = channel.receive();
    EXPECT_EQ(le16(next, 4), 0x8067U);
    EXPECT_EQ(next.size(), 104U);
    EXPECT_EQ(Platform::host().poll(&input, 1, 0), 0);
    // A poll that finds nothing moves the machine's clock on by its time-out.
    timespec before{};
    timespec after{};
    Platform::host().clock_gettime(CLOCK_MONOTONIC, &before);
    EXPECT_EQ(Platform::host().poll(&input, 1, 30000), 0);
    Platform::host().clock_gettime(CLOCK_MONOTONIC, &after);
    // Asking for 29 whole seconds leaves a little room below the 30 second time-out.
    EXPECT_GE(after.tv_sec - before.tv_sec, 29);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The size is the exact length of the reply, not a minimum.
struct ReplyCase {
    const char* name;
    std::uint16_t command;
    std::string fields;
    std::size_t size;
    std::function<void(const std::string&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class BoardQueryReplies : public BoardChannelNodes, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(BoardQueryReplies, LaidOutAsTheHostReadsThem)
{
    Channel channel;
    const std::string reply = channel.exchange(request(GetParam().command, GetParam().fields));
    // This has to stop the test on a mismatch, because the checks index the reply at fixed offsets
    // and some use the unchecked operator[].
    ASSERT_EQ(reply.size(), GetParam().size);
    EXPECT_EQ(le16(reply, 0), GetParam().size);
    EXPECT_EQ(le16(reply, 4), GetParam().command | 0x8000U);
    GetParam().check(reply);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BoardQueryReplies,
    ::testing::Values(
        ReplyCase{"Status", 0x02, "", 72,
                  [](const std::string& r) {
                      // Firmware 1.05 from the machine file, major number in the high byte; the
                      // device type 4 and the generation 3 follow.
                      EXPECT_EQ(le16(r, 16), 0x0105U);
                      EXPECT_EQ(le32(r, 30), 4U);
                      EXPECT_EQ(static_cast<unsigned char>(r[71]), 3);
                  }},
        ReplyCase{"HostInformation", 0x04, "", 386,
                  [](const std::string& r) {
                      EXPECT_EQ(textAt(r, 12, 50), "web-01");
                      EXPECT_EQ(textAt(r, 62, 324), "CZ1234");
                  }},
        ReplyCase{"ManagementEnabled", 0x67, "", 104, [](const std::string& r) { EXPECT_EQ(r[20] & 1, 1); }},
        ReplyCase{"FlashIdle", 0x50, word32(5), 188, [](const std::string& r) { EXPECT_EQ(le32(r, 8), 0U); }},
        ReplyCase{"Network", 0x32, "", 276,
                  [](const std::string& r) {
                      // DHCP off, auto-select off, speed 10, not full duplex.
                      EXPECT_EQ(le32(r, 16), 0x18U);
                      EXPECT_EQ(r.substr(32, 4), std::string("\x01\x00\xA8\xC0", 4));
                      EXPECT_EQ(le32(r, 36), 0xFFFFFF00U);
                      EXPECT_EQ(le32(r, 40), 0xC0A800FEU);
                      EXPECT_EQ(le32(r, 44), 0x0A000002U);
                      EXPECT_EQ(textAt(r, 48, 50), "board-01");
                  }},
        ReplyCase{"DhcpWins", 0x3D, "", 348,
                  [](const std::string& r) {
                      // Three of the five DHCP and WINS switches are Y in the machine file, and
                      // three bits come back: 2 + 8 + 32 = 0x2A.
                      EXPECT_EQ(le32(r, 12), (1U << 1) | (1U << 3) | (1U << 5));
                      EXPECT_EQ(le32(r, 40), 0x0A000003U);
                      // Static routes are pairs of destination and gateway, 8 bytes each, from
                      // offset 68. The first is not set and reads 0; the third starts at 68 + 2 *
                      // 8 = 84.
                      EXPECT_EQ(le32(r, 68), 0U);
                      EXPECT_EQ(le32(r, 84), 0xAC100000U);
                      EXPECT_EQ(le32(r, 88), 0xC0A80009U);
                      EXPECT_EQ(textAt(r, 92, 128), "lab.example");
                  }},
        ReplyCase{"Directory", 0x53, "", 1344,
                  [](const std::string& r) {
                      EXPECT_EQ(le32(r, 12), 3U);
                      EXPECT_EQ(le16(r, 16), 389U);
                      EXPECT_EQ(textAt(r, 18, 128), "ldap.lab");
                      EXPECT_EQ(textAt(r, 146, 256), "CN=b");
                      // The directory object's password is never sent.
                      EXPECT_EQ(textAt(r, 402, 42), "");
                      // The width of 644 reaches from offset 700 to the end of the 1344-byte
                      // packet.
                      EXPECT_EQ(textAt(r, 700, 644), "OU=Third");
                  }},
        ReplyCase{"UserList", 0x0C, "", 1358,
                  [](const std::string& r) {
                      // Account numbers stand 54 bytes apart and start at 0x101. With two users in
                      // the machine file the third place is 0.
                      EXPECT_EQ(le32(r, 58), 0x101U);
                      EXPECT_EQ(le32(r, 112), 0x102U);
                      EXPECT_EQ(le32(r, 166), 0U);
                  }},
        ReplyCase{"UserRecord", 0x59, word32(0x102), 423,
                  [](const std::string& r) {
                      EXPECT_EQ(le32(r, 8), 0U);
                      EXPECT_EQ(le32(r, 16), 0x82U);
                      EXPECT_EQ(le32(r, 24), 0x82U);
                      EXPECT_EQ(textAt(r, 273, 50), "Ops");
                      EXPECT_EQ(textAt(r, 323, 50), "ops");
                      // The account's password is "pw" in the machine file, but its field comes
                      // back empty.
                      EXPECT_EQ(textAt(r, 373, 50), "");
                  }},
        ReplyCase{"UserRecordOfNoAccount", 0x59, word32(0x10C), 423,
                  [](const std::string& r) {
                      // An unknown account still gets a reply of full length; the 1 at offset 8
                      // and the empty login tell it apart.
                      EXPECT_EQ(le32(r, 8), 1U);
                      EXPECT_EQ(textAt(r, 323, 50), "");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Injected responses change single commands: "none" withholds the reply, "other" sends a packet
// with a different command word, and a status replaces the word at offset 8. The flash and
// management flags are ordinary board settings and show in the normal replies.
TEST(BoardInjectedResponses, StatusWithheldAndForeignReplies)
{
    TestSupport::SimulatedMachine machine(boardMachine(R"(, "flashInProgress": true, "managementEnabled": false,
      "responses": [{"command": "0x04", "reply": "none"}, {"command": "0x02", "reply": "other"},
                    {"command": "0x59", "status": "0xFFFFFFFF"}])"));
    Channel channel;
    EXPECT_EQ(channel.exchange(request(0x04)), "");
    EXPECT_NE(le16(channel.exchange(request(0x02)), 4), 0x8002U);
    EXPECT_EQ(le32(channel.exchange(request(0x59, word32(0x101))), 8), 0xFFFFFFFFU);
    // During a flash, field value 1 is answered with 1 and value 2 with 0, so the reply depends on
    // what is asked as well as on the board's state.
    EXPECT_EQ(le32(channel.exchange(request(0x50, word32(1))), 8), 1U);
    EXPECT_EQ(le32(channel.exchange(request(0x50, word32(2))), 8), 0U);
    EXPECT_EQ(channel.exchange(request(0x67))[20] & 1, 0);
}

TEST_F(BoardChannelNodes, UnknownCommandsGetNoReply)
{
    Channel channel;
    EXPECT_EQ(channel.exchange(request(0x7777)), "");
    channel.send("\x08\x00");
    EXPECT_EQ(channel.receive(), "");
}

} // namespace
