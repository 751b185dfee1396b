// The diag command run by the built program on copies of simulated machines: the archive it
// writes opens with the system's unzip, holds its entries in order, and each entry is what its
// format says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <nlohmann/json.hpp>

#include "FaultyMachine.h"
#include "MachineCopy.h"
#include "MountedFileSystem.h"
#include "ShellCommand.h"
#include "StovaneProcess.h"
#include "support/RefusalTexts.h"

namespace {

using E2E::contains;
using E2E::contentOf;
using E2E::run;
using Names = std::vector<std::string>;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string LOGS_MACHINE = std::string(STOVANE_TEST_DATA) + "/diag/serial-logs.json";
// The demo machine whose controllers garble, cut short or refuse some of their commands.
const std::string FAILING_MACHINE = std::string(STOVANE_TEST_DATA) + "/diag/failing-commands.json";

using E2E::Shell;
using E2E::shell;

// A text without its blanks and line ends, so that an error message compares whatever the
// wrapping of its long lines.
std::string unwrapped(const std::string& text)
{
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\n') {
            kept += c;
        }
    }
    return kept;
}

Names lines(const std::string& text)
{
    Names found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        found.push_back(line);
    }
    return found;
}

class DiagReportTest : public ::testing::Test {
protected:
    // Runs the diag command on a copy of the machine; the archive goes into the copy's folder.
    E2E::RunResult diag(const std::string& machine, const std::string& command)
    {
        const std::string original = contentOf(machine);
        const E2E::RunResult result = run(m_copy.onCopyOf(machine, {command}));
        EXPECT_EQ(contentOf(m_copy.folder().file("machine.json")), original) << "diag changes nothing";
        return result;
    }

    std::string archive() const { return m_copy.folder().file("report.zip"); }

