#include <cstdio>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/FakeLegacyDriver.h"
#include "mpconfig/KelvatState.h"
#include "mpconfig/legacyboard/LegacyBoard.h"
#include "mpconfig/legacyboard/LegacyRequestLayer.h"
#include "support/TempDirectory.h"

namespace {

using Kelvat::programState;
using KelvatTest::ReplyBytes;
using KelvatTest::u16Of;
using KelvatTest::u32Of;

class LegacyBoardTest : public KelvatTest::FreshState {
protected:
    void SetUp() override
    {
        FreshState::SetUp();
        ASSERT_EQ(Kelvat::open_legacy_node(), 0);
    }

    KelvatTest::FakeLegacyDriver m_driver;
};

ReplyBytes piece(const std::string& text, std::uint32_t status = 0, std::uint16_t length = 0xFFFF);

ReplyBytes boardInfo(std::uint16_t firmware, std::uint8_t model = 2)
{
    return ReplyBytes(1024).u16(4, 0x8002).u16(16, firmware).text(68, std::string(1, static_cast<char>(model)));
}

TEST_F(LegacyBoardTest, PlacesTheRequestAreaWhereTheDriverCanAddressIt)
{
    ASSERT_NE(Kelvat::legacy_area(), nullptr);
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(Kelvat::legacy_area()) + sizeof(Kelvat::LegacyRequestArea),
              std::uintptr_t{1} << 32);
}

TEST_F(LegacyBoardTest, ReadsTheFirmwareRevision)
{
    struct Case {
        const char* name;
        std::string reply;
        float version;
        std::uint8_t unsupported;
    };
    const std::vector<Case> cases = {
        {"2.17", boardInfo(0x0211), 2.17f, 0},
        {"1.05", boardInfo(0x0105), 1.05f, 0},
        {"minor above 99", boardInfo(0x0178), 2.20f, 0},
        {"upper bits of the major are not part of it", boardInfo(0xF10D), 1.13f, 0},
        {"first model", boardInfo(0x0211, 1), 0.0f, 1},
        {"failed request", KelvatTest::FakeLegacyDriver::failRequest, 0.0f, 0},
    };
    for (const Case& c : cases) {
        programState().unsupported_model = 0;
        m_driver.replies = {c.reply};
        EXPECT_FLOAT_EQ(Kelvat::legacy_firmware_version(), c.version) << c.name;
        EXPECT_EQ(programState().unsupported_model, c.unsupported) << c.name;
    }
    EXPECT_EQ(u16Of(m_driver.requests.front(), 0), 8);
    EXPECT_EQ(u16Of(m_driver.requests.front(), 4), 0x02);
}

TEST_F(LegacyBoardTest, AcceptsOrRefusesTheBoard)
{
    struct Case {
        const char* name;
        std::string reply;
        float userMin;
        int result;
        std::string out;
        std::string err;
    };
    const std::string banner = "QV Farwatch Online Configuration utility\nVersion 4.0-10\n";
    const std::vector<Case> cases = {
        {"1.13 passes the default", boardInfo(0x010D), 0.0f, 0,
         "Firmware Revision = 1.13 Device type = RUDAK-II Driver name = trsrid\n", ""},
        {"1.12 is too old", boardInfo(0x010C), 0.0f, -1, "",
         "ERROR: The current RUDAK-II firmware version (1.12) is less than the specified \n\tminimum firmware "
         "level.\n       Version 1.13 or greater is required.\n"},
        {"-m above the revision", boardInfo(0x010F), 1.20f, -1, "",
         "ERROR: The current RUDAK-II firmware version (1.15) is less than the specified \n\tminimum firmware "
         "level.\n       Version 1.20 or greater is required.\n"},
        {"-m below the level", boardInfo(0x010D), 1.0f, 0,
         "Firmware Revision = 1.13 Device type = RUDAK-II Driver name = trsrid\n", ""},
        {"first model", boardInfo(0x0211, 1), 0.0f, -1, banner, "ERROR: KELVAT doesn't support RUDAK Card\n"},
        {"revision zero", boardInfo(0x0000), 0.0f, -1, banner,
         "ERROR: Unable to communicate with the Management Processor.\n"},
        {"no answer", KelvatTest::FakeLegacyDriver::failRequest, 0.0f, -1, banner,
         "ERROR: Unable to communicate with the Management Processor.\n"},
    };
    for (const Case& c : cases) {
        programState().required_fw = 1.13f;
        programState().user_min_fw = c.userMin;
        m_driver.replies = {c.reply};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Kelvat::detect_legacy_board(), c.result) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
        EXPECT_EQ(programState().unsupported_model, 0) << c.name;
    }
    EXPECT_FLOAT_EQ(programState().required_fw, 1.13f);
}

