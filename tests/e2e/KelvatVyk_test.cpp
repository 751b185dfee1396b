// kelvat on the emulated Vyk board: captures, scripts, host files and the channel's failures,
// each run on a fresh copy of a machine file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDirectory.h"

namespace {

using nlohmann::json;

std::string readFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct KelvatRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A folder with a copy of the machine file; kelvat runs in it as root would.
class BoardMachine {
public:
    explicit BoardMachine(const std::string& machine = "demo.json")
    {
        m_machine = json::parse(readFile(std::string(KELVAT_MACHINES) + "/" + machine));
        save();
    }

    json& board() { return m_machine["managementBoard"]; }
    void save() const { writeFile(file("machine.json"), m_machine.dump(2)); }
    json saved() const { return json::parse(readFile(file("machine.json"))); }
    std::string file(const std::string& name) const { return m_folder.file(name); }

    KelvatRun run(const std::vector<std::string>& arguments) const
    {
        const std::string outPath = file("stdout.txt");
        const std::string errPath = file("stderr.txt");
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(m_folder.path().c_str()) != 0)
                _exit(126);
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = ::open("/dev/null", O_RDONLY);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            dup2(in, STDIN_FILENO);
            const std::string simulation = "REVEVAD_SIMULATION=" + file("machine.json");
            putenv(const_cast<char*>(simulation.c_str()));
            std::vector<char*> argv{const_cast<char*>(KELVAT_BINARY)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            alarm(60); // a guard against a run that never ends
            execv(KELVAT_BINARY, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        KelvatRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(outPath);
        result.err = readFile(errPath);
        return result;
    }

private:
    TestSupport::TempDirectory m_folder{"kelvat-vyk"};
    json m_machine;
};

constexpr char banner[] = "QV Farwatch Online Configuration utility\nVersion 4.0-10\n";
constexpr char demoFirmwareLine[] = "Firmware Revision = 1.50 Device type = Vyk 3 Driver name = qvvyk\n";

// A captured file with its generation comment (the only line that depends on the clock) set
// to a fixed text, after checking that line's form.
std::string withFixedGenerationLine(const std::string& capture)
{
    std::istringstream lines(capture);
    std::string line;
    std::string fixed;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (number == 2) {
            EXPECT_TRUE(std::regex_match(line, std::regex(R"(<!-- Generated \d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{1,2}:\d{1,2} -->)")))
                << line;
            line = "<!-- Generated DATE TIME -->";
        }
        fixed += line + "\n";
    }
    return fixed;
}

std::string expected(const std::string& name)
{
    return readFile(std::string(KELVAT_TEST_DATA) + "/kelvat/vyk/" + name);
}

const char renameScript[] =
    "<TAVCL VERSION=\"2.1\">\n"
    " <LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">\n"
    "  <TAV_INFO MODE=\"write\">\n"
    "  <MOD_NETWORK_SETTINGS>\n"
    "    <DNS_NAME VALUE = \"renamed-mp\"/>\n"
    "  </MOD_NETWORK_SETTINGS>\n"
    "  </TAV_INFO>\n"
    " </LOGIN>\n"
    "</TAVCL>\n";

} // namespace

// The same capture through each road to the board: the node layouts and the channel driver.
TEST(KelvatVykCapture, WritesTheBoardsSettingsThroughEveryChannelRoad)
{
    struct Case {
        const char* name;
        json changes;
    };
    const Case cases[] = {
        {"linux nodes", json::object()},
        {"hypervisor nodes", {{"nodeLayout", "hypervisor"}}},
        {"most nodes busy", {{"busyNodes", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}}}},
        {"channel driver", {{"channelDriver", true}}},
    };
    for (const Case& c : cases) {
        BoardMachine machine;
        machine.board().update(c.changes);
        machine.save();
        const std::string before = readFile(machine.file("machine.json"));
        const KelvatRun run = machine.run({"-w", "out.xml"});
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, std::string(banner) + demoFirmwareLine
                               + "Management Processor configuration is successfully written to file \"out.xml\"\n")
            << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_EQ(withFixedGenerationLine(readFile(machine.file("out.xml"))), expected("demo-capture.xml")) << c.name;
        EXPECT_EQ(readFile(machine.file("machine.json")), before) << c.name << ": a capture changes nothing";
    }
}

