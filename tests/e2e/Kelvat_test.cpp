#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "KelvatRun.h"

namespace {

using E2E::KelvatOutcome;
using E2E::KelvatRun;

const std::string banner = "QV Farwatch Online Configuration utility\nVersion 4.0-10\n";
const std::string vyk3Firmware = "Firmware Revision = 1.50 Device type = Vyk 3 Driver name = qvvyk\n";
const std::string rudakFirmware = "Firmware Revision = 1.20 Device type = RUDAK-II Driver name = trsrid\n";
const std::string usageStart = "\nUSAGE:\n  kelvat  -?\n";

// A machine with the given management board (a JSON object, or none) run by `uid`.
std::string machine(const std::string& board, int uid = 0)
{
    std::string text = "{\n  \"user\": {\"name\": \"admin\", \"uid\": " + std::to_string(uid) +
                       "},\n  \"controllers\": []";
    if (!board.empty())
        text += ",\n  \"managementBoard\": " + board;
    return text + "\n}\n";
}

// A Vyk board; `identity` gives its generation marker, device type and firmware.
std::string vykBoard(const std::string& more = "",
                     const std::string& identity = "\"generation\": 3, \"deviceType\": 4, \"firmware\": \"1.50\"")
{
    return "{\"type\": \"vyk\", " + identity + ", \"serverName\": "
           "\"demo-server\", \"serverNumber\": \"USE1234ABC\", \"users\": [{\"name\": \"Administrator\", \"login\": "
           "\"Administrator\", \"password\": \"quindaro\", \"privileges\": [\"ADMIN_PRIV\"]}, {\"name\": \"Olsen\", "
           "\"login\": \"olsen\", \"password\": \"pw\", \"privileges\": [\"REMOTE_CONS_PRIV\"]}]" +
           more + "}";
}

// A board field that makes the board answer `command` with no reply ("none") or another one ("other").
std::string injected(const std::string& command, const std::string& reply)
{
    return ", \"responses\": [{\"command\": \"" + command + "\", \"reply\": \"" + reply + "\"}]";
}

std::string rudakBoard(const std::string& more = "")
{
    return "{\"type\": \"rudak\", \"firmware\": \"1.20\", \"serverName\": \"legacy-server\", \"serverNumber\": "
           "\"USE0987XYZ\"" +
           more + "}";
}

const std::string addUserScript =
    "<TAVCL VERSION=\"2.0\"><LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\"><USER_INFO MODE=\"write\">"
    "<ADD_USER USER_NAME=\"Nina Berg\" USER_LOGIN=\"nina\" PASSWORD=\"%pw%\"/></USER_INFO></LOGIN></TAVCL>\n";

struct RunCase {
    const char* name;
    std::string machine;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class KelvatRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(KelvatRuns, PrintsAndEndsAsTheProgramDoes)
{
    const RunCase& c = GetParam();
    const KelvatRun run(c.machine);
    const KelvatOutcome outcome = run.run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
}

std::string usageText()
{
    return usageStart +
           "  kelvat  -h\n"
           "  kelvat  -m minFw\n"
           "  kelvat  -r [-m minFw ]\n"
           "  kelvat  [-a] -w filename [-m minFw]\n"
           "  kelvat  -g [-m minFw]\n"
           "  kelvat  -f filename [-l filename] [-s namevaluepair] [-v] [-m minFw]\n"
           "  kelvat  -i [-l filename] [-s namevaluepair] [-v] [-m minFw]\n"
           "\n"
           "  -h,  --help           Display this message\n"
           "  -?                    Display this message\n"
           "  -r,  --reset          Reset the Management Processor to factory defaults\n"
           "  -f,  --file           Get/Set Management Processor configuration from \"filename\" \n"
           "  -i,  --input          Get/Set Management Processor configuration from the XML input \n"
           "                        received through the standard input stream.\n"
           "  -w,  --writeconfig    Write the Management Processor configuration to \"filename\"\n"
           "  -a,  --all            Capture complete Management Processor configuration to the file.\n"
           "                        This should be used along with '-w' option\n"
           "  -l,  --log            Log replies to \"filename\"\n"
           "  -v,  --xmlverbose     Display all the responses from Management Processor\n"
           "  -s,  --substitute     Substitute variables present in input config file\n"
           "                        with values specified in \"namevaluepairs\"\n"
           "  -g,  --get_hostinfo   Get the Host information\n"
           "  -m,  --minfwlevel     Minimum firmware level\n";
}

const std::string firmwareTooOld =
    "ERROR: The current Vyk 3 firmware version (1.50) is less than the specified \n\tminimum firmware level.\n"
    "       Version 2.50 or greater is required.\n";

INSTANTIATE_TEST_SUITE_P(
    Kelvat, KelvatRuns,
    ::testing::Values(
        RunCase{"channel_host_info", machine(vykBoard()), {"-g"}, 0,
                banner + vyk3Firmware +
                    "Host Information:\n\t\t\tServer Name: demo-server\n\t\t\tServer Number: USE1234ABC\n",
                ""},
        RunCase{"older_host_info", machine(rudakBoard()), {"--get_hostinfo"}, 0,
                banner + rudakFirmware +
                    "Host Information:\n\t                Server Name: legacy-server\n\t\t\tServer Number: USE0987XYZ\n",
                ""},
        RunCase{"older_host_info_older_layout", machine(rudakBoard(", \"olderHostLayout\": true")), {"-g"}, 0,
                banner + rudakFirmware +
                    "Host Information:\n\t                Server Name: legacy-server\nServer Number: USE0987XYZ\n",
                ""},
        RunCase{"no_arguments", machine(vykBoard()), {}, 11, banner + vyk3Firmware + usageText(), ""},
        RunCase{"help", machine(vykBoard()), {"-h"}, 0, banner + vyk3Firmware + usageText(), ""},
        RunCase{"unknown_option", machine(rudakBoard()), {"-x"}, 11, banner + rudakFirmware + usageText(), ""},
        RunCase{"syntax_error", machine(vykBoard()), {"-l", "log.txt"}, 11, banner + vyk3Firmware + usageText(),
                "Error: Syntax Error.\n"},
        RunCase{"minimum_firmware_alone", machine(vykBoard()), {"-m", "1.50"}, 0, banner + vyk3Firmware, ""},
        RunCase{"minimum_firmware_too_high", machine(vykBoard()), {"-m", "2.5", "-g"}, 8, banner, firmwareTooOld},
        RunCase{"minimum_firmware_not_numeric", machine(vykBoard()), {"-m", "1,5"}, 9, banner + usageText(),
                "ERROR: Please specify firmware level as numeric input.\n"},
        RunCase{"not_root", machine(vykBoard(), 500), {"-h"}, 7, banner,
                banner + "You are not a root/superuser. Only root/superuser can access the utility.\n"},
        RunCase{"no_board", machine(""), {"-h"}, 2, banner + banner,
                "ERROR:  Could not find the Management Processor Device Node.\n\tPlease check if the Vyk driver "
                "module is installed and running properly.\n\tACTION REQUIRED: Install/Re-install qv Farwatch "
                "driver package('qv-vyk' RPM) for Vyk. \n"},
        RunCase{"flash_in_progress", machine(vykBoard(", \"flashInProgress\": true")), {"-g"}, 3,
                banner + vyk3Firmware, "Firmware flash is in progress.Please wait for a while.\n"},
        RunCase{"management_disabled", machine(vykBoard(", \"managementEnabled\": false")), {"-g"}, 5,
                banner + vyk3Firmware,
                banner + "Vyk Farwatch functionality is Disabled.\nPlease enable Farwatch functionality before "
                         "using this software.\nTo Enable Farwatch functionality \n\tSet Vyk Security Override "
                         "Switch to ON and \n\tUse Vyk ROM-based Setup Utility or Vyk Browser interface to enable "
                         "farwatch functionality.\n\n"},
        RunCase{"first_older_model", machine(rudakBoard(", \"firstModel\": true")), {"-g"}, 8, banner + banner,
                "ERROR: KELVAT doesn't support RUDAK Card\n"},
        RunCase{"unknown_hardware", machine(vykBoard("", "\"generation\": 0, \"deviceType\": 7, \"firmware\": \"1.50\"")), {"-g"}, 8,
                banner + "Unknown hardware revision.\n", ""},
        RunCase{"capture_all_on_older_board", machine(rudakBoard()), {"-a", "-w", "all.xml"}, 11,
                banner + rudakFirmware,
                "ERROR: Capturing the complete configuration is not supported on RUDAK II.\n"},
        RunCase{"verbose_with_capture_all", machine(vykBoard()), {"-a", "-v", "-w", "all.xml"}, 11,
                banner + vyk3Firmware + usageText(),
                "Error: Verbose option is not supported while capturing all configuration.\n"},
        RunCase{"vyk4_whatever_the_device_type", machine(vykBoard("", "\"generation\": 4, \"deviceType\": 9, \"firmware\": \"1.50\"")),
                {"-m", "1.00"}, 0, banner + "Firmware Revision = 1.50 Device type = Vyk 4 Driver name = qvvyk\n", ""},
        RunCase{"vyk2", machine(vykBoard("", "\"generation\": 0, \"deviceType\": 2, \"firmware\": \"1.50\"")), {"-m", "1"}, 0,
                banner + "Firmware Revision = 1.50 Device type = Vyk 2 Driver name = qvvyk\n", ""},
        RunCase{"unidentified_generation_keeps_the_detection_level",
                machine(vykBoard("", "\"generation\": 3, \"deviceType\": 9, \"firmware\": \"1.40\"")), {"-g"}, 8,
                banner,
                "ERROR: The current Vyk firmware version (1.40) is less than the specified \n\tminimum firmware "
                "level.\n       Version 1.41 or greater is required.\n"},
        RunCase{"firmware_equal_to_the_level_passes",
                machine(vykBoard("", "\"generation\": 0, \"deviceType\": 4, \"firmware\": \"1.05\"")), {"-m", "0"}, 0,
                banner + "Firmware Revision = 1.05 Device type = Vyk 3 Driver name = qvvyk\n", ""},
        RunCase{"management_query_unanswered", machine(vykBoard(injected("0x67", "none"))), {"-g"}, 10,
                banner + vyk3Firmware,
                "ERROR: Error communicating with VYK\nERROR: Unable to communicate with the Management Processor.\n" +
                    banner + "Could not get status of the Farwatch Functionality\n"},
        RunCase{"flash_query_unanswered", machine(vykBoard(injected("0x50", "none"))), {"-g"}, 4,
                banner + vyk3Firmware,
                "\nTrsCiRecv() failed (21,15h) ERROR: General error detected while checking firmware flash\n"},
        RunCase{"status_answered_for_another_command", machine(vykBoard(injected("0x02", "other"))), {"-g"}, 8,
                banner + banner, "ERROR: Unable to communicate with the Management Processor.\n"},
        RunCase{"host_information_answered_for_another_command", machine(vykBoard(injected("0x04", "other"))),
                {"-g"}, 11, banner + vyk3Firmware, "ERROR: Unable to retrieve Host/Server information\n"},
        RunCase{"channel_reset", machine(vykBoard()), {"-r"}, 0,
                banner + vyk3Firmware +
                    "Resetting to Factory Defaults...This takes upto 60 seconds.\nThe Management Processor has "
                    "been rebooted.\n",
                ""},
        RunCase{"reset", machine(rudakBoard()), {"-r"}, 0,
                banner + rudakFirmware +
                    "Resetting to Factory Defaults...This takes upto 60 seconds.\nThe Management Processor has "
                    "been rebooted.\n",
                ""}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

bool wellFormed(const std::string& text)
{
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "capture.xml", nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool parsed = document != nullptr;
    xmlFreeDoc(document);
    return parsed;
}

class KelvatScripts : public ::testing::TestWithParam<std::string> {};

// Both families: a script sent with -f changes what the next capture shows, and the value of a
// variable given with -s is never printed or logged.
TEST_P(KelvatScripts, AScriptChangesTheNextCapture)
{
    const KelvatRun run(machine(GetParam()));
    run.write("add-user.xml", addUserScript);
    const KelvatOutcome sent =
        run.run({"-f", "add-user.xml", "-d", "3", "-l", "replies.log", "-s", "pw=Secret-Value-1"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.out.substr(sent.out.size() - 18), "Script succeeded \n");
    for (const std::string& text : {sent.out, sent.err, run.read("replies.log")})
        EXPECT_EQ(text.find("Secret-Value-1"), std::string::npos) << text;

    const KelvatOutcome captured = run.run({"-w", "capture.xml"});
    EXPECT_EQ(captured.exitCode, 0) << captured.err;
    EXPECT_NE(captured.out.find("Management Processor configuration is successfully written to file \"capture.xml\"\n"),
              std::string::npos);
    const std::string capture = run.read("capture.xml");
    EXPECT_NE(capture.find("    USER_LOGIN = \"nina\"\n"), std::string::npos) << capture;
    EXPECT_NE(capture.find("    PASSWORD = \"%user_password%\">\n"), std::string::npos);
    EXPECT_TRUE(wellFormed(capture)) << capture;
}

TEST_P(KelvatScripts, AMissingVariableStopsTheScriptWithItsOwnMessage)
{
    const KelvatRun run(machine(GetParam()));
    run.write("add-user.xml", addUserScript);
    const KelvatOutcome sent = run.run({"-f", "add-user.xml"});
    EXPECT_EQ(sent.exitCode, GetParam().find("rudak") != std::string::npos ? 255 : 16);
    EXPECT_EQ(sent.err, "Please specify a value for variable %pw% in the xml file.\n");
}

TEST_P(KelvatScripts, AValueLongerThanAScriptPacketIsRefused)
{
    const KelvatRun run(machine(GetParam()));
    run.write("add-user.xml", addUserScript);
    const std::string value(3000, 'v');
    const KelvatOutcome sent = run.run({"-f", "add-user.xml", "-s", "pw=" + value});
    EXPECT_EQ(sent.exitCode, GetParam().find("rudak") != std::string::npos ? 255 : 16);
    EXPECT_EQ(sent.err, "ERROR: The value of variable %pw% does not fit into one script packet.\n");
    EXPECT_EQ(sent.out.find("vvvvvvvvvv"), std::string::npos);
}

TEST_P(KelvatScripts, StandardInputIsSentFromATemporaryCopyThatIsRemoved)
{
    const KelvatRun run(machine(GetParam()));
    const std::vector<std::string> before = run.files();
    const KelvatOutcome sent = run.run({"-i", "-s", "pw=x1"}, addUserScript);
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.out.find("Script succeeded \n"), std::string::npos);
    EXPECT_EQ(run.files(), before);
}

TEST_P(KelvatScripts, AnOptionErrorAfterTheStandardInputCopyStillRemovesIt)
{
    const KelvatRun run(machine(GetParam()));
    const std::vector<std::string> before = run.files();
    const KelvatOutcome sent = run.run({"-i", "-s", "pw"}, addUserScript);
    EXPECT_EQ(sent.exitCode, 11);
    EXPECT_EQ(sent.err.rfind("ERROR: The argument to the -s or --subtitute option is not in correct format.\n", 0), 0U)
        << sent.err;
    EXPECT_EQ(run.files(), before);
}

TEST_P(KelvatScripts, AFailedCommandFailsTheScript)
{
    const KelvatRun run(machine(GetParam()));
    run.write("delete.xml", "<TAVCL VERSION=\"2.0\"><LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">"
                            "<USER_INFO MODE=\"write\"><DELETE_USER USER_LOGIN=\"nobody-here\"/></USER_INFO>"
                            "</LOGIN></TAVCL>\n");
    const KelvatOutcome sent = run.run({"-f", "delete.xml", "-l", "replies.log"});
    EXPECT_EQ(sent.exitCode, 1);
    EXPECT_EQ(sent.out.substr(sent.out.size() - 15), "Script failed \n");
    EXPECT_NE(run.read("replies.log").find("<!-- ERROR :      STATUS= 0x0051\n"), std::string::npos)
        << run.read("replies.log");
}

INSTANTIATE_TEST_SUITE_P(Kelvat, KelvatScripts, ::testing::Values(vykBoard(), rudakBoard()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.find("rudak") != std::string::npos ? "older_board" : "channel_board";
                         });

TEST(KelvatResetNotice, AScriptThatResetsTheBoardWaitsWithTheSpinner)
{
    const KelvatRun run(machine(vykBoard()));
    run.write("network.xml", "<TAVCL VERSION=\"2.0\"><LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">"
                             "<TAV_INFO MODE=\"write\"><MOD_NETWORK_SETTINGS><DNS_NAME VALUE=\"new-mp\"/>"
                             "</MOD_NETWORK_SETTINGS></TAV_INFO></LOGIN></TAVCL>\n");
    const KelvatOutcome sent = run.run({"-f", "network.xml"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    std::string spinner = "\nPlease wait while the firmware is reset. This might take a minute   ";
    for (int round = 0; round < 15; ++round)
        spinner += "\b\b| \b\b/ \b\b-- \b\b\b\\ ";
    spinner += "\b\b  \nScript succeeded \n";
    ASSERT_GE(sent.out.size(), spinner.size());
    EXPECT_EQ(sent.out.substr(sent.out.size() - spinner.size()), spinner);
}

TEST(KelvatReplayableCapture, WritesAWellFormedWriteScriptAndLeavesNoTemporaryFiles)
{
    const KelvatRun run(machine(vykBoard()));
    const std::vector<std::string> before = run.files();
    const KelvatOutcome captured = run.run({"-a", "-w", "all.xml"});
    EXPECT_EQ(captured.exitCode, 0) << captured.err;
    EXPECT_EQ(captured.out, banner + vyk3Firmware +
                                "Management Processor configuration is successfully written to file \"all.xml\"\n");
    const std::string capture = run.read("all.xml");
    EXPECT_TRUE(wellFormed(capture)) << capture;
    EXPECT_EQ(capture.rfind("<!-- KELVAT VERSION = \"4.0-10.0\" -->\n<!-- Device: Vyk3  Firmware Version : 1.50 -->\n"
                            "<TAVCL VERSION=\"2.0\">",
                            0),
              0U)
        << capture;
    EXPECT_NE(capture.find("<LOGIN USER_LOGIN=\"admin\" PASSWORD=\"quindaro\">"), std::string::npos);
    EXPECT_NE(capture.find("PASSWORD=\"%user_password%\""), std::string::npos);
    EXPECT_EQ(capture.find("MAC_ADDRESS"), std::string::npos);
    std::vector<std::string> after = before;
    after.push_back("all.xml");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(run.files(), after);
}

TEST(KelvatReplayableCapture, LeavesOutARejectedDiagnosticPortResponse)
{
    const KelvatRun run(machine(vykBoard(
        ", \"responses\": [{\"command\": \"GET_DIAGPORT_SETTINGS\", \"status\": \"0x0001\", \"message\": \"no\"}]")));
    const KelvatOutcome captured = run.run({"-a", "-w", "all.xml"});
    EXPECT_EQ(captured.exitCode, 0) << captured.err;
    const std::string capture = run.read("all.xml");
    EXPECT_TRUE(wellFormed(capture)) << capture;
    EXPECT_EQ(capture.find("DIAGPORT"), std::string::npos) << capture;
    EXPECT_NE(capture.find("MOD_NETWORK_SETTINGS"), std::string::npos);
}

TEST(KelvatReplayableCapture, AFailedSendFailsTheCaptureAndLeavesNothingBehind)
{
    const KelvatRun run(machine(vykBoard(", \"responses\": [{\"command\": \"0x43\", \"status\": \"0x80000004\"}]")));
    const std::vector<std::string> before = run.files();
    const KelvatOutcome captured = run.run({"-a", "-w", "all.xml"});
    EXPECT_EQ(captured.exitCode, 11);
    EXPECT_NE(captured.err.find("ERROR: Failed to capture the configuration."), std::string::npos) << captured.err;
    EXPECT_EQ(captured.out.find("successfully written"), std::string::npos);
    EXPECT_EQ(run.files(), before);
}

// A capture never holds a password the board keeps: not the directory object's, written empty,
// and no account's, each of which carries the variable that -s fills in when it is sent back.
TEST(KelvatCaptures, NoCaptureHoldsAPasswordOfTheBoard)
{
    const std::string secrets = ", \"directory\": {\"DIR_OBJECT_PASSWORD\": \"Dir-Secret-91\", \"DIR_SERVER_ADDRESS\": "
                                "\"ldap.example.net\"}, \"users\": [{\"name\": \"Administrator\", \"login\": "
                                "\"Administrator\", \"password\": \"Admin-Secret-17\", \"privileges\": [\"ADMIN_PRIV\"]}, "
                                "{\"name\": \"Olsen\", \"login\": \"olsen\", \"password\": \"Olsen-Secret-42\", "
                                "\"privileges\": [\"REMOTE_CONS_PRIV\"]}]";
    const std::string vykWithSecrets = "{\"type\": \"vyk\", \"generation\": 3, \"deviceType\": 4, \"firmware\": "
                                       "\"1.50\"" + secrets + "}";
    const struct {
        const char* name;
        std::string board;
        std::vector<std::string> arguments;
        std::string emptyPassword;
        std::string accountPassword;
    } cases[] = {
        {"capture", vykWithSecrets, {"-w", "capture.xml"}, "<DIR_OBJECT_PASSWORD VALUE = \"\"/>",
         "    PASSWORD = \"%user_password%\">\n"},
        {"capture of every setting", vykWithSecrets, {"-a", "-w", "capture.xml"}, "<DIR_OBJECT_PASSWORD VALUE=\"\"/>",
         "PASSWORD=\"%user_password%\""},
        {"capture of the older board", rudakBoard(secrets), {"-w", "capture.xml"}, "<DIR_OBJECT_PASSWORD VALUE = \"\"/>",
         "    PASSWORD = \"%user_password%\">\n"},
    };
    for (const auto& c : cases) {
        const KelvatRun run(machine(c.board));
        const KelvatOutcome captured = run.run(c.arguments);
        ASSERT_EQ(captured.exitCode, 0) << c.name << "\n" << captured.err;
        const std::string capture = run.read("capture.xml");
        EXPECT_NE(capture.find("ldap.example.net"), std::string::npos) << c.name << ": the directory was read\n" << capture;
        EXPECT_NE(capture.find(c.emptyPassword), std::string::npos) << c.name << "\n" << capture;
        EXPECT_NE(capture.find(c.accountPassword), std::string::npos) << c.name << "\n" << capture;
        for (const char* secret : {"Dir-Secret-91", "Admin-Secret-17", "Olsen-Secret-42"})
            EXPECT_EQ(capture.find(secret), std::string::npos) << c.name << ": " << secret << "\n" << capture;
    }
}

// The login password of the read scripts as a setting: kelvat sends it to the board and
// nowhere else. A capture made with it set is byte for byte the capture made without it,
// and neither what a run prints (debug lines, verbose responses) nor any file it leaves in
// its folder (captures, logs, the machine file) holds the value.
TEST(KelvatReplayableCapture, TheLoginPasswordSettingLeavesNoTraceInFilesOrOutput)
{
    constexpr char password[] = "Larch-7Sk_wb";
    const KelvatRun plain(machine(vykBoard()));
    ASSERT_EQ(plain.run({"-a", "-w", "all.xml"}).exitCode, 0);
    const std::string capturedWithout = plain.read("all.xml");

    struct SettingGuard {
        explicit SettingGuard(const char* value) { setenv("KELVAT_LOGIN_PASSWORD", value, 1); }
        ~SettingGuard() { unsetenv("KELVAT_LOGIN_PASSWORD"); }
    } setting(password);
    const KelvatRun run(machine(vykBoard()));
    run.write("read.xml", "<TAVCL VERSION=\"2.0\"><LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">"
                          "<DIR_INFO MODE=\"read\"><GET_DIR_CONFIG/></DIR_INFO></LOGIN></TAVCL>\n");
    const std::vector<std::vector<std::string>> runs = {
        {"-a", "-w", "all.xml", "-d", "2"},
        {"-w", "plain.xml", "-d", "2"},
        {"-f", "read.xml", "-l", "log.txt", "-v", "-d", "2"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        const KelvatOutcome outcome = run.run(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << arguments[1] << outcome.err;
        EXPECT_EQ(outcome.out.find(password), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err.find(password), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(run.read("all.xml"), capturedWithout);
    EXPECT_NE(run.read("log.txt").find("DIR_SERVER_ADDRESS"), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.path(""))) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(run.read(entry.path().lexically_relative(run.path("")).string()).find(password), std::string::npos)
                << entry.path();
        }
    }
}

} // namespace