TEST_F(LegacyBoardTest, PrintsTheHostInformationOfEitherLayout)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"newer layout", ReplyBytes(1024).text(12, "srv1").text(62, "old").text(343, "NUM-9"),
         "Host Information:\n\t                Server Name: srv1\n\t\t\tServer Number: NUM-9\n"},
        {"older layout", ReplyBytes(1024).text(12, "srv1").text(62, "OLD-1"),
         "Host Information:\n\t                Server Name: srv1\nServer Number: OLD-1\n"},
        {"unterminated text stays within the reply", ReplyBytes(1024).text(12, "srv").text(343, std::string(681, 'n')),
         "Host Information:\n\t                Server Name: srv\n\t\t\tServer Number: " + std::string(681, 'n') + "\n"},
    };
    // Bytes beyond what the driver may fill hold an older, longer reply.
    m_driver.replies = {ReplyBytes(2062).text(14, std::string(2048, 'o')).u16(12, 2048), piece("", 1)};
    testing::internal::CaptureStdout();
    Kelvat::legacy_read_response(stdout);
    testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        m_driver.replies = {c.reply};
        testing::internal::CaptureStdout();
        EXPECT_EQ(Kelvat::print_legacy_host_info(), 0) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
    }
    m_driver.replies = {KelvatTest::FakeLegacyDriver::failRequest};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Kelvat::print_legacy_host_info(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Unable to retrieve host information\n");
}

TEST_F(LegacyBoardTest, ResetWaitsOnlyAfterTheBoardTookTheRequest)
{
    struct Case {
        const char* name;
        std::string reply;
        int postReset;
        int result;
        int postResets;
        long long slept;
    };
    const std::vector<Case> cases = {
        {"done", ReplyBytes(12).u32(8, 0), 0, 0, 1, 15000000000LL},
        {"refused", ReplyBytes(12).u32(8, 3), 0, 1, 0, 0},
        {"not made", KelvatTest::FakeLegacyDriver::failRequest, 0, 1, 0, 0},
        {"post-reset fails", ReplyBytes(12).u32(8, 0), -1, 1, 1, 15000000000LL},
    };
    for (const Case& c : cases) {
        m_driver.replies = {c.reply};
        m_driver.requests.clear();
        m_driver.postResets = 0;
        m_driver.sleptNanoseconds = 0;
        m_driver.postResetResult = c.postReset;
        EXPECT_EQ(Kelvat::reset_legacy_board(), c.result) << c.name;
        EXPECT_EQ(m_driver.postResets, c.postResets) << c.name;
        EXPECT_EQ(m_driver.sleptNanoseconds, c.slept) << c.name;
        ASSERT_EQ(m_driver.requests.size(), 1U) << c.name;
        EXPECT_EQ(u16Of(m_driver.requests[0], 0), 16) << c.name;
        EXPECT_EQ(u16Of(m_driver.requests[0], 4), 0x17) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_driver.requests[0].data()) + 8), "FACTRST") << c.name;
    }
}

TEST_F(LegacyBoardTest, SendsEveryChunkAsAFullPacket)
{
    m_driver.replies = {ReplyBytes(12).u32(8, 0x1234)};
    const std::string data = "<TAVCL/>";
    EXPECT_EQ(Kelvat::legacy_send_script_chunk(0, static_cast<std::uint16_t>(data.size()), data.c_str()), 0x1234U);
    const std::vector<std::uint8_t>& packet = m_driver.requests.at(0);
    ASSERT_EQ(packet.size(), 2058U);
    EXPECT_EQ(u16Of(packet, 0), 2058);
    EXPECT_EQ(u16Of(packet, 4), 0x48);
    EXPECT_EQ(u16Of(packet, 8), data.size());
    EXPECT_EQ(std::string(packet.begin() + 10, packet.begin() + 10 + data.size()), data);
    EXPECT_EQ(std::count(packet.begin() + 10 + data.size(), packet.end(), 0), 2048 - static_cast<long>(data.size()));
}

ReplyBytes piece(const std::string& text, std::uint32_t status, std::uint16_t length)
{
    return ReplyBytes(14 + text.size())
        .u16(4, 0x8049)
        .u32(8, status)
        .u16(12, length == 0xFFFF ? static_cast<std::uint16_t>(text.size()) : length)
        .text(14, text);
}