    // The names in the copy's folder but the machine file's own, hidden ones included.
    Names folderNames() const
    {
        Names names;
        for (const auto& file : std::filesystem::directory_iterator(m_copy.folder().path())) {
            const std::string name = file.path().filename().string();
            if (name.rfind("machine.json", 0) != 0) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string fileCommand(const std::string& prefix) const { return prefix + " diag file=" + archive(); }

    Names entries() const { return lines(shell("unzip -Z1 '" + archive() + "'").output); }
    std::string entry(const std::string& name) const { return E2E::archiveEntry(archive(), name); }

    void expectIntact() const
    {
        const Shell test = shell("unzip -tq '" + archive() + "' 2>&1");
        EXPECT_EQ(test.status, 0) << test.output;
    }

    // Every entry but the checksum entry has its line, in archive order.
    void expectChecksumLines() const
    {
        const Names names = entries();
        const Names checksums = lines(entry("report.checksum"));
        ASSERT_EQ(checksums.size() + 1, names.size());
        for (std::size_t index = 0; index < checksums.size(); ++index) {
            const std::string& line = checksums[index];
            char length[9];
            std::snprintf(length, sizeof length, "%08zX", entry(names[index]).size());
            EXPECT_EQ(line.rfind(names[index] + ":" + length + ":", 0), 0u) << line;
            EXPECT_EQ(line.size(), names[index].size() + 19) << line;
            EXPECT_EQ(line.back(), ';') << line;
        }
    }

    E2E::MachineCopy m_copy{"stovane-diag"};
};

// Runs the program to its end with a limit on the size of the files it writes, its output
// dropped; with `ignoreLimitSignal` a write beyond the limit fails with EFBIG, without it the
// signal of the limit kills the process. The exit status, or 128 + the number of that signal.
int runWithFileSizeLimit(const E2E::Launch& launch, rlim_t bytes, bool ignoreLimitSignal)
{
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(126);
        std::signal(SIGXFSZ, ignoreLimitSignal ? SIG_IGN : SIG_DFL);
        E2E::StovaneProcess::execute(launch);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void expectWellFormedXml(const std::string& xml)
{
    xmlDocPtr document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "YORReport.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(document, nullptr) << "YORReport.xml is not well-formed";
    const xmlNode* root = xmlDocGetRootElement(document);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "YORReport");
    xmlFreeDoc(document);
}

TEST_F(DiagReportTest, TheFullReportOfTheDemoMachine)
{
    const E2E::RunResult result = diag(DEMO_MACHINE, fileCommand("ctrl all"));
    EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n");
    EXPECT_EQ(result.status, 0);
    expectIntact();
    EXPECT_EQ(entries(), (Names{"YORReport.txt", "YORReport.xml", "YORReport.htm", "report.checksum"}));
    expectChecksumLines();
    const std::string xml = entry("YORReport.xml");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<YORReport>", 0), 0u) << xml.substr(0, 80);
    expectWellFormedXml(xml);

    const Names text = lines(entry("YORReport.txt"));
    ASSERT_GT(text.size(), 6u);
    EXPECT_EQ(text[0].rfind("ZAM-CLI Version", 0), 0u) << text[0];
    EXPECT_EQ(text[1], "Diagnostic Module Version               6.2.25.0");
    EXPECT_EQ(text[2].rfind("REVEVAD Version", 0), 0u) << text[2];
    EXPECT_EQ(text[3].rfind("Time Generated", 0), 0u) << text[3];
    const std::string whole = entry("YORReport.txt");
    EXPECT_TRUE(contains(whole, "\r\nDevice Summary:\r\n"));
    EXPECT_TRUE(contains(whole, "\r\nConsolidated Error Report:\r\n"));
    EXPECT_TRUE(contains(whole, "Message: The physical drive has failed.")) << "the demo machine's failed drive";
    EXPECT_TRUE(contains(whole, "Drive Cage on Port 1E")) << "the storage system's devices";

    const std::string page = entry("YORReport.htm");
    EXPECT_FALSE(contains(page, "<!.DiagHtmlOutput>"));
    EXPECT_TRUE(contains(page, "YORReportTop")) << "the viewer page holds the report's HTML fragment";
    EXPECT_FALSE(contains(page, "by clicking on the \"Save Report\" button below"));
}

// The report's XML, asked with XPath: the texts that an expression selects, in document order.
class XmlReport {
public:
    explicit XmlReport(const std::string& xml)
        : m_document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "YORReport.xml", nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING))
    {
    }
    ~XmlReport() { xmlFreeDoc(m_document); }
    XmlReport(const XmlReport&) = delete;
    XmlReport& operator=(const XmlReport&) = delete;

    bool parsed() const { return m_document != nullptr; }

    Names texts(const std::string& expression) const
    {
        Names found;
        xmlXPathContextPtr context = xmlXPathNewContext(m_document);
        xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context);
        if (result != nullptr && result->nodesetval != nullptr) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
                found.emplace_back(reinterpret_cast<const char*>(content));
                xmlFree(content);
            }
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return found;
    }

private:
    xmlDocPtr m_document;
};

