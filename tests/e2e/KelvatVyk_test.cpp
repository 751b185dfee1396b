// kelvat on the emulated Vyk board: captures, scripts, host files and the channel's failures,
// each run on a fresh copy of a machine file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KelvatRun.h"
#include "support/FileText.h"

namespace {

using TestSupport::fileText;

using nlohmann::json;

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of a machine file with changes to its management board, in kelvat's working folder.
class BoardMachine {
public:
    explicit BoardMachine(const json& changes = json::object(), const std::string& machine = "demo.json")
        : m_machine(json::parse(fileText(std::string(KELVAT_MACHINES) + "/" + machine))), m_run(m_machine.dump(2))
    {
        changeBoard(changes);
    }

    // Merges the changes into the board's description and writes the machine file again.
    void changeBoard(const json& changes)
    {
        m_machine["managementBoard"].update(changes);
        m_run.write("machine.json", m_machine.dump(2));
    }
    E2E::KelvatOutcome run(const std::vector<std::string>& arguments) const { return m_run.run(arguments); }
    json saved() const { return json::parse(m_run.read("machine.json")); }
    std::string file(const std::string& name) const { return m_run.path(name); }

private:
    json m_machine;
    E2E::KelvatRun m_run;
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
    return fileText(std::string(KELVAT_TEST_DATA) + "/kelvat/vyk/" + name);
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
        BoardMachine machine(c.changes);
        const std::string before = fileText(machine.file("machine.json"));
        const E2E::KelvatOutcome run = machine.run({"-w", "out.xml"});
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, std::string(banner) + demoFirmwareLine
                               + "Management Processor configuration is successfully written to file \"out.xml\"\n")
            << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_EQ(withFixedGenerationLine(fileText(machine.file("out.xml"))), expected("demo-capture.xml")) << c.name;
        EXPECT_EQ(fileText(machine.file("machine.json")), before) << c.name << ": a capture changes nothing";
    }
}

// Every node held by another process: the channel cannot be created for a reason other than a
// missing node, which detection reports as a general system error.
TEST(KelvatVykCapture, EveryNodeBusyIsAGeneralSystemError)
{
    BoardMachine machine(json{{"busyNodes", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}});
    const E2E::KelvatOutcome run = machine.run({"-w", "out.xml"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, "ERROR: A general system error occurred while detecting Management Processor. \n"
                       "ACTION REQUIRED: Check if Vyk and Vyk driver are up and running.\n");
    EXPECT_FALSE(std::filesystem::exists(machine.file("out.xml")));
}

TEST(KelvatVykScript, AScriptSentWithFChangesWhatTheNextCaptureShows)
{
    BoardMachine machine;
    writeFile(machine.file("rename.xml"), renameScript);
    const E2E::KelvatOutcome sent = machine.run({"-f", "rename.xml", "-l", "log.txt"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find("Script succeeded \n"), std::string::npos) << sent.out;
    EXPECT_EQ(sent.err, "");
    EXPECT_EQ(machine.saved()["managementBoard"]["network"]["DNS_NAME"], "renamed-mp");

    const E2E::KelvatOutcome captured = machine.run({"-w", "after.xml"});
    EXPECT_EQ(captured.exitCode, 0);
    std::string capture = expected("demo-capture.xml");
    const std::string from = "<DNS_NAME VALUE = \"demo-mp\"/>";
    capture.replace(capture.find(from), from.size(), "<DNS_NAME VALUE = \"renamed-mp\"/>");
    EXPECT_EQ(withFixedGenerationLine(fileText(machine.file("after.xml"))), capture);
}

TEST(KelvatVykScript, ACaptureSentBackWithAPasswordReplaysTheAccounts)
{
    BoardMachine machine;
    ASSERT_EQ(machine.run({"-w", "capture.xml"}).exitCode, 0);
    // Without a value for the accounts' password variable the script cannot be read.
    const E2E::KelvatOutcome missing = machine.run({"-f", "capture.xml"});
    EXPECT_EQ(missing.exitCode, 16);
    EXPECT_EQ(missing.err.find("Error processing the XML file"), std::string::npos) << missing.err;

    const E2E::KelvatOutcome replayed = machine.run({"-f", "capture.xml", "-s", "user_password=N3wSecret", "-l", "log.txt"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("Script succeeded \n"), std::string::npos);
    EXPECT_EQ(fileText(machine.file("log.txt")).find("N3wSecret"), std::string::npos);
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
        BoardMachine machine(json{{"responses", c.responses}});
        writeFile(machine.file("rename.xml"), renameScript);
        const E2E::KelvatOutcome run = machine.run({"-f", "rename.xml", "-l", "log.txt"});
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
    machine.changeBoard({{"hostFiles", json::array({
        {{"name", source}, {"mode", "rb"}, {"action", "read"}},
        {{"name", machine.file("written.txt")}, {"mode", "w"}, {"action", "write"}, {"data", "from the board"}},
        {{"name", machine.file("refused.txt")}, {"mode", "wx"}, {"action", "write"}, {"data", "never"}},
        {{"name", machine.file("stray.txt")}, {"mode", "w"}, {"action", "write"}, {"data", "stray"}, {"handle", "0x777"}},
    })}});
    writeFile(machine.file("rename.xml"), renameScript);
    const E2E::KelvatOutcome run = machine.run({"-f", "rename.xml"});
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
    EXPECT_EQ(fileText(machine.file("written.txt")), "from the board");
    EXPECT_FALSE(std::filesystem::exists(machine.file("refused.txt")));
    // A handle kelvat never handed out reaches no file: the opened one stays empty.
    EXPECT_EQ(fileText(machine.file("stray.txt")), "");
}

TEST(KelvatVykScript, VerboseResponsesAndDebugLinesOfTheTransfer)
{
    const char readScript[] = "<TAVCL VERSION=\"2.1\">\n <LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">\n"
                              "  <DIR_INFO MODE=\"read\">\n   <GET_DIR_CONFIG/>\n  </DIR_INFO>\n </LOGIN>\n</TAVCL>\n";
    struct Case {
        std::vector<std::string> options;
        bool rawResponse;
        bool debugLines;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"-v"}, true, false},
        {{"-d", "1"}, false, false},
        {{"-d", "2"}, false, true},
    };
    for (const Case& c : cases) {
        BoardMachine machine;
        writeFile(machine.file("read.xml"), readScript);
        std::vector<std::string> arguments{"-f", "read.xml", "-l", "log.txt"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const E2E::KelvatOutcome run = machine.run(arguments);
        const std::string log = fileText(machine.file("log.txt"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(log.find("<DIR_SERVER_ADDRESS VALUE=\"ldap.example.net\"/>"), std::string::npos) << log;
        EXPECT_EQ(log.find("STATUS=\"0x0000\"") != std::string::npos, c.rawResponse) << log;
        EXPECT_EQ(run.err.find("Received Response.\n") != std::string::npos, c.debugLines) << run.err;
        if (c.debugLines)
            EXPECT_NE(run.err.find("Reached end of file.\n"), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "");
    }
}
