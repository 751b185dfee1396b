#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "FakeChannelBoard.h"
#include "mpconfig/VykOperations.h"
#include "support/TempDirectory.h"

using namespace Kelvat;
using KelvatTest::Bytes;
using KelvatTest::FakeChannelBoard;

namespace {

constexpr std::uint16_t scriptReply = 0x8043;
constexpr std::uint16_t hostFileRequest = 0x8044;

Bytes nextRequest()
{
    Bytes bytes = FakeChannelBoard::packet(scriptReply, {}, 12);
    FakeChannelBoard::putU32(bytes, 8, 0x80000001);
    return bytes;
}

Bytes scriptCode(std::uint32_t code)
{
    Bytes bytes = FakeChannelBoard::packet(scriptReply, {}, 12);
    FakeChannelBoard::putU32(bytes, 8, code);
    return bytes;
}

Bytes response(const std::string& text)
{
    Bytes bytes = FakeChannelBoard::packet(scriptReply, {}, 12 + text.size());
    FakeChannelBoard::putText(bytes, 12, text);
    return bytes;
}

Bytes fileRequest(std::uint32_t request, std::uint32_t handle, std::size_t size = 16)
{
    Bytes bytes = FakeChannelBoard::packet(hostFileRequest, {}, size);
    FakeChannelBoard::putU32(bytes, 8, request);
    FakeChannelBoard::putU32(bytes, 12, handle);
    return bytes;
}

Bytes openRequest(const std::string& name, const std::string& mode)
{
    Bytes bytes = fileRequest(1, 0, 272 + mode.size() + 1);
    FakeChannelBoard::putText(bytes, 16, name);
    FakeChannelBoard::putText(bytes, 272, mode);
    return bytes;
}

Bytes writeRequest(std::uint32_t handle, const std::string& data)
{
    Bytes bytes = fileRequest(3, handle, 16 + data.size());
    FakeChannelBoard::putText(bytes, 16, data);
    return bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

class ScriptTransferTest : public ::testing::Test {
protected:
    ScriptTransferTest()
    {
        programState().script_file = folder.file("script.xml");
        programState().log_file = folder.file("log.txt");
        programState().fw_version = 1.60f;
    }

    void writeScript(const std::string& text) const { std::ofstream(folder.file("script.xml"), std::ios::binary) << text; }

    // Sizes of the script packets' text, the declaration included.
    std::vector<std::size_t> scriptTexts() const
    {
        std::vector<std::size_t> sizes;
        for (const Bytes& packet : board.sent)
            if (FakeChannelBoard::u16(packet, 4) == 0x43)
                sizes.push_back(packet.size() - 8);
        return sizes;
    }
    std::vector<std::uint16_t> sequences() const
    {
        std::vector<std::uint16_t> numbers;
        for (const Bytes& packet : board.sent)
            numbers.push_back(FakeChannelBoard::u16(packet, 2));
        return numbers;
    }
    std::string sentText(std::size_t index) const
    {
        return std::string(board.sent[index].begin() + 8, board.sent[index].end());
    }

    KelvatTest::StillClockHost host;
    FakeChannelBoard board;
    TestSupport::TempDirectory folder{"kelvat-transfer"};
};

} // namespace

TEST_F(ScriptTransferTest, TheScriptGoesOutInChunksAfterTheDeclarationAndTheHeader)
{
    struct Case {
        std::size_t scriptSize;
        int requests;
        std::vector<std::size_t> texts;
    };
    const Case cases[] = {
        {5000, 5, {23, 22, 2048, 2048, 904, 0}},
        {2048, 4, {23, 22, 2048, 0, 0}},
        {0, 3, {23, 22, 0, 0}},
    };
    for (const Case& c : cases) {
        writeScript(std::string(c.scriptSize, 'a'));
        board.sent.clear();
        board.replies.clear();
        for (int request = 0; request < c.requests; ++request)
            board.replies.push_back(nextRequest());
        EXPECT_EQ(send_script(), 0) << c.scriptSize;
        EXPECT_EQ(scriptTexts(), c.texts) << c.scriptSize;
        EXPECT_TRUE(board.replies.empty()) << c.scriptSize;
    }
    EXPECT_EQ(sentText(0), "<?xml version=\"1.0\"?>\r\n");
    EXPECT_EQ(sentText(1), "<FWCFG VERSION=\"2.24\">");
    EXPECT_EQ(sequences(), (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST_F(ScriptTransferTest, TheHeaderIsLeftOutOnlyForAnUnidentifiedBoardBelowFirmware150)
{
    struct Case {
        std::int32_t boardType;
        float firmware;
        bool header;
    };
    const Case cases[] = {{channelBoardUnidentified, 1.49f, false},
                          {channelBoardUnidentified, 1.50f, true},
                          {vyk2, 1.10f, true}};
    writeScript("<x/>");
    for (const Case& c : cases) {
        programState().board_type = c.boardType;
        programState().fw_version = c.firmware;
        board.sent.clear();
        board.replies = {nextRequest(), nextRequest(), nextRequest()};
        if (c.header)
            board.replies.push_back(nextRequest());
        EXPECT_EQ(send_script(), 0);
        ASSERT_GE(board.sent.size(), 2U);
        EXPECT_EQ(sentText(1), c.header ? "<FWCFG VERSION=\"2.24\">" : "<x/>") << c.firmware;
        EXPECT_EQ(FakeChannelBoard::u16(board.sent[1], 2), 1);
    }
}

TEST_F(ScriptTransferTest, FailuresEndTheTransferWithTheirCode)
{
    struct Case {
        const char* name;
        std::deque<Bytes> replies;
        std::deque<std::uint32_t> sendStatuses;
        int result;
    };
    const Case cases[] = {
        {"no packet", {}, {}, 15},
        {"parser busy", {scriptCode(0x80000004)}, {}, 17},
        {"another reply", {FakeChannelBoard::packet(0x8002, {}, 12)}, {}, 19},
        {"send failed", {}, {TrsCiSendFifoFull}, 20},
        {"send of a chunk failed", {nextRequest()}, {0, TrsCiChannelReset}, 20},
    };
    writeScript("<x/>");
    for (const Case& c : cases) {
        board.replies = c.replies;
        board.sendStatuses = c.sendStatuses;
        EXPECT_EQ(send_script(), c.result) << c.name;
    }
}

TEST_F(ScriptTransferTest, FilesThatCannotBeOpenedSendNothing)
{
    programState().script_file.clear();
    EXPECT_EQ(send_script(), 13);

    programState().script_file = folder.file("missing.xml");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(send_script(), 12);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: Could not open input file " + folder.file("missing.xml") + "\n");

    writeScript("<x/>");
    programState().script_file = folder.file("script.xml");
    programState().log_file = folder.file("no-such-folder/log.txt");
    EXPECT_EQ(send_script(), 14);
    EXPECT_TRUE(board.sent.empty());
}

TEST_F(ScriptTransferTest, AScriptThatCannotBeReadEndsWith16)
{
    writeScript("<x VALUE=\"%undefined%\"/>");
    board.replies = {nextRequest(), nextRequest()};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(send_script(), 16);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(programState().script_read_error);
    EXPECT_EQ(board.sent.size(), 2U); // the declaration and the header only
}

TEST_F(ScriptTransferTest, HostFilesAreServedBetweenChunksAndSequencesRunOn)
{
    const std::string hostFile = folder.file("certificate.pem");
    std::ofstream(hostFile, std::ios::binary) << std::string(5000, 'c');
    writeScript("<x/>");
    board.replies = {nextRequest(), nextRequest(), openRequest(hostFile, "rb"), fileRequest(2, 1), fileRequest(2, 1),
                     fileRequest(2, 1), fileRequest(2, 1), fileRequest(2, 1), fileRequest(4, 1), fileRequest(5, 1),
                     nextRequest(), nextRequest()};
    EXPECT_EQ(send_script(), 0);
    ASSERT_EQ(board.sent.size(), 10U);
    EXPECT_EQ(sequences(), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const Bytes& openAnswer = board.sent[3];
    EXPECT_EQ(openAnswer.size(), 16U);
    EXPECT_EQ(FakeChannelBoard::u16(openAnswer, 4), 0x44);
    EXPECT_EQ(FakeChannelBoard::u32(openAnswer, 8), 1U);
    EXPECT_NE(FakeChannelBoard::u32(openAnswer, 12), 0U);
    const std::size_t readSizes[] = {2048, 2048, 904, 0, 0};
    for (std::size_t read = 0; read < 5; ++read) {
        const Bytes& answer = board.sent[4 + read];
        EXPECT_EQ(answer.size(), 16 + readSizes[read]) << read;
        EXPECT_EQ(FakeChannelBoard::u32(answer, 8), 2U);
    }
}

TEST_F(ScriptTransferTest, OpenRequestsAreConfinedToNamedFilesAndStreamModes)
{
    struct Case {
        std::string name;
        std::string mode;
        bool opened;
    };
    const std::string existing = folder.file("existing.txt");
    std::ofstream(existing) << "x";
    const Case cases[] = {
        {existing, "r", true},        {existing, "r+", true},      {folder.file("new-w"), "w", true},
        {folder.file("new-a"), "ab+", true}, {existing, "rb+", true}, {existing, "r+b", true},
        {folder.file("missing"), "r", false}, {"", "r", false},    {existing, "", false},
        {folder.file("new-x"), "x", false}, {folder.file("new-wx"), "wx", false},
        {folder.file("new-rw"), "rw", false}, {folder.file("new-e"), "we", false},
        {folder.file("new-bb"), "wbb", false},
    };
    writeScript("<x/>");
    for (const Case& c : cases) {
        board.sent.clear();
        board.replies = {openRequest(c.name, c.mode), nextRequest(), nextRequest(), nextRequest()};
        EXPECT_EQ(send_script(), 0) << c.name << " " << c.mode;
        ASSERT_GE(board.sent.size(), 2U);
        EXPECT_EQ(FakeChannelBoard::u32(board.sent[1], 12) != 0, c.opened) << c.name << " " << c.mode;
    }
    for (const char* refused : {"new-x", "new-wx", "new-rw", "new-e", "new-bb"})
        EXPECT_FALSE(std::filesystem::exists(folder.file(refused))) << refused;
}

TEST_F(ScriptTransferTest, WritesReachOnlyTheFileOfAHandleHandedOutAndNotClosed)
{
    const std::string target = folder.file("out.txt");
    writeScript("<x/>");
    board.replies = {openRequest(target, "w"), writeRequest(1, "hello "), writeRequest(2, "stray"),
                     writeRequest(0, "zero"), writeRequest(99, "far"), writeRequest(1, "board"),
                     fileRequest(4, 1), writeRequest(1, " after close"), fileRequest(4, 1), fileRequest(2, 7),
                     nextRequest(), nextRequest(), nextRequest()};
    EXPECT_EQ(send_script(), 0);
    EXPECT_EQ(readFile(target), "hello board");
    // Only the open and the read get answers: an unknown handle's read is answered without data.
    ASSERT_EQ(board.sent.size(), 6U);
    EXPECT_EQ(board.sent[2].size(), 16U);
    EXPECT_EQ(FakeChannelBoard::u32(board.sent[2], 12), 7U);
}

TEST_F(ScriptTransferTest, AWriteTakesNoMoreThanTheBytesReceived)
{
    const std::string target = folder.file("out.txt");
    writeScript("<x/>");
    Bytes overlong = writeRequest(1, "abcd");
    FakeChannelBoard::putU16(overlong, 0, 2000); // the length field claims far more than arrived
    Bytes underlong = writeRequest(1, "efgh");
    FakeChannelBoard::putU16(underlong, 0, 10); // shorter than the request's own header
    board.replies = {openRequest(target, "w"), overlong, underlong, fileRequest(4, 1), nextRequest(), nextRequest(),
                     nextRequest()};
    EXPECT_EQ(send_script(), 0);
    EXPECT_EQ(readFile(target), "abcd");
}

TEST_F(ScriptTransferTest, VerboseResponsesGoToTheLogWithinThePacket)
{
    programState().xml_verbose = true;
    writeScript("<x/>");
    Bytes overlong = response("<RESPONSE/>");
    FakeChannelBoard::putU16(overlong, 0, 3000);
    Bytes shortened = response("<CUT/>ignored");
    FakeChannelBoard::putU16(shortened, 0, 12 + 6);
    Bytes headerOnly = response("never");
    FakeChannelBoard::putU16(headerOnly, 0, 4);
    board.replies = {overlong, shortened, headerOnly, nextRequest(), nextRequest(), nextRequest()};
    EXPECT_EQ(send_script(), 0);
    EXPECT_EQ(readFile(folder.file("log.txt")), "<RESPONSE/><CUT/>");
}

TEST_F(ScriptTransferTest, AFullLengthResponseIsStillTerminated)
{
    programState().xml_verbose = true;
    writeScript("<x/>");
    board.replies = {response(std::string(2176 - 12, 'r')), nextRequest(), nextRequest(), nextRequest()};
    EXPECT_EQ(send_script(), 0);
    EXPECT_EQ(readFile(folder.file("log.txt")), std::string(2164, 'r'));
}

TEST_F(ScriptTransferTest, AFailedCommandEndsTheTransferWithoutSendingTheRest)
{
    const struct {
        const char* status;
        std::int32_t scriptErrors;
    } cases[] = {{"0x0004", 4}, {"0x0", -1}};
    for (const auto& c : cases) {
        programState().script_errors = 0;
        board.sent.clear();
        writeScript(std::string(5000, 'a'));
        const std::string failed =
            std::string("<RESPONSE\n    STATUS=\"") + c.status + "\"\n    MESSAGE='Bad value'\n     />\n</TAVCL>\n";
        board.replies = {nextRequest(), nextRequest(), response(failed), nextRequest(), nextRequest()};
        EXPECT_EQ(send_script(), 0) << c.status;
        EXPECT_EQ(programState().script_errors, c.scriptErrors) << c.status;
        EXPECT_EQ(scriptTexts(), (std::vector<std::size_t>{23, 22, 2048})) << c.status;
        EXPECT_EQ(board.replies.size(), 2U) << c.status;
        EXPECT_NE(readFile(folder.file("log.txt")).find("MESSAGE= Bad value"), std::string::npos) << c.status;
    }
}

TEST_F(ScriptTransferTest, AResponseWithoutAFailureKeepsTheTransferGoing)
{
    writeScript("<x/>");
    const std::string passed = "<RESPONSE\n    STATUS=\"0x0000\"\n    MESSAGE='No error'\n     />\n</TAVCL>\n";
    board.replies = {nextRequest(), response(passed), nextRequest(), nextRequest()};
    EXPECT_EQ(send_script(), 0);
    EXPECT_EQ(programState().script_errors, 0);
    EXPECT_EQ(scriptTexts(), (std::vector<std::size_t>{23, 22, 4, 0}));
}