TEST_F(DiagReportTest, TheDemoMachinesDecoratedMembersCarryTheirMeanings)
{
    ASSERT_EQ(diag(DEMO_MACHINE, fileCommand("ctrl all")).status, 0);
    const XmlReport report(entry("YORReport.xml"));
    ASSERT_TRUE(report.parsed());
    const std::string slot4 = "//Device[@marketingName='Vantis Mundal in slot 4']";
    const std::string interimDrive = "//Device[@marketingName='Logical Drive 3'][.//MetaProperty[@id='Unit Status']"
                                     "[@value='0x03']]";
    struct Case {
        const char* label;
        std::string expression;
        Names texts;
    };
    const Case cases[] = {
        {"a capability bit of the identify data",
         slot4 + "/MetaStructure[@id='Identify Controller']/MetaPropertyStructure[@id='More Controller Flags']"
                 "/MetaStructure/MetaProperty/@value",
         {"5", "Controller implements SAS changes documented in the firmware spec", "Informational"}},
        {"the name of that bit's meaning",
         slot4 + "//MetaPropertyStructure[@id='More Controller Flags']/MetaStructure/MetaProperty[2]/@id",
         {"Controller Flag"}},
        {"the controller's mode",
         slot4 + "/MetaStructure[@id='Identify Controller']/MetaProperty[@id='Current Controller Mode']/@metaValue",
         {"Not Redundant"}},
        {"the unit status of the drive in interim recovery, with its severity",
         interimDrive + "//MetaProperty[@id='Unit Status']/@*[name()='metaValue' or name()='statusLevel']",
         {"3", "Warning"}},
        {"a drive's stamp and speed",
         "//Device[@marketingName='Physical Drive (600.0 GB SAS) 1I:1:1']/MetaStructure[@id='Physical Drive Status']"
         "/MetaProperty[@id='Tarsel Drive Stamped' or @id='RPM']/@metaValue",
         {"Not Stamped For Monitoring", "10000 RPM"}},
        {"a drive map bit names its drive",
         slot4 + "/MetaStructure[@id='Identify Controller']/MetaPropertyStructure[@id='Big Drive Present Map']"
                 "/MetaStructure[MetaProperty[@id='Position'][@value='3']]/MetaProperty[@id='Device']/@value",
         {"Physical Drive (480.0 GB Solid State SAS) 1I:1:4"}},
        {"entries of a member table without a name",
         "//MetaPropertyStructure/MetaStructure/MetaProperty[@id='']", {}},
        {"empty meanings of members whose value is not all zero bytes",
         "//MetaProperty[@metaValue=''][not(starts-with(@value, 'All Zeroes'))]/@id", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(report.texts(c.expression), c.texts) << c.label << ": " << c.expression;
    }
    for (const char* rendering : {"YORReport.txt", "YORReport.htm"}) {
        EXPECT_TRUE(contains(entry(rendering), "Controller implements SAS changes documented in the firmware spec"))
            << rendering;
    }
}

TEST_F(DiagReportTest, TheControllersSerialOutputLogsFollowTheRenderings)
{
    const E2E::RunResult result = diag(LOGS_MACHINE, fileCommand("ctrl all"));
    EXPECT_EQ(result.status, 0) << result.output;
    expectIntact();
    EXPECT_EQ(entries(), (Names{"YORReport.txt", "YORReport.xml", "slot.2", "slot.2.old", "YORReport.htm",
                                "report.checksum"}));
    EXPECT_EQ(entry("slot.2"), "POST: controller in slot 2 ready\nself test passed\n");
    EXPECT_EQ(entry("slot.2.old"), "previous boot\n");
    expectChecksumLines();
}

TEST_F(DiagReportTest, OneControllerReportsOnlyItsOwnDevicesAndLogs)
{
    const E2E::RunResult result = diag(LOGS_MACHINE, fileCommand("ctrl slot=2"));
    EXPECT_EQ(result.status, 0) << result.output;
    expectIntact();
    EXPECT_EQ(entries(), (Names{"YORReport.txt", "YORReport.xml", "slot.2", "slot.2.old", "YORReport.htm",
                                "report.checksum"}));
    const std::string xml = entry("YORReport.xml");
    expectWellFormedXml(xml);
    EXPECT_TRUE(contains(xml, "AC:PBKUD0BRH1A2B3")) << "the controller in slot 2";
    EXPECT_FALSE(contains(xml, "AC:PDNMF0ARH8Q4L1")) << "the controller in slot 4";
    EXPECT_FALSE(contains(xml, "SS:2S6520B123")) << "the storage system";
}

TEST_F(DiagReportTest, TheSolidStateWearReport)
{
    const E2E::RunResult result = diag(DEMO_MACHINE, fileCommand("ctrl all") + " ssdrpt=on");
    EXPECT_EQ(result.status, 0) << result.output;
    expectIntact();
    EXPECT_EQ(entries(), (Names{"VantisSSDWearGaugeReport.txt", "VantisSSDWearGaugeReport.htm",
                                "VantisSSDWearGaugeReport.json", "report.checksum"}));
    expectChecksumLines();
    const nlohmann::json json = nlohmann::json::parse(entry("VantisSSDWearGaugeReport.json"), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "the wear report's JSON does not parse";
    const std::string text = entry("VantisSSDWearGaugeReport.txt");
    EXPECT_TRUE(contains(text, "\r\nDevice Summary:\r\n"));
    EXPECT_TRUE(contains(text, "Solid State SAS")) << "the solid-state drive of the demo machine";
    EXPECT_FALSE(contains(text, "1000.0 GB SATA")) << "a spinning drive has no section";
}

// The controller in slot 2 answers its INQUIRY garbled and the one in slot 4 cannot identify
// itself: the report holds the others, and the run names the one whose slot the host tells and
// says that another could not be identified.
TEST_F(DiagReportTest, FailingCommandsGiveErrorRecordsAndTheReportIsStillWhole)
{
    const E2E::RunResult result = diag(FAILING_MACHINE, fileCommand("ctrl all"));
    EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n"
                             "\nError: An error occurred when communicating to the controller specified by\n"
                             "       \"slot=2.\" Check hardware and connections.\n\n" +
                                 TestSupport::CONTROLLER_UNIDENTIFIED);
    EXPECT_EQ(result.status, 1);
    expectIntact();
    EXPECT_EQ(entries(), (Names{"YORReport.txt", "YORReport.xml", "YORReport.htm", "report.checksum"}));
    const std::string xml = entry("YORReport.xml");
    expectWellFormedXml(xml);
    EXPECT_TRUE(contains(xml, "statusLevel=\"Critical\"")) << "the failed commands' error records";
    expectChecksumLines();
}

// The controller in slot 4, whose controller parameters it refuses, cannot be identified: the
// report, whose sections each stand for a device that discovery found, holds the others whole,
// and the run names the controller by the slot the host gives it and fails.
TEST_F(DiagReportTest, AControllerTheHostListsButThatCannotBeIdentifiedIsNamedByTheRun)
{
    const E2E::FaultyMachine machine(nlohmann::json::array(
        {{{"kind", "status"}, {"controller", 1}, {"controllerCommand", "0x64"}, {"commandStatus", 4}}}));
    const E2E::RunResult result = diag(machine.file(), fileCommand("ctrl all"));
    EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n"
                             "\nError: An error occurred when communicating to the controller specified by\n"
                             "       \"slot=4.\" Check hardware and connections.\n\n");
    EXPECT_EQ(result.status, 1);
    expectIntact();
    const std::string report = entry("YORReport.txt");
    for (const char* reported : {"   Vantis Quorvel in slot 2\r\n", "   Zoq Malvorth in 2S6520B123\r\n"})
        EXPECT_TRUE(contains(report, reported)) << reported;
    EXPECT_TRUE(machine.unchanged());
}

