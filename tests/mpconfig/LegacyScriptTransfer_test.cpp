#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/FakeLegacyDriver.h"
#include "mpconfig/KelvatState.h"
#include "mpconfig/legacyboard/LegacyBoard.h"
#include "support/TempDirectory.h"

namespace {

using Kelvat::programState;
using KelvatTest::ReplyBytes;
using KelvatTest::u16Of;
using KelvatTest::u32Of;

constexpr std::uint16_t chunkCommand = 0x48;
constexpr std::uint16_t readCommand = 0x49;
constexpr std::uint16_t fileCommand = 0x88;

std::string status(std::uint32_t word) { return ReplyBytes(12).u32(8, word); }
std::string emptyPiece(std::uint32_t word) { return ReplyBytes(14).u16(4, 0x8049).u32(8, word); }
std::string fileReply(std::uint16_t code, std::uint32_t operation, const std::string& data = {})
{
    return ReplyBytes(20 + std::max<std::size_t>(data.size(), 1))
        .u16(0, static_cast<std::uint16_t>(20 + data.size()))
        .u16(4, code)
        .u32(12, operation)
        .text(20, data);
}

class LegacyTransferTest : public KelvatTest::FreshState {
protected:
    void SetUp() override
    {
        FreshState::SetUp();
        ASSERT_EQ(Kelvat::open_legacy_node(), 0);
        programState().board_type = Kelvat::legacyBoard;
    }

    void script(const std::string& text)
    {
        programState().script_file = m_folder.file("script.xml");
        std::ofstream(programState().script_file, std::ios::binary) << text;
    }

    int send(std::string* out = nullptr)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = Kelvat::send_script_legacy();
        m_errors = testing::internal::GetCapturedStderr();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out != nullptr)
            *out = printed;
        return result;
    }

    std::vector<std::vector<std::uint8_t>> requestsOf(std::uint16_t command) const
    {
        std::vector<std::vector<std::uint8_t>> found;
        for (const auto& request : m_driver.requests)
            if (u16Of(request, 4) == command)
                found.push_back(request);
        return found;
    }

    KelvatTest::FakeLegacyDriver m_driver;
    TestSupport::TempDirectory m_folder{"kelvat-legacy"};
    std::string m_errors;
};

TEST_F(LegacyTransferTest, SendsTheScriptInChunksBehindTheDeclarationAndHeader)
{
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::uint16_t> lengths;
    };
    const std::vector<Case> cases = {
        {"100 bytes", std::string(100, 'a'), {145}},
        {"empty", "", {45}},
        {"5000 bytes", std::string(5000, 'b'), {2048, 2048, 949}},
    };
    for (const Case& c : cases) {
        SetUp();
        m_driver.requests.clear();
        script(c.script);
        std::size_t chunks = 0;
        m_driver.answer = [&](const std::vector<std::uint8_t>& request) -> std::string {
            if (u16Of(request, 4) == chunkCommand) {
                ++chunks;
                return status(0);
            }
            return emptyPiece(chunks == c.lengths.size() ? 0x80000001 : 0);
        };
        EXPECT_EQ(send(), 0) << c.name;
        const auto sent = requestsOf(chunkCommand);
        ASSERT_EQ(sent.size(), c.lengths.size()) << c.name;
        for (std::size_t index = 0; index < sent.size(); ++index)
            EXPECT_EQ(u16Of(sent[index], 8), c.lengths[index]) << c.name << " chunk " << index;
        const std::string first(sent[0].begin() + 10, sent[0].begin() + 10 + 45);
        EXPECT_EQ(first, "<?xml version=\"1.0\"?>\r\n<FWCFG VERSION=\"2.24\">") << c.name;
    }
}

TEST_F(LegacyTransferTest, ResendsAChunkTheBoardDidNotTake)
{
    script("<TAVCL/>");
    int chunks = 0;
    m_driver.answer = [&](const std::vector<std::uint8_t>& request) -> std::string {
        if (u16Of(request, 4) == chunkCommand)
            return status(++chunks == 1 ? 0x80000005 : 0);
        return emptyPiece(chunks == 2 ? 0x80000001 : 0);
    };
    EXPECT_EQ(send(), 0);
    const auto sent = requestsOf(chunkCommand);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0], sent[1]);
}

