#include "mpconfig/Options.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "mpconfig/KelvatState.h"
#include "support/TempDirectory.h"

namespace {

using Kelvat::programState;

// The board operations the option loop may run, recorded in call order.
std::vector<std::string> calls;
int actionResult = 0;

int recordHostInfo() { calls.push_back("host_info"); return actionResult; }
int recordReset() { calls.push_back("reset"); return actionResult; }
int recordCapture(const char* file) { calls.push_back(std::string("capture ") + file); return actionResult; }
int recordCaptureAll(const char* file) { calls.push_back(std::string("capture_all ") + file); return actionResult; }
void recordClose() { calls.push_back("close"); }

struct LoopRun {
    int result;
    bool actionDone;
    std::string out;
    std::string err;
};

class OptionsTest : public KelvatTest::FreshState {
protected:
    void SetUp() override
    {
        FreshState::SetUp();
        calls.clear();
        actionResult = 0;
        programState().boardOps = Kelvat::BoardOps{nullptr, recordCapture, recordCaptureAll, recordHostInfo,
                                                   recordReset, nullptr, recordClose};
    }

    static LoopRun run(std::vector<std::string> words)
    {
        words.insert(words.begin(), "kelvat");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        LoopRun outcome{};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        outcome.result = Kelvat::run_option_loop(static_cast<int>(words.size()), argv.data(), outcome.actionDone);
        outcome.err = testing::internal::GetCapturedStderr();
        outcome.out = testing::internal::GetCapturedStdout();
        return outcome;
    }
};

bool hasUsage(const std::string& out) { return out.find("\nUSAGE:\n  kelvat  -?\n") != std::string::npos; }

struct LoopCase {
    const char* name;
    std::vector<std::string> words;
    int result;
    bool actionDone;
    std::vector<std::string> calls;
    std::string err;
    bool usage;
    std::string scriptFile;
};

TEST_F(OptionsTest, ChoosesActionsAndScriptsInCommandLineOrder)
{
    const std::string syntax = "Error: Syntax Error.\n";
    const std::string verbose = "Error: Verbose option is not supported while capturing all configuration.\n";
    const std::vector<LoopCase> cases = {
        {"no argument", {}, -1, false, {}, "", true, ""},
        {"help", {"-h"}, 0, true, {"close"}, "", true, ""},
        {"question mark", {"-?"}, 0, true, {"close"}, "", true, ""},
        {"unknown option prints only usage", {"-x"}, -1, false, {}, "", true, ""},
        {"missing argument", {"-w"}, -1, false, {}, "", true, ""},
        {"long minfwlevel is unknown", {"--minfwlevel", "1.5"}, -1, false, {}, "", true, ""},
        {"host info", {"-g"}, 0, true, {"host_info", "close"}, "", false, ""},
        {"capture", {"-w", "out.xml"}, 0, true, {"capture out.xml", "close"}, "", false, ""},
        {"capture all", {"-a", "--writeconfig=out.xml"}, 0, true, {"capture_all out.xml", "close"}, "", false, ""},
        {"all after writeconfig is never reached", {"-w", "out.xml", "-a"}, 0, true, {"capture out.xml", "close"},
         "", false, ""},
        {"verbose after all", {"-a", "-v"}, -1, false, {}, verbose, true, ""},
        {"all after verbose fails at write", {"-v", "-a", "-w", "o"}, -1, false, {}, verbose, true, ""},
        {"verbose then write is a plain capture", {"-v", "-w", "o"}, 0, true, {"capture o", "close"}, "", false, ""},
        {"file", {"-f", "a.xml"}, 0, false, {}, "", false, "a.xml"},
        {"second file ignored", {"-f", "a.xml", "--file", "b.xml"}, 0, false, {}, "", false, "a.xml"},
        {"actions after a script end the loop", {"-f", "a.xml", "-g", "-x"}, 0, false, {}, "", false, "a.xml"},
        {"write after a script ends the loop", {"-f", "a.xml", "-w", "o", "-r"}, 0, false, {}, "", false, "a.xml"},
        {"all with a script has no effect", {"-a", "-f", "a.xml"}, 0, false, {}, "", false, "a.xml"},
        {"log before file", {"-l", "log", "-f", "a.xml"}, -1, false, {}, syntax, true, ""},
        {"substitute before file", {"-s", "A=1", "-f", "a.xml"}, -1, false, {}, syntax, true, ""},
        {"second substitute", {"-f", "a", "-s", "A=1", "-s", "B=2"}, -1, false, {},
         "ERROR: Please don't specify -s option more than once.\n", true, "a"},
        {"only options without script", {"-t", "10"}, -1, false, {}, syntax, true, ""},
        {"m is nothing here", {"-m", "1.5", "-f", "a"}, 0, false, {}, "", false, "a"},
    };
    for (const LoopCase& c : cases) {
        SetUp();
        const LoopRun outcome = run(c.words);
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.actionDone, c.actionDone) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(outcome.err, c.err) << c.name;
        EXPECT_EQ(hasUsage(outcome.out), c.usage) << c.name;
        EXPECT_EQ(programState().script_file, c.scriptFile) << c.name;
    }
}

TEST_F(OptionsTest, SettingsAfterAllOfLogVerboseAndSubstituteHaveNoEffect)
{
    const LoopRun outcome = run({"-f", "a", "-l", "log", "-v", "-s", "A=1", "-d", "3"});
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(programState().log_file, "log");
    EXPECT_TRUE(programState().xml_verbose);
    EXPECT_EQ(programState().var_count, 1);
    EXPECT_EQ(programState().debug_level, 0);
}