// A storage system that does not tell which box it is (its subsystem information refused or
// garbled): before, the report left it out and the run ended with status 0; now the run says
// that a controller could not be identified, and nothing of the garbled reply is in the report.
TEST_F(DiagReportTest, AStorageSystemThatCannotBeIdentifiedIsReportedNotLeftOut)
{
    for (const char* kind : {"status", "garbled"}) {
        nlohmann::json fault = {{"kind", kind}, {"controller", 2}, {"controllerCommand", "0x66"}};
        if (std::string(kind) == "status") {
            fault["commandStatus"] = 4;
        }
        const E2E::FaultyMachine machine(nlohmann::json::array({fault}));
        const E2E::RunResult result = diag(machine.file(), fileCommand("ctrl all"));
        EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n" + TestSupport::CONTROLLER_UNIDENTIFIED)
            << kind;
        EXPECT_EQ(result.status, 1);
        expectIntact();
        const std::string xml = entry("YORReport.xml");
        expectWellFormedXml(xml);
        EXPECT_FALSE(contains(xml, "SS:")) << kind << ": no storage system";
        EXPECT_TRUE(contains(xml, "AC:PDNMF0ARH8Q4L1")) << "the controllers of the host are in it";
    }
}

// A controller whose drives could not be identified cannot be read whole: the run says so, and
// the report gives the controller by its own structures alone, without the drives, arrays and
// configuration copies that its reading did not find whole (it named them "Physical Drive 1:",
// in a failed "Parallel SCSI" array, with empty copies).
TEST_F(DiagReportTest, AControllerThatCannotBeReadWholeIsReportedByItselfAlone)
{
    const E2E::FaultyMachine machine(nlohmann::json::array(
        {{{"kind", "status"}, {"controller", 1}, {"controllerCommand", "0x15"}, {"commandStatus", 4}}}));
    const E2E::RunResult result = diag(machine.file(), fileCommand("ctrl all"));
    EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n"
                             "\nError: An error occurred when communicating to the controller specified by\n"
                             "       \"slot=4.\" Check hardware and connections.\n\n");
    EXPECT_EQ(result.status, 1);
    const std::string report = entry("YORReport.txt");
    EXPECT_TRUE(contains(report, "Vantis Mundal in slot 4 : Identify Controller")) << "its own structures";
    for (const char* derived : {"Vantis Mundal in slot 4 : Internal Drive Cage", "Vantis Mundal in slot 4 : SAS Array",
                                "Vantis Mundal in slot 4 : RIS Data Area", "Parallel SCSI", "Physical Drive 1:"})
        EXPECT_FALSE(contains(report, derived)) << derived;
    EXPECT_TRUE(contains(report, "Vantis Quorvel in slot 2 : Internal Drive Cage")) << "the other controllers whole";
}