// Every node held by another process: the channel cannot be created for a reason other than a
// missing node, which detection reports as a general system error.
TEST(KelvatVykCapture, EveryNodeBusyIsAGeneralSystemError)
{
    BoardMachine machine;
    machine.board()["busyNodes"] = json::array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    machine.save();
    const KelvatRun run = machine.run({"-w", "out.xml"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, "ERROR: A general system error occurred while detecting Management Processor. \n"
                       "ACTION REQUIRED: Check if Vyk and Vyk driver are up and running.\n");
    EXPECT_FALSE(std::filesystem::exists(machine.file("out.xml")));
}

TEST(KelvatVykScript, AScriptSentWithFChangesWhatTheNextCaptureShows)
{
    BoardMachine machine;
    writeFile(machine.file("rename.xml"), renameScript);
    const KelvatRun sent = machine.run({"-f", "rename.xml", "-l", "log.txt"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find("Script succeeded \n"), std::string::npos) << sent.out;
    EXPECT_EQ(sent.err, "");
    EXPECT_EQ(machine.saved()["managementBoard"]["network"]["DNS_NAME"], "renamed-mp");

    const KelvatRun captured = machine.run({"-w", "after.xml"});
    EXPECT_EQ(captured.exitCode, 0);
    std::string capture = expected("demo-capture.xml");
    const std::string from = "<DNS_NAME VALUE = \"demo-mp\"/>";
    capture.replace(capture.find(from), from.size(), "<DNS_NAME VALUE = \"renamed-mp\"/>");
    EXPECT_EQ(withFixedGenerationLine(readFile(machine.file("after.xml"))), capture);
}

TEST(KelvatVykScript, ACaptureSentBackWithAPasswordReplaysTheAccounts)
{
    BoardMachine machine;
    ASSERT_EQ(machine.run({"-w", "capture.xml"}).exitCode, 0);
    // Without a value for the accounts' password variable the script cannot be read.
    const KelvatRun missing = machine.run({"-f", "capture.xml"});
    EXPECT_EQ(missing.exitCode, 16);
    EXPECT_EQ(missing.err.find("Error processing the XML file"), std::string::npos) << missing.err;

    const KelvatRun replayed = machine.run({"-f", "capture.xml", "-s", "user_password=N3wSecret", "-l", "log.txt"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("Script succeeded \n"), std::string::npos);
    EXPECT_EQ(readFile(machine.file("log.txt")).find("N3wSecret"), std::string::npos);
    EXPECT_EQ(replayed.err.find("N3wSecret"), std::string::npos);
    const json users = machine.saved()["managementBoard"]["users"];
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[1]["login"], "olsen");
    EXPECT_EQ(users[1]["password"], "N3wSecret");
}

TEST(KelvatVykScript, TransferFailuresEndWithTheirExitCodes)
{
    struct Case {
        const char* name;
        json responses;
        int exitCode;
        std::string out;
        std::string err;
    };
    const std::string failedLine = "Error processing the XML file : rename.xml\n";
    const Case cases[] = {
        {"busy parser", json::array({{{"command", "0x43"}, {"status", "0x80000004"}}}), 17, "", failedLine},
        {"failing command",
         json::array({{{"command", "MOD_NETWORK_SETTINGS"}, {"status", "0x0004"}, {"message", "Bad value"}}}), 1,
         "Script failed \n", ""},
    };
    for (const Case& c : cases) {
        BoardMachine machine;
        machine.board()["responses"] = c.responses;
        machine.save();
        writeFile(machine.file("rename.xml"), renameScript);
        const KelvatRun run = machine.run({"-f", "rename.xml", "-l", "log.txt"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.out << run.err;
        EXPECT_EQ(run.out, std::string(banner) + demoFirmwareLine + c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

TEST(KelvatVykHostFiles, TheBoardReadsAndWritesOnlyTheFilesItMayOpen)
{
    BoardMachine machine;
    const std::string source = machine.file("certificate.pem");
    writeFile(source, std::string(5000, 'c') + "end");
    machine.board()["hostFiles"] = json::array({
        {{"name", source}, {"mode", "rb"}, {"action", "read"}},
        {{"name", machine.file("written.txt")}, {"mode", "w"}, {"action", "write"}, {"data", "from the board"}},
        {{"name", machine.file("refused.txt")}, {"mode", "wx"}, {"action", "write"}, {"data", "never"}},
        {{"name", machine.file("stray.txt")}, {"mode", "w"}, {"action", "write"}, {"data", "stray"}, {"handle", "0x777"}},
    });
    machine.save();
    writeFile(machine.file("rename.xml"), renameScript);
    const KelvatRun run = machine.run({"-f", "rename.xml"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const json files = machine.saved()["managementBoard"]["hostFiles"];
    ASSERT_EQ(files.size(), 4U);
    std::string hex;
    for (unsigned char byte : std::string(5000, 'c') + "end") {
        static const char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    std::string received = files[0].value("receivedHex", "");
    for (char& digit : received)
        digit = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
    EXPECT_EQ(received, hex);
    EXPECT_EQ(readFile(machine.file("written.txt")), "from the board");
    EXPECT_FALSE(std::filesystem::exists(machine.file("refused.txt")));
    // A handle kelvat never handed out reaches no file: the opened one stays empty.
    EXPECT_EQ(readFile(machine.file("stray.txt")), "");
}
