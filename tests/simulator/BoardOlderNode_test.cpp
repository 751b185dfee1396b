// The emulated older board behind "/dev/trshealth/crid": its request ioctl with the packets
// at 32-bit addresses, the replies laid out as the host reads them, the script taken in chunks
// with its response read in pieces, the file service and the reset requests.
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "support/SimulatedMachine.h"
#include "tests/simulator/BoardChannel.h"

namespace {

using namespace BoardTest;

// Talks to the older board through one ioctl that carries a request and brings back its reply in
// the same call. A 16-byte argument holds the 32-bit addresses and sizes of both packets, which is
// why the buffers come from low memory; ask() builds it and chunk() uses ask() to send script
// text. Scripts need several calls in order: chunks in, then reads for the response, with the file
// service in between when the board wants files. Lasting effects are checked by reading the
// machine file again.
constexpr unsigned long COMMAND_REQUEST = 0x5A00;
constexpr unsigned long POST_RESET = 0x5A02;
// The first area holds the request and the second the reply, so neither a packet nor a reply
// capacity may exceed 4096 bytes.
constexpr std::size_t AREA = 4096;

const char* const MACHINE = R"({"controllers": [], "managementBoard": {"type": "rudak", "firmware": "2.120",
  "serverName": "old-01", "serverNumber": "GB0001",
  "network": {"SPEED_AUTOSELECT": "N", "NIC_SPEED": "100", "FULL_DUPLEX": "Y", "DHCP_ENABLE": "Y",
              "DHCP_GATEWAY": "N", "DHCP_DNS_SERVER": "N", "DHCP_STATIC_ROUTE": "N", "DHCP_WINS_SERVER": "N", "REG_WINS_SERVER": "N",
              "IP_ADDRESS": "10.1.1.1"},
  "users": [{"name": "Administrator", "login": "Administrator", "privileges": ["ADMIN_PRIV", "LOGIN_PRIV"]}]}})";

// The request packet and the reply buffer in the low 4 GiB, as the driver's callers keep them.
class OlderBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MAP_32BIT keeps the mapping in the low 2 GiB. Elsewhere the casts to 32 bits in ask()
        // would cut the address off and the board would be given a wrong one.
        m_area = static_cast<char*>(::mmap(nullptr, 2 * AREA, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0));
        ASSERT_NE(m_area, MAP_FAILED);
        m_fd = Platform::host().open("/dev/trshealth/crid", O_RDWR);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override
    {
        Platform::host().close(m_fd);
        ::munmap(m_area, 2 * AREA);
    }
    // One command request: the reply, or empty when the ioctl failed.
    std::string ask(const std::string& packet, std::uint16_t capacity = 1024)
    {
        std::memcpy(m_area, packet.data(), packet.size());
        // Clearing the reply area keeps bytes of an earlier reply from passing for part of this
        // one.
        std::memset(m_area + AREA, 0, AREA);
        // Layout of the argument: request address at 0, its size at 4, reply address at 8, reply
        // capacity at 12.
        std::string argument(16, '\0');
        setLe32(argument, 0, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_area)));
        setLe16(argument, 4, static_cast<std::uint32_t>(packet.size()));
        setLe32(argument, 8, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_area + AREA)));
        setLe16(argument, 12, capacity);
        if (Platform::host().ioctl(m_fd, COMMAND_REQUEST, argument.data()) != 0)
            return "";
        // Returns the full capacity, not the packet's own length, so the tests can read fields
        // past a short reply and find zeros there.
        return std::string(m_area + AREA, capacity);
    }
    std::string chunk(const std::string& text)
    {
        // Two bytes of length and room for 2048 bytes of text. The length tells the board where
        // the text ends within the zero padding, and a longer text must be split by the caller.
        std::string fields(2050, '\0');
        setLe16(fields, 0, static_cast<std::uint32_t>(text.size()));
        fields.replace(2, text.size(), text);
        return ask(request(0x48, fields));
    }

    TestSupport::SimulatedMachine machine{MACHINE};
    char* m_area = nullptr;
    int m_fd = -1;
};