const std::string OLDER_FAMILY = std::string(STOVANE_SAMPLE_MACHINES) + "/older-family.json";
constexpr char NO_ANSWER[] =
    "The controller did not respond correctly to configuration commands. A hardware failure may have occurred.";

// A controller whose own information could not be read, the devices behind it read whole: the
// older-family controller in slot 7, which its cache problem makes Not OK already, and the
// demo's storage system, which discovers its devices whatever its controller's state.
struct UnreadInformationCase {
    const char* name;
    std::string machine;
    nlohmann::json fault;
    const char* place;   // the controller as the report names it
    const char* heading; // and as the run names it
    Names said;          // under the heading
};

void PrintTo(const UnreadInformationCase& c, std::ostream* out) { *out << c.name; }

nlohmann::json faultOn(nlohmann::json fault, int controller, const char* opcode)
{
    fault["controller"] = controller;
    fault["controllerCommand"] = opcode;
    return fault;
}

const nlohmann::json REFUSED = {{"kind", "status"}, {"commandStatus", 4}};
const nlohmann::json UNANSWERED = {{"kind", "timeout"}, {"seconds", 2}, {"clock", "machine"}};
constexpr char SLOT_7[] = "Vantis Quorvel in slot 7";
constexpr char SLOT_7_HEADING[] = "Vantis Quorvel in Slot 7";
constexpr char STORAGE_SYSTEM[] = "Zoq Malvorth in 2S6520B123";
const char* const NOT_SENT_AFTER_CACHE[] = {
    "Could not read the controller parameters (controller command 0x64: not sent after an earlier read failed)",
    "Could not read the surface analysis settings (controller command 0x70: not sent after an earlier read failed)",
    "Could not read the monitor and performance delay (controller command 0x72: not sent after an earlier read failed)",
};