TEST_F(LegacyTransferTest, ServesAHostFileReadInChunks)
{
    const std::string hostFile = m_folder.file("host.bin");
    std::ofstream(hostFile, std::ios::binary) << std::string(5000, 'h');
    script("<TAVCL/>");
    std::vector<std::uint32_t> answered;
    int phase = 0;
    m_driver.answer = [&](const std::vector<std::uint8_t>& request) -> std::string {
        switch (u16Of(request, 4)) {
        case chunkCommand:
            return status(0);
        case readCommand:
            return emptyPiece(phase++ == 0 ? 0x80000003 : 0x80000001);
        default:
            break;
        }
        const std::uint32_t operation = u32Of(request, 8);
        if (operation == 5)
            return fileReply(0x8088, 1, hostFile + std::string(256 - hostFile.size(), '\0') + "rb");
        if (operation == 2)
            answered.push_back(u16Of(request, 0) - 16U);
        if (operation == 1 || (operation == 2 && answered.back() != 0))
            return fileReply(0x8088, 2);
        return fileReply(0x8088, 4);
    };
    std::string out;
    EXPECT_EQ(send(&out), 0);
    EXPECT_EQ(answered, (std::vector<std::uint32_t>{2048, 2048, 904, 0}));
    EXPECT_EQ(out, "Sending data to RUDAK II .\n");
}

TEST_F(LegacyTransferTest, AnswersRequestsWithoutAnOpenFileAndEndsWithoutProgress)
{
    script("<TAVCL/>");
    int writes = 0;
    int reads = 0;
    m_driver.answer = [&](const std::vector<std::uint8_t>& request) -> std::string {
        switch (u16Of(request, 4)) {
        case chunkCommand:
            return status(0);
        case readCommand:
            return emptyPiece(0x80000003);
        default:
            break;
        }
        const std::uint32_t operation = u32Of(request, 8);
        if (operation == 3)
            ++writes;
        if (operation == 2)
            ++reads;
        // The board opens a file that does not exist, then keeps asking to write and read it.
        if (operation == 5)
            return fileReply(0x8088, 1, "/nonexistent/folder/file");
        return fileReply(0x8088, operation == 3 ? 2 : 3, "data");
    };
    EXPECT_EQ(send(), -1);
    EXPECT_GT(writes, 0);
    EXPECT_GT(reads, 0);
    EXPECT_NE(m_errors.find("INVALID FILE HANDLE\n"), std::string::npos);
    EXPECT_NE(m_errors.find("ERROR: The Management Processor made no progress with the script.\n"), std::string::npos);
}

TEST_F(LegacyTransferTest, RefusesUnsafeHostFileRequests)
{
    const std::string existing = m_folder.file("keep.txt");
    std::ofstream(existing) << "keep";
    script("<TAVCL/>");
    int phase = 0;
    m_driver.answer = [&](const std::vector<std::uint8_t>& request) -> std::string {
        switch (u16Of(request, 4)) {
        case chunkCommand:
            return status(0);
        case readCommand:
            return emptyPiece(phase++ == 0 ? 0x80000003 : 0x80000001);
        default:
            break;
        }
        const std::uint32_t operation = u32Of(request, 8);
        if (operation == 5)
            return fileReply(0x8088, 1, existing + std::string(256 - existing.size(), '\0') + "w;rm");
        if (operation == 1)
            return fileReply(0x8088, 3, "overwritten");
        return fileReply(0x8088, 4);
    };
    EXPECT_EQ(send(), 0);
    std::ifstream kept(existing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_EQ(u32Of(requestsOf(fileCommand).at(1), 12), 0U) << "a refused open is answered with handle 0";
}

TEST_F(LegacyTransferTest, FailsForUnknownOperationsAndMissingFiles)
{
    script("<TAVCL/>");
    m_driver.answer = [&](const std::vector<std::uint8_t>& request) -> std::string {
        if (u16Of(request, 4) == chunkCommand)
            return status(0);
        if (u16Of(request, 4) == readCommand)
            return emptyPiece(0x80000003);
        return fileReply(0x8088, 9);
    };
    EXPECT_EQ(send(), -1);
    EXPECT_EQ(m_errors, "INVALID OP\n");

    programState().script_file = m_folder.file("missing.xml");
    EXPECT_EQ(send(), -1);
    EXPECT_EQ(m_errors, "ERROR: Could not open input file " + programState().script_file + "\n");
}

} // namespace