TEST_F(OlderBoard, QueriesAnswerWithTheOlderLayouts)
{
    const std::string board = ask(request(0x02));
    EXPECT_EQ(le16(board, 4), 0x8002U);
    // Firmware 2.120: major 2 in the high byte, 120 = 0x78 in the low byte.
    EXPECT_EQ(le16(board, 16), 0x0278U);
    EXPECT_EQ(static_cast<unsigned char>(board[68]), 2);
    const std::string host = ask(request(0x04));
    EXPECT_EQ(textAt(host, 12, 50), "old-01");
    // The serial number is at 343 here; offset 62, where the Vyk reply has it, stays empty.
    EXPECT_EQ(textAt(host, 62, 50), "");
    EXPECT_EQ(textAt(host, 343, 50), "GB0001");
    const std::string network = ask(request(0x32));
    // Auto-select off, speed 100, full duplex: the older board's own flag meanings.
    EXPECT_EQ(le32(network, 16), (1U << 2) | (1U << 3) | (1U << 4));
    EXPECT_EQ(le32(network, 32), 0x0A010101U);
    // Of the DHCP and WINS switches this machine file sets DHCP_ENABLE alone to Y, which leaves
    // bit 0.
    EXPECT_EQ(le32(ask(request(0x3D)), 12), 1U);
    const std::string list = ask(request(0x0C), 1358);
    EXPECT_EQ(le32(list, 58), 0x101U);
    const std::string user = ask(request(0x08, word32(0x101)));
    EXPECT_EQ(le16(user, 12), 0x41U);
    EXPECT_EQ(textAt(user, 66, 50), "Administrator");
    EXPECT_EQ(le32(ask(request(0x08, word32(0x120))), 8), 1U);
}

TEST_F(OlderBoard, ScriptInChunksAndItsResponseInPieces)
{
    // The text stops with LOGIN and TAVCL still open. The settings block inside is complete, so
    // the board can already carry it out and have a response ready.
    const std::string text = std::string("<?xml version=\"1.0\"?>\r\n<FWCFG VERSION=\"2.24\">") +
                             "<TAVCL VERSION=\"2.0\"><LOGIN USER_LOGIN=\"a\" PASSWORD=\"b\"><TAV_INFO MODE=\"write\">"
                             "<MOD_NETWORK_SETTINGS><DNS_NAME VALUE=\"renamed\"/></MOD_NETWORK_SETTINGS></TAV_INFO>";
    EXPECT_EQ(le32(chunk(text), 8), 0U);
    std::string piece = ask(request(0x49), 2062);
    EXPECT_EQ(le32(piece, 8), 0U);
    // The piece's length is at 12 and its text starts at 14, so the capacity of 2062 leaves room
    // for 2048 bytes of text.
    const std::size_t length = le16(piece, 12);
    EXPECT_NE(piece.substr(14, length).find("STATUS=\"0x0000\""), std::string::npos);
    // The script has not ended yet: a read finds nothing and no end status.
    piece = ask(request(0x49), 2062);
    EXPECT_EQ(le16(piece, 12), 0U);
    EXPECT_EQ(le32(piece, 8), 0U);
    EXPECT_EQ(le32(chunk("</LOGIN></TAVCL>"), 8), 0U);
    piece = ask(request(0x49), 2062);
    // Once the closing tags have arrived, an empty read carries the end status, which it did not
    // do while the script was open.
    EXPECT_EQ(le32(piece, 8), 0x80000001U);
    // Reads the file from disk, which shows that the script's change was saved and not just kept
    // in memory.
    const auto loaded = Simulator::readMachineFile(machine.file());
    EXPECT_EQ(loaded.machine.managementBoard->groups.at("network").value("DNS_NAME"), "renamed");
}

TEST_F(OlderBoard, AScriptThatNeverEndsIsGivenUp)
{
    chunk("<?xml version=\"1.0\"?>\r\n<TAVCL VERSION=\"2.0\">");
    std::string piece;
    unsigned reads = 0;
    // The number of reads the board allows is left open; the limit of 100 just keeps a board that
    // never gives up from hanging the test.
    do {
        piece = ask(request(0x49), 2062);
        ++reads;
    } while (le32(piece, 8) != 0x80000001U && reads < 100);
    EXPECT_LT(reads, 100U);
}

TEST_F(OlderBoard, AddressesOutsideTheProcessAreRefusedLikeTheKernelRefusesThem)
{
    std::string argument(16, '\0');
    // Only the request address is bad here; size, reply address and capacity are usable, so the
    // EFAULT can be put down to that one field.
    setLe32(argument, 0, 0x10);
    setLe16(argument, 4, 8);
    setLe32(argument, 8, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_area + AREA)));
    setLe16(argument, 12, 1024);
    errno = 0;
    EXPECT_EQ(Platform::host().ioctl(m_fd, COMMAND_REQUEST, argument.data()), -1);
    EXPECT_EQ(errno, EFAULT);
    errno = 0;
    EXPECT_EQ(Platform::host().ioctl(m_fd, COMMAND_REQUEST, nullptr), -1);
    EXPECT_EQ(errno, EFAULT);
}

TEST_F(OlderBoard, ResetAndPostReset)
{
    EXPECT_EQ(le32(ask(request(0x17, "ABCDEFG" + std::string(1, '\0'))), 8), 0U);
    EXPECT_EQ(Platform::host().ioctl(m_fd, POST_RESET, nullptr), 0);
    errno = 0;
    EXPECT_EQ(Platform::host().ioctl(m_fd, 0x5A01, nullptr), -1);
    EXPECT_EQ(errno, ENOTTY);
    // The reset command and the post-reset ioctl together count as one reset, and the unknown
    // ioctl adds nothing.
    EXPECT_EQ(Simulator::readMachineFile(machine.file()).machine.managementBoard->resets, 1U);
}