TEST_F(OptionsTest, RefusedSubstituteListsPrintTheirMessageWithoutUsage)
{
    const LoopRun malformed = run({"-f", "a", "-s", "A"});
    EXPECT_EQ(malformed.result, -1);
    EXPECT_EQ(malformed.err.rfind("ERROR: The argument to the -s or --subtitute option is not in correct format.\n", 0), 0U);
    EXPECT_FALSE(hasUsage(malformed.out));
}

TEST_F(OptionsTest, TimeoutAndDebugLevelAreReadAndBounded)
{
    struct Case {
        const char* option;
        const char* value;
        std::int32_t timeout;
        std::int32_t debug;
    };
    const std::vector<Case> cases = {
        {"-t", "5", 60000, 0},      {"-t", "6", 6000, 0},        {"-t", "0x10", 16000, 0},
        {"-t", "-7", 60000, 0},     {"-t", "2147483", 2147483000, 0},
        {"-t", "99999999999", 2147483000, 0}, {"-t", "12abc", 12000, 0},
        {"-d", "3", 60000, 3},      {"-d", "4", 60000, 0},       {"-d", "-1", 60000, 0},
        {"--dbgverbosity", "02", 60000, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        run({"-f", "a", c.option, c.value});
        EXPECT_EQ(programState().timeout_ms, c.timeout) << c.option << " " << c.value;
        EXPECT_GT(programState().timeout_ms, 0) << c.option << " " << c.value;
        EXPECT_EQ(programState().debug_level, c.debug) << c.option << " " << c.value;
    }
}

TEST_F(OptionsTest, FailedActionsFailTheLoop)
{
    actionResult = 1;
    const LoopRun reset = run({"-r"});
    EXPECT_EQ(reset.result, -1);
    EXPECT_EQ(reset.out, "Resetting to Factory Defaults...This takes upto 60 seconds.\n");
    EXPECT_EQ(reset.err, "ERROR: Reset RUDAK II/Vyk failed\n");
    EXPECT_EQ(run({"-g"}).result, -1);
    EXPECT_EQ(run({"-w", "o"}).result, -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "host_info", "capture o"}));
}

TEST_F(OptionsTest, CaptureAllOnABoardWithoutItIsRefused)
{
    programState().boardOps.capture_all = nullptr;
    const LoopRun outcome = run({"-a", "-w", "o"});
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.err, "ERROR: Capturing the complete configuration is not supported on RUDAK II.\n");
    EXPECT_TRUE(calls.empty());
}

TEST_F(OptionsTest, SuccessfulCaptureNamesTheFile)
{
    EXPECT_EQ(run({"-w", "out file.xml"}).out,
              "Management Processor configuration is successfully written to file \"out file.xml\"\n");
}

TEST_F(OptionsTest, MinimumFirmwareScanTakesOnlyAnExactDashM)
{
    struct Case {
        std::vector<std::string> words;
        int result;
        bool given;
        float level;
    };
    const std::vector<Case> cases = {
        {{"-f", "a"}, 0, false, 0.0f},
        {{"-m", "1.50"}, 0, true, 1.5f},
        {{"-m", "1.2.3"}, 0, true, 1.2f},
        {{"-m", ""}, 0, true, 0.0f},
        {{"-m"}, -1, false, 0.0f},
        {{"-m", "-f"}, -1, false, 0.0f},
        {{"-m", "1,5"}, -1, false, 0.0f},
        {{"-m1.5"}, 0, false, 0.0f},
        {{"--m", "1.5"}, 0, false, 0.0f},
        {{"-m", "2", "-m", "x"}, 0, true, 2.0f},
    };
    for (const Case& c : cases) {
        Kelvat::resetProgramState();
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "kelvat");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        EXPECT_EQ(Kelvat::check_min_fw_argument(argv.data(), static_cast<int>(argv.size())), c.result);
        EXPECT_EQ(programState().min_fw_given, c.given);
        EXPECT_FLOAT_EQ(programState().user_min_fw, c.level);
    }
}

// Runs the test in a directory of its own, so the temporary copies land there.
class TemporaryCopyTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        OptionsTest::TearDown();
    }
    TestSupport::TempDirectory m_folder{"kelvat-options"};
    std::filesystem::path m_previous;
};

TEST_F(TemporaryCopyTest, SkipsTakenNamesAndNeverWritesThroughThem)
{
    { std::ofstream("tmpXMLinputFile 1.xml") << "keep"; }
    std::filesystem::create_symlink("elsewhere.xml", "tmpXMLinputFile 2.xml");
    int counter = 0;
    std::string name;
    std::FILE* input = std::tmpfile();
    std::fputs("<TAVCL/>\n", input);
    std::rewind(input);
    const int saved = ::dup(0);
    ::dup2(::fileno(input), 0);
    std::clearerr(stdin);
    const int result = Kelvat::copy_standard_input(counter, name);
    ::dup2(saved, 0);
    ::close(saved);
    std::fclose(input);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(name, "tmpXMLinputFile 3.xml");
    EXPECT_EQ(counter, 3);
    std::ifstream kept("tmpXMLinputFile 1.xml");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_FALSE(std::filesystem::exists("elsewhere.xml"));
    std::ifstream copy(name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "<TAVCL/>\n");
}

TEST_F(TemporaryCopyTest, StopsAtAnErrorOtherThanAnExistingName)
{
    // The working directory is gone: every name fails with ENOENT, which ends the search at once.
    std::filesystem::remove_all(m_folder.path());
    int counter = 0;
    std::string name;
    testing::internal::CaptureStderr();
    const int result = Kelvat::copy_standard_input(counter, name);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(counter, 1);
    EXPECT_NE(errors.find("tmpXMLinputFile 1.xml"), std::string::npos);
}

} // namespace