TEST_F(LegacyBoardTest, ReadsResponsePiecesUntilOneIsEmpty)
{
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        bool verbose;
        std::uint32_t result;
        std::string log;
        std::uint32_t emptyReads;
    };
    const std::string big(3000, 'x');
    const std::vector<Case> cases = {
        {"nothing at first", {piece("", 7)}, false, 7, "", 1},
        {"two pieces", {piece("<A/>"), piece("<B/>"), piece("", 9)}, false, 9, "<A/><B/>", 1},
        {"end status drops its data", {piece("<A/>", 0x80000002)}, false, 0x80000002, "", 0},
        {"verbose writes whole pieces", {piece("<R STATUS=\"0x0004\"/>"), piece("", 1)}, true, 1,
         "<R STATUS=\"0x0004\"/>", 1},
        {"a length beyond one piece is cut to it", {piece(big, 0, 5000), piece("", 1)}, true, 1, big.substr(0, 2048),
         1},
        {"failed read", {KelvatTest::FakeLegacyDriver::failRequest}, false, 0xFFFFFFFF, "", 0},
    };
    for (const Case& c : cases) {
        Kelvat::resetProgramState();
        programState().xml_verbose = c.verbose;
        m_driver.replies.assign(c.replies.begin(), c.replies.end());
        std::FILE* log = std::tmpfile();
        EXPECT_EQ(Kelvat::legacy_read_response(log), c.result) << c.name;
        EXPECT_EQ(KelvatTest::contentsOf(log), c.log) << c.name;
        EXPECT_EQ(programState().empty_reads, c.emptyReads) << c.name;
        std::fclose(log);
    }
    EXPECT_EQ(programState().script_errors, 0) << "verbose mode counts 0x0004 only in its own run";
}

TEST_F(LegacyBoardTest, FileServiceHandsBackAtMostOneChunk)
{
    struct Case {
        const char* name;
        std::string reply;
        std::uint32_t result;
        std::uint32_t operation;
        std::uint32_t length;
        std::uint32_t code;
    };
    const std::vector<Case> cases = {
        {"file phase", ReplyBytes(2068).u16(0, 30).u16(4, 0x8088).u32(8, 5).u32(12, 2), 5, 2, 10, 0x8088},
        {"script phase", ReplyBytes(40).u16(0, 20).u16(4, 0x8048).u32(12, 0), 0, 0, 0, 0x8048},
        {"length below the header", ReplyBytes(40).u16(0, 4).u16(4, 0x8088).u32(12, 3), 0, 3, 0, 0x8088},
        {"length beyond the capacity", ReplyBytes(2068).u16(0, 9000).u16(4, 0x8088).u32(12, 3), 0, 3, 2048, 0x8088},
        {"another reply code", ReplyBytes(40).u16(0, 30).u16(4, 0x8017).u32(12, 3), 0xFFFFFFFF, 99, 77, 0},
    };
    for (const Case& c : cases) {
        m_driver.replies = {c.reply};
        std::uint32_t operation = 99;
        std::uint32_t length = 77;
        std::uint32_t code = 0;
        std::uint8_t data[2048] = {};
        EXPECT_EQ(Kelvat::legacy_file_service(0, operation, 4, data, length, code), c.result) << c.name;
        EXPECT_EQ(operation, c.operation) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

// The reply area is shared by every request: a shorter reply hands on none of the bytes an
// earlier, longer one left behind it.
TEST_F(LegacyBoardTest, FileServiceHandsOnOnlyTheBytesOfItsReply)
{
    m_driver.replies = {ReplyBytes(40).u16(0, 24).u16(4, 0x8088).u32(12, 1).text(20, "w;rm"),
                        ReplyBytes(22).u16(0, 22).u16(4, 0x8088).u32(12, 1).text(20, "rb")};
    for (const char* expected : {"w;rm", "rb"}) {
        std::uint32_t operation = 5;
        std::uint32_t length = 0;
        std::uint32_t code = 0;
        std::uint8_t data[2048];
        std::memset(data, 'x', sizeof data);
        Kelvat::legacy_file_service(0, operation, 0, data, length, code);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data)), expected);
        EXPECT_EQ(length, std::strlen(expected));
    }
}

TEST_F(LegacyBoardTest, ReportsAFailedClose)
{
    m_driver.closeFails = true;
    testing::internal::CaptureStderr();
    Kelvat::close_legacy_node();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR : Unable to close RUDAK II file descriptor\n");
}

} // namespace
