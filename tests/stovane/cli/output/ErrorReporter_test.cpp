/*
 * Checks what CError prints for an error and what it keeps in its static members afterwards. The
 * fixture resets those members and diverts std::cout into a string stream, so output() returns the
 * printed text without touching the console. For unsupported operations a test hangs a FixedReason
 * on CError::m_Facade, and the reporter asks it for a reason key and prints the matching text. The
 * count of reported errors is not reset between tests, so it is only compared with an earlier
 * reading.
 */
#include "cli/output/ErrorReporter.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "core/Device.h"
#include "support/ScratchHostIo.h"

// The device model arrives with a later issue; the reporter only passes the pointer through.
namespace {

// Answers with one fixed reason whatever the device, and notes the operation it was asked about so
// that a test can check what the reporter passed on.
class FixedReason : public CError::UnavailableReasonSource {
public:
    explicit FixedReason(const char* reason) : m_reason(reason) {}
    Common::string unavailableReason(const Common::shared_ptr<Core::Device>&, const std::string& operation) const override
    {
        lastOperation = operation;
        return m_reason;
    }

    // Mutable because unavailableReason is const and the tests declare their sources const.
    mutable std::string lastOperation;

private:
    Common::string m_reason;
};

class ErrorReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These members are static and outlive a test, so without the reset a code or flag set by
        // one test would show up in the next.
        CError::m_nErrorCode = 0;
        CError::m_shouldExitOnError = false;
        CError::m_errorEncountered = false;
        CError::m_Facade = nullptr;
        m_saved = std::cout.rdbuf(m_output.rdbuf());
    }

    void TearDown() override
    {
        // The stream buffer must go back before m_output is destroyed, or std::cout would keep
        // pointing at a dead buffer.
        std::cout.rdbuf(m_saved);
        // The reason source is a local of the test body and is already gone here, so the pointer
        // must not survive the test.
        CError::m_Facade = nullptr;
    }

    std::string output() const { return m_output.str(); }

    TestSupport::ScratchHostIo m_host;
    std::ostringstream m_output;
    std::streambuf* m_saved = nullptr;
    // The reason source alone looks at the device; these tests answer for any device.
    Common::shared_ptr<Core::Device> m_device;
};

struct BlockCase {
    std::string message;
    std::string detail;
    std::string expected;
};

TEST_F(ErrorReporterTest, PrintsTheErrorBlock)
{
    const std::string longDetail(100, 'd');
    // The block is a newline, the labelled message, a newline, the detail and a final newline. An
    // empty detail therefore still leaves a blank line, and the detail of 100 characters stays on
    // one line.
    const BlockCase cases[] = {
        {"Invalid command.", "", "\nError: Invalid command.\n\n"},
        {"", "", "\nError: \n\n"},
        {"Bad value.", longDetail, "\nError: Bad value.\n" + longDetail + "\n"},
    };
    for (const BlockCase& c : cases) {
        // Empties the stream so that the comparison sees only the block of this case.
        m_output.str("");
        CError::reportError(c.message, c.detail, 1);
        EXPECT_EQ(output(), c.expected) << c.message;
    }
}

// An argument or a device text quoted in a message cannot act on the terminal.
TEST_F(ErrorReporterTest, ControlBytesOfTheMessageAndDetailAreShownEscaped)
{
    // The escape byte turns into the four visible characters \x1b and the bell into \x07, while
    // the quotes and the printable rest stay as they are.
    CError::reportError("The controller identified by \"slot=\x1b[2J\" was not detected.", "\x1b]0;x\a", 1);
    EXPECT_EQ(output(), "\nError: The controller identified by \"slot=\\x1b[2J\" was not detected.\n"
                        "\\x1b]0;x\\x07\n");
}

TEST_F(ErrorReporterTest, StoresTheCode)
{
    CError::reportError("x", "", 1);
    EXPECT_EQ(CError::getErrorCode(), 1);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// A code recorded for what the output already said stores the code and counts as no report.
TEST_F(ErrorReporterTest, OnlyAReportedErrorCountsAsReported)
{
    const std::size_t before = CError::reportedErrors();
    CError::recordError(1);
    EXPECT_EQ(CError::getErrorCode(), 1);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(CError::reportedErrors(), before);
    CError::reportError("x", "", 1);
    EXPECT_EQ(CError::reportedErrors(), before + 1);
}

TEST_F(ErrorReporterTest, ExitOnErrorModeRecordsTheError)
{
    // Two reports with the mode off leave the flag alone; the third, with the mode on, sets it.
    // The call returns in either mode, so the caller has to act on the flag.
    CError::reportError("x", "", 1);
    CError::reportError("y", "", 1);
    EXPECT_FALSE(CError::m_errorEncountered);
    CError::m_shouldExitOnError = true;
    CError::reportError("z", "", 1);
    EXPECT_TRUE(CError::m_errorEncountered);
}

// The blank after "Use the" is part of the expected text: with the 7 characters of the label it is
// the 79th of its line. An editor that strips trailing blanks inside the literal would break the
// tests.
const std::string UNSUPPORTED_BLOCK_START =
    "\nError: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n";

TEST_F(ErrorReporterTest, UnsupportedOperationWithoutReason)
{
    // m_Facade is still null from SetUp, so the reporter has to manage without a reason source.
    CError::reportUnsupportedOperation(m_device, "OPERATION_DELETE");
    EXPECT_EQ(output(), "\nError: This operation is not supported with the current configuration. Use the \n"
                        "       \"show\" command on devices to show additional details about the\n"
                        "       configuration.\n\n");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(ErrorReporterTest, UnsupportedOperationShowsTheReasonText)
{
    const FixedReason reasons("ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS");
    CError::m_Facade = &reasons;
    CError::reportUnsupportedOperation(m_device, "OPERATION_DELETE");
    // The source returns a key, and the text printed is the one the string table holds for it. The
    // reason line brings its own newline in addition to the one that closes the block.
    EXPECT_EQ(output(), UNSUPPORTED_BLOCK_START + "Reason: Mixed raid levels\n\n");
    EXPECT_EQ(reasons.lastOperation, "OPERATION_DELETE");
}

TEST_F(ErrorReporterTest, UnknownReasonKeyIsShownAsItself)
{
    const FixedReason reasons("SOME_UNKNOWN_REASON");
    CError::m_Facade = &reasons;
    CError::reportUnsupportedOperation(m_device, "OPERATION_DELETE");
    EXPECT_EQ(output(), UNSUPPORTED_BLOCK_START + "Reason: SOME_UNKNOWN_REASON\n\n");
}

TEST_F(ErrorReporterTest, EmptyReasonAddsNoReasonLine)
{
    // The label is left out together with the empty reason, so the output equals that of a run
    // with no source at all.
    const FixedReason reasons("");
    CError::m_Facade = &reasons;
    CError::reportUnsupportedOperation(m_device, "OPERATION_DELETE");
    EXPECT_EQ(output(), UNSUPPORTED_BLOCK_START + "\n");
}

} // namespace