TEST(OlderBoardFaults, ResendAFailedRequestAndTheFileService)
{
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "rudak", "firmware": "1.13",
      "responses": [{"command": "0x48", "status": "0x80000005"}, {"command": "0x04", "reply": "none"}],
      "hostFiles": [{"name": "cert.pem", "mode": "r", "action": "read"}, {"name": "log.txt", "mode": "a", "action": "write", "data": "xyz"}]}})");
    char* area = static_cast<char*>(::mmap(nullptr, 2 * AREA, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0));
    ASSERT_NE(area, MAP_FAILED);
    const int fd = Platform::host().open("/dev/trshealth/crid", O_RDWR);
    const auto ask = [&](const std::string& packet, std::uint16_t capacity) {
        std::memcpy(area, packet.data(), packet.size());
        std::string argument(16, '\0');
        setLe32(argument, 0, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(area)));
        setLe16(argument, 4, static_cast<std::uint32_t>(packet.size()));
        setLe32(argument, 8, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(area + AREA)));
        setLe16(argument, 12, capacity);
        const int result = Platform::host().ioctl(fd, COMMAND_REQUEST, argument.data());
        return result == 0 ? std::string(area + AREA, capacity) : std::string();
    };
    errno = 0;
    // Where a withheld reply on a channel node just leaves nothing to read, here the request ioctl
    // itself fails, with EIO.
    EXPECT_EQ(ask(request(0x04), 1024), "");
    EXPECT_EQ(errno, EIO);
    std::string fields(2050, '\0');
    const std::string text = "<?xml version=\"1.0\"?>\r\n<TAVCL><LOGIN><RACK_INFO MODE=\"read\"><GET_DIAGPORT_SETTINGS/></RACK_INFO></LOGIN></TAVCL>";
    setLe16(fields, 0, static_cast<std::uint32_t>(text.size()));
    fields.replace(2, text.size(), text);
    // The same chunk is sent twice. The injected status answers the first and is then used up, so
    // the second is accepted with 0.
    EXPECT_EQ(le32(ask(request(0x48, fields), 1024), 8), 0x80000005U);
    EXPECT_EQ(le32(ask(request(0x48, fields), 1024), 8), 0U);
    // This status sends the host to the file service; the script's response can be read after the
    // files are done.
    EXPECT_EQ(le32(ask(request(0x49), 2062), 8), 0x80000003U);

    // The operation and the handle go in front of the data. In the reply, the board's next wish is
    // at 12 and its data starts at 20, so 2068 leaves room for 2048 bytes.
    const auto service = [&](std::uint32_t operation, std::uint32_t handle, const std::string& data) {
        return ask(request(0x88, word32(operation) + word32(handle) + data), 2068);
    };
    // The board leads and the host reports back: 1 asks to open the named file, 2 asks for data
    // from it, 3 brings data to write and 4 ends the service. The handles 3 and 4 are picked by
    // the host.
    std::string reply = service(5, 0, "");
    EXPECT_EQ(le16(reply, 4), 0x8088U);
    EXPECT_EQ(le32(reply, 12), 1U);
    EXPECT_EQ(textAt(reply, 20, 256), "cert.pem");
    EXPECT_EQ(textAt(reply, 276, 16), "r");
    EXPECT_EQ(le32(service(1, 3, ""), 12), 2U);
    EXPECT_EQ(le32(service(2, 3, "PEM"), 12), 2U);
    // Empty data marks the end of the file, and the board goes on to the next one in its list.
    reply = service(2, 3, "");
    EXPECT_EQ(le32(reply, 12), 1U);
    EXPECT_EQ(textAt(reply, 20, 256), "log.txt");
    reply = service(1, 4, "");
    EXPECT_EQ(le32(reply, 12), 3U);
    // The packet's length less the 20 bytes before the data gives the amount to write, here 23 -
    // 20 = 3.
    EXPECT_EQ(le16(reply, 0) - 20U, 3U);
    EXPECT_EQ(reply.substr(20, 3), "xyz");
    EXPECT_EQ(le32(service(3, 4, ""), 12), 4U);
    // After the service the script's response and its end.
    reply = ask(request(0x49), 2062);
    EXPECT_NE(reply.find("<GET_DIAGPORT_SETTINGS>"), std::string::npos);
    EXPECT_EQ(le32(ask(request(0x49), 2062), 8), 0x80000001U);
    // What the host sent for the first file is stored with it in the machine file.
    EXPECT_EQ(Simulator::readMachineFile(machine.file()).machine.managementBoard->hostFiles[0].received, "PEM");
    Platform::host().close(fd);
    ::munmap(area, 2 * AREA);
}

} // namespace
