#include "mpconfig/ResponseCheck.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/KelvatState.h"

namespace {

using Kelvat::programState;

const std::string okEnding = "<RESPONSE\n    STATUS=\"0x0000\"\n    MESSAGE='No error'\n     />\n</TAVCL>\n";

struct PieceCase {
    const char* name;
    std::string piece;
    bool verbose;
    int boardType;
    std::string written;     // into the log
    int scriptErrors;
    bool resetPending;
};

class ResponseCheckTest : public KelvatTest::FreshState {
protected:
    // Judges `piece` with a log file; returns what went into the log.
    std::string judge(const std::string& piece)
    {
        std::FILE* log = std::tmpfile();
        EXPECT_EQ(Kelvat::parse_response(piece.data(), piece.size(), log), 0);
        std::string text = KelvatTest::contentsOf(log);
        std::fclose(log);
        return text;
    }
};

TEST_F(ResponseCheckTest, JudgesPiecesWrittenToTheLog)
{
    const std::string notice =
        "<INFORM>QV Farwatch Management Processor will reset at the end of the script.</INFORM>\n";
    const std::vector<PieceCase> cases = {
        {"plain success", okEnding, false, 3, "", 0, false},
        {"two newlines before the end", "STATUS=\"0x0000\" MESSAGE='No error'\n />\n\n</TAVCL>", false, 3, "\n", 0,
         false},
        {"read data", "<R STATUS=\"0x0000\" MESSAGE='No error'\n/>\n<GET_X A=\"1\"/>\n</TAVCL>", false, 3,
         "<GET_X A=\"1\"/>\n", 0, false},
        {"message other than no error", "<R STATUS=\"0x0000\" MESSAGE='Done'\n/>\n</TAVCL>", false, 3, "Done\n", 0,
         false},
        {"continued data", "<USER A=\"x\"/>\n</TAVCL>\ntrail", false, 3, "<USER A=\"x\"/>\n", 0, false},
        {"continued data without end", "<USER A=\"x\"/>", false, 3, "<USER A=\"x\"/>", 0, false},
        {"failure", "<R STATUS=\"0x0004\" MESSAGE='Bad value'\n/>", false, 3,
         "<!-- ERROR :      STATUS= 0x0004\n     MESSAGE= Bad value -->\n", 4, false},
        {"failure without message", "<R STATUS=\"0x0005\"/>", false, 3,
         "<!-- ERROR :      STATUS= 0x0005\n     MESSAGE=  -->\n", 5, false},
        {"short status takes the quote", "<R STATUS=\"0x1\" MESSAGE='m'/>", false, 3,
         "<!-- ERROR :      STATUS= 0x1\" M\n     MESSAGE= m -->\n", 1, false},
        {"lower-case digits are no status", "<R STATUS=\"0x00ab\"/>", false, 3, "<R STATUS=\"0x00ab\"/>", 0, false},
        {"reset status", "<R STATUS=\"0x003C\" MESSAGE='reset'/>", false, 3, "", 0, true},
        {"reset notice", notice + okEnding, false, 3, "", 0, true},
        {"older board 0x001A outside verbose", "<R STATUS=\"0x001A\" MESSAGE='m'/>", false, 2,
         "<!-- ERROR :      STATUS= 0x001A\n     MESSAGE= m -->\n", 26, false},
        {"verbose failure", "<R STATUS=\"0x0004\" MESSAGE='m'/>", true, 3, "", 4, false},
        {"verbose older board 0x001A", "<R STATUS=\"0x001A\"/>", true, 2, "", 0, false},
        {"verbose channel board 0x001A", "<R STATUS=\"0x001A\"/>", true, 3, "", 26, false},
        {"verbose reset status", "<R STATUS=\"0x003C\"/>", true, 3, "", 0, false},
        {"verbose reset notice", notice, true, 3, "", 0, true},
        {"first status counts", "<R STATUS=\"0x0000\"/>\n<R STATUS=\"0x0007\"/>\n</TAVCL>", false, 3,
         "<R STATUS=\"0x0007\"/>\n", 0, false},
        {"status without element end", "<R STATUS=\"0x0000\" MESSAGE='No error'", false, 3, "", 0, false},
        {"blanks after the element of a plain success", "STATUS=\"0x0000\" MESSAGE='No error'\n />  \n</TAVCL>", false, 3,
         "", 0, false},
        {"data ends at the document end behind the status",
         "<X/>\n</TAVCL>\n<R STATUS=\"0x0000\" MESSAGE='No error'\n/>\n<GET_X/>\n</TAVCL>", false, 3, "<GET_X/>\n", 0,
         false},
        // A status that reads as zero but is not "0x0000" is reported as a failure, and counts as one.
        {"short zero status is reported", "<R STATUS=\"0x0\" MESSAGE='m'/>", false, 3,
         "<!-- ERROR :      STATUS= 0x0\" M\n     MESSAGE= m -->\n", -1, false},
        {"status without digits is reported", "<R STATUS=\"0x\" MESSAGE='Refused'/>", false, 3,
         "<!-- ERROR :      STATUS= 0x\" ME\n     MESSAGE= Refused -->\n", -1, false},
        {"verbose short zero status", "<R STATUS=\"0x0\" MESSAGE='m'/>", true, 3, "", -1, false},
        {"verbose short reset status", "<R STATUS=\"0x3C\"/>", true, 3, "", 0, false},
    };
    for (const PieceCase& c : cases) {
        Kelvat::resetProgramState();
        programState().xml_verbose = c.verbose;
        programState().board_type = c.boardType;
        testing::internal::CaptureStderr();
        EXPECT_EQ(judge(c.piece), c.written) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(programState().script_errors, c.scriptErrors) << c.name;
        EXPECT_EQ(programState().reset_pending, c.resetPending) << c.name;
    }
}

TEST_F(ResponseCheckTest, ReportsFailuresOnStandardErrorWithoutALog)
{
    const std::string piece = "<R STATUS=\"0x0004\" MESSAGE='Bad value'/>";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Kelvat::parse_response(piece.data(), piece.size(), stdout), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "</-- ERROR :      STATUS= 0x0004\n     MESSAGE= Bad value -->\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ResponseCheckTest, ReadsOnlyTheGivenBytes)
{
    // The bytes after the given length hold a failing status that must not be seen.
    const std::string buffer = "<USER A=\"x\"/><R STATUS=\"0x0004\"/>";
    std::FILE* log = std::tmpfile();
    EXPECT_EQ(Kelvat::parse_response(buffer.data(), 13, log), 0);
    EXPECT_EQ(KelvatTest::contentsOf(log), "<USER A=\"x\"/>");
    EXPECT_EQ(programState().script_errors, 0);
    std::fclose(log);
}

TEST_F(ResponseCheckTest, ANulEndsThePiece)
{
    const std::string buffer = std::string("<USER A=\"x\"/>") + '\0' + "<R STATUS=\"0x0004\"/>";
    EXPECT_EQ(judge(buffer), "<USER A=\"x\"/>");
    EXPECT_EQ(programState().script_errors, 0);
}

} // namespace