const UnreadInformationCase UNREAD_INFORMATION_CASES[] = {
    {"SurfaceStatusRefused",
     OLDER_FAMILY,
     faultOn(REFUSED, 2, "0x70"),
     SLOT_7,
     SLOT_7_HEADING,
     {"Could not read the surface analysis settings (controller command 0x70: the command failed)",
      NOT_SENT_AFTER_CACHE[2]}},
    {"SurfaceStatusUnanswered",
     OLDER_FAMILY,
     faultOn(UNANSWERED, 2, "0x70"),
     SLOT_7,
     SLOT_7_HEADING,
     {"Could not read the surface analysis settings (controller command 0x70: the command timed out)",
      NOT_SENT_AFTER_CACHE[2]}},
    {"MonitorDelayRefused",
     OLDER_FAMILY,
     faultOn(REFUSED, 2, "0x72"),
     SLOT_7,
     SLOT_7_HEADING,
     {"Could not read the monitor and performance delay (controller command 0x72: the command failed)"}},
    {"StorageSystemCacheStatusRefused",
     DEMO_MACHINE,
     faultOn(REFUSED, 2, "0xC1"),
     STORAGE_SYSTEM,
     STORAGE_SYSTEM,
     {"Could not read the cache status (controller command 0xC1: the command failed)", NOT_SENT_AFTER_CACHE[0],
      NOT_SENT_AFTER_CACHE[1], NOT_SENT_AFTER_CACHE[2],
      "Could not read the redundancy settings (controller command 0x82: not sent after an earlier read failed)",
      "Could not read the subsystem information (controller command 0x66: not sent after an earlier read failed)"}},
};

// The report's lines of a run of diag on all controllers of the machine, whose result goes to
// `result`.
Names reportOfAll(const E2E::FaultyMachine& machine, E2E::RunResult& result)
{
    const std::string archive = machine.beside("report.zip");
    result = machine.stovane("ctrl all diag file=" + archive);
    return lines(E2E::archiveEntry(archive, "YORReport.txt"));
}

// Of the place's part of the report, the titles of its sections and the rows of its tables of
// device errors (without the tables' own titles, which come with their rows), without trailing
// blanks.
Names sectionsAndErrorsOf(const Names& report, const std::string& place)
{
    constexpr char REPORT_START[] = "Report for ";
    constexpr char ERRORS_TITLE[] = " : Device Error Report";
    Names kept;
    bool inPlace = false;
    bool inRows = false;
    for (std::size_t at = 0; at + 1 < report.size(); ++at) {
        const std::string line = report[at].substr(0, report[at].find_last_not_of(' ') + 1);
        if (line.rfind(REPORT_START, 0) == 0) {
            inPlace = line == REPORT_START + place;
        }
        const bool title = line.rfind(place + " : ", 0) == 0 && report[at + 1].empty();
        if (!inPlace || (title && line.ends_with(ERRORS_TITLE))) {
            continue;
        }
        if (title || (inRows && !line.empty())) {
            kept.push_back(line);
        }
        inRows = (inRows && !line.empty()) || line.rfind("---", 0) == 0;
    }
    return kept;
}

// Before, the report gave such a controller by itself alone, without the sections of its
// devices and of its configuration area and without a word of them, and its device errors did
// not say that it had not responded correctly. Now it keeps every section and entry a healthy
// run gives, the structures it could not read as their error records, and adds that entry; the
// run says what it could not read and fails.
class UnreadControllerInformation : public ::testing::TestWithParam<UnreadInformationCase> {};

TEST_P(UnreadControllerInformation, TheReportKeepsWhatWasReadAndSaysTheControllerDidNotRespond)
{
    const UnreadInformationCase& c = GetParam();
    E2E::RunResult healthyRun;
    const E2E::FaultyMachine healthyMachine(nlohmann::json::array(), c.machine);
    const Names healthy = sectionsAndErrorsOf(reportOfAll(healthyMachine, healthyRun), c.place);
    ASSERT_EQ(healthyRun.status, 0) << healthyRun.output;
    E2E::RunResult result;
    const E2E::FaultyMachine machine(nlohmann::json::array({c.fault}), c.machine);
    Names faulted = sectionsAndErrorsOf(reportOfAll(machine, result), c.place);
    const auto noAnswer = [](const std::string& row) { return row.ends_with(std::string(" Critical ") + NO_ANSWER); };
    EXPECT_TRUE(std::any_of(faulted.begin(), faulted.end(), noAnswer));
    std::erase_if(faulted, noAnswer);
    EXPECT_EQ(faulted, healthy);
    std::string said = std::string("\n") + c.heading + "\n";
    for (const std::string& line : c.said) {
        said += "   " + line + "\n";
    }
    EXPECT_TRUE(contains(result.output, said + "\n")) << result.output;
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Machines, UnreadControllerInformation, ::testing::ValuesIn(UNREAD_INFORMATION_CASES),
                         [](const ::testing::TestParamInfo<UnreadInformationCase>& info) {
                             return std::string(info.param.name);
                         });

// Controllers that were found but could not be identified are reported by the run; the report,
// which cannot show them, does not say that no controllers were detected.
TEST_F(DiagReportTest, ControllersThatCouldNotBeIdentifiedAreNotReportedAsNone)
{
    const E2E::FaultyMachine machine(
        nlohmann::json::array(
            {{{"kind", "status"}, {"controller", 0}, {"controllerCommand", "0x11"}, {"commandStatus", 4}}}),
        "small.json");
    const E2E::RunResult result = diag(machine.file(), fileCommand("ctrl all"));
    EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n" + TestSupport::CONTROLLER_UNIDENTIFIED);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(contains(entry("YORReport.txt"), "No supported controllers were detected")) << entry("YORReport.txt");
}

// An archive that cannot be written whole, because the disk takes no more or the process is
// killed on the way, leaves the archive of an earlier run as it was; a failed write also
// takes its temporary file away.
TEST_F(DiagReportTest, AnArchiveThatCannotBeWrittenWholeLeavesTheEarlierOne)
{
    ASSERT_EQ(diag(DEMO_MACHINE, fileCommand("ctrl all")).status, 0);
    const std::string earlier = contentOf(archive());
    const struct {
        const char* name;
        bool ignoreLimitSignal;
    } cases[] = {{"a write fails", true}, {"the process is killed", false}};
    for (const auto& c : cases) {
        const int status =
            runWithFileSizeLimit(m_copy.onCopyOf(DEMO_MACHINE, {fileCommand("ctrl all")}), 16 * 1024, c.ignoreLimitSignal);
        EXPECT_NE(status, 0) << c.name;
        EXPECT_EQ(contentOf(archive()), earlier) << c.name;
        expectIntact();
        if (c.ignoreLimitSignal) {
            for (const auto& file : std::filesystem::directory_iterator(m_copy.folder().path())) {
                EXPECT_NE(file.path().filename().string().rfind(".report.zip.", 0), 0u) << file.path();
            }
        }
    }
}

// A FIFO named as the archive is refused at once: the command neither waits for a reader nor
// writes into it.
TEST_F(DiagReportTest, AFifoNamedAsTheArchiveIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(archive().c_str(), 0600), 0);
    const E2E::RunResult result = diag(DEMO_MACHINE, fileCommand("ctrl all"));
    EXPECT_TRUE(contains(result.output, "Error: error, Could not open file ")) << result.output;
    EXPECT_TRUE(contains(result.output, "not a regular file")) << result.output;
    EXPECT_FALSE(contains(result.output, "done"));
    EXPECT_EQ(result.status, 1);
    struct stat status {};
    ASSERT_EQ(::lstat(archive().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A target that cannot be written is refused before the report is made: the message names the
// file and the reason, the command fails, the file a link leads to stays as it was and nothing
// is left beside the target.
TEST_F(DiagReportTest, ATargetThatCannotBeWrittenIsNamedWithTheReason)
{
    const std::string victim = m_copy.folder().file("victim.txt");
    std::ofstream(victim) << "the administrator's own\n";
    const std::string link = m_copy.folder().file("link.zip");
    const std::string dangling = m_copy.folder().file("dangling.zip");
    ASSERT_EQ(::symlink("victim.txt", link.c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", dangling.c_str()), 0);
    struct Case {
        const char* name;
        std::string target;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"a link to a file", link, "it is a symbolic link"},
        {"a dangling link", dangling, "it is a symbolic link"},
        {"a missing folder", m_copy.folder().file("missing/report.zip"), "No such file or directory"},
        {"a name over 255 characters", m_copy.folder().file(std::string(256, 'n') + ".zip"), "File name too long"},
    };
    const std::string readOnly = m_copy.folder().file("read-only");
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0755), 0);
    const E2E::Mounted mounted(readOnly, "size=64k", MS_RDONLY);
    if (mounted.mounted()) {
        cases.push_back({"a read-only file system", readOnly + "/report.zip", "Read-only file system"});
    }
    const Names before = folderNames();
    for (const Case& c : cases) {
        const E2E::RunResult result = diag(DEMO_MACHINE, "ctrl slot=4 diag file=" + c.target);
        EXPECT_EQ(result.status, 1) << c.name << "\n" << result.output;
        EXPECT_TRUE(contains(unwrapped(result.output),
                             unwrapped("Error: error, Could not open file " + c.target + ": " + c.reason)))
            << c.name << "\n" << result.output;
        EXPECT_FALSE(contains(result.output, "done")) << c.name;
        EXPECT_EQ(contentOf(victim), "the administrator's own\n") << c.name;
        EXPECT_EQ(std::filesystem::read_symlink(link), "victim.txt") << c.name;
        EXPECT_EQ(folderNames(), before) << c.name;
    }
}

// The archive's temporary file beside the target fits wherever the target's name does.
TEST_F(DiagReportTest, ANameThatFitsIsWrittenHoweverLong)
{
    const std::string target = m_copy.folder().file(std::string(251, 'n') + ".zip");
    const E2E::RunResult result = diag(DEMO_MACHINE, "ctrl slot=4 diag file=" + target);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "done")) << result.output;
    const Shell test = shell("unzip -tq '" + target + "' 2>&1");
    EXPECT_EQ(test.status, 0) << test.output;
}

// A file system that fills up while the archive is written: the message names the file and
// the reason, and the earlier archive stays as it was with nothing left beside it.
TEST_F(DiagReportTest, AnArchiveThatCannotBeWrittenIsNamedWithTheReason)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a file system needs root";
    }
    const std::string small = m_copy.folder().file("small");
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    const E2E::Mounted mounted(small, "size=16k");
    if (!mounted.mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    const std::string target = small + "/report.zip";
    std::ofstream(target) << "earlier archive\n";
    const E2E::RunResult result = diag(DEMO_MACHINE, "ctrl slot=4 diag file=" + target);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(contains(unwrapped(result.output),
                         unwrapped("Error: error, Could not write file " + target + ": No space left on device")))
        << result.output;
    EXPECT_FALSE(contains(result.output, "done"));
    EXPECT_EQ(contentOf(target), "earlier archive\n");
    Names left;
    for (const auto& file : std::filesystem::directory_iterator(small)) {
        left.push_back(file.path().filename().string());
    }
    EXPECT_EQ(left, Names{"report.zip"});
}

TEST_F(DiagReportTest, AFileThatCannotBeWrittenIsReported)
{
    const E2E::RunResult result = diag(DEMO_MACHINE, "ctrl all diag file=" + m_copy.folder().file("missing/report.zip"));
    EXPECT_TRUE(contains(result.output, "Error: error, Could not open file")) << result.output;
    EXPECT_FALSE(contains(result.output, "done"));
    EXPECT_NE(result.status, 0);
}

} // namespace
