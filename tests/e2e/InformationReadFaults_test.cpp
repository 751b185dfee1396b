#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultyMachine.h"
#include "ShellCommand.h"
#include "StovaneProcess.h"

// Faults of the controller commands that read a controller's or storage system's information,
// injected through the machine file: what a read could not take is never shown, neither as
// zeros nor as the reply's raw bytes; each view says, one line under the device, which read
// gave nothing and why, and the command exits with 1. The machine file stays as it was.
namespace {

using E2E::contains;
using E2E::RunResult;

using E2E::FaultyMachine;

// The controller in slot 2 is controller 0, the one in slot 4 controller 1, and the storage
// system behind the Fibre Channel adapter controller 2.
nlohmann::json shortReply(int controller, const char* command)
{
    return nlohmann::json::array({{{"kind", "short"}, {"controller", controller}, {"controllerCommand", command}, {"length", 4}}});
}

nlohmann::json garbledReply(int controller, const char* command)
{
    return nlohmann::json::array({{{"kind", "garbled"}, {"controller", controller}, {"controllerCommand", command}}});
}

nlohmann::json refusal(int controller, const char* command)
{
    return nlohmann::json::array(
        {{{"kind", "status"}, {"controller", controller}, {"controllerCommand", command}, {"commandStatus", 4}}});
}

// The same faults of a SCSI command the controller receives, and a time-out on the machine's clock.
nlohmann::json scsiFault(const char* kind, int controller, const char* command, nlohmann::json extra = nlohmann::json::object())
{
    nlohmann::json fault = {{"kind", kind}, {"controller", controller}, {"scsiCommand", command}};
    fault.update(extra);
    return nlohmann::json::array({fault});
}

nlohmann::json timeout(int controller, const char* command)
{
    return nlohmann::json::array(
        {{{"kind", "timeout"}, {"controller", controller}, {"controllerCommand", command}, {"seconds", 2}, {"clock", "machine"}}});
}

struct ViewCase {
    const char* name;
    nlohmann::json faults;
    const char* command;
    // Whole lines of the output, in their order.
    std::vector<std::string> lines;
    // Texts the output must not hold: what the read would have shown without its reply.
    std::vector<std::string> absent;
    const char* machine = "demo.json";
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

const std::string STORAGE_SYSTEM_NAME = "Zoq Malvorth in 2S6520B123";
const std::string FIRST_LOGICAL_DRIVE = "      Logical Drive: 1";
const std::string SECOND_LOGICAL_DRIVE = "      Logical Drive: 2";
// How the printer shows a byte that is no printable character: what a garbled text looks like.
const std::string RAW_BYTE = "\\x";
// A logical drive's detail says its unread reads at its own indent.
std::string underTheLogicalDrive(const std::string& line) { return "         " + line; }
const std::string IDENTIFICATION_NOT_VALID =
    underTheLogicalDrive("Could not read the logical drive identification (controller command 0x10: the reply was not valid)");
const std::string CACHE_STATUS_NOT_VALID = "Could not read the cache status (controller command 0xC1: the reply was not valid)";
const std::string SLOT_4_LINE = "Vantis Mundal in Slot 4                   (sn: PDNMF0ARH8Q4L1)";

const ViewCase VIEW_CASES[] = {
    {"SurfaceAnalysisCutShort", shortReply(1, "0x70"), "ctrl slot=4 show detail",
     {"Vantis Mundal in Slot 4", "   Could not read the surface analysis settings (controller command 0x70: the reply was cut short)"},
     {"Surface Scan Delay", "Surface Scan Mode"}},
    {"CacheStatusCutShort", shortReply(1, "0xC1"), "ctrl slot=4 show detail",
     {"   Could not read the cache status (controller command 0xC1: the reply was cut short)"},
     {"Cache Board Present", "Cache Ratio", "Battery/Capacitor"}},
    {"ControllerParametersGarbled", garbledReply(1, "0x64"), "ctrl slot=4 show detail",
     {"   Could not read the controller parameters (controller command 0x64: the reply was not valid)"},
     {"Rebuild Priority", "Expand Priority", "Post Prompt Timeout"}},
    {"SubsystemInformationGarbled", garbledReply(1, "0x66"), "ctrl slot=4 show detail",
     {"   Could not read the subsystem information (controller command 0x66: the reply was not valid)"},
     {"   Serial Number: ", "Cache Serial Number"}},
    {"OlderFamilySurfaceAnalysisCutShort", shortReply(0, "0x70"), "ctrl slot=2 show detail",
     {"Vantis Quorvel in Slot 2", "   Could not read the surface analysis settings (controller command 0x70: the reply was cut short)"},
     {"Surface Scan Delay", "Surface Scan Mode"}},
    {"OlderFamilyCacheStatusGarbled", garbledReply(0, "0xC1"), "ctrl slot=2 show detail",
     {"   Could not read the cache status (controller command 0xC1: the reply was not valid)"},
     {"Cache Board Present", "Cache Status", "Battery/Capacitor"}},
    {"OlderFamilyMonitoringDelayGarbled", garbledReply(0, "0x72"), "ctrl slot=2 show detail",
     {"   Could not read the monitor and performance delay (controller command 0x72: the reply was not valid)"},
     {"Monitor and Performance Delay"}},
    {"StorageSystemParametersGarbled", garbledReply(2, "0x64"), "ctrl csn=2S6520B123 show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the controller parameters (controller command 0x64: the reply was not valid)"},
     {"Unknown Controller", "Chassis Name"}},
    {"StorageSystemCacheStatusCutShort", shortReply(2, "0xC1"), "ctrl csn=2S6520B123 show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the cache status (controller command 0xC1: the reply was cut short)"},
     {"Cache Board Present", "Cache Status"}},
    {"CacheStatusCutShortInTheStatusView", shortReply(1, "0xC1"), "ctrl slot=4 show status",
     {"Vantis Mundal in Slot 4", "   Controller Status: OK",
      "   Could not read the cache status (controller command 0xC1: the reply was cut short)"},
     {"Cache Status", "Battery/Capacitor Status"}},
    {"StorageSystemRedundancyGarbledInTheStatusView", garbledReply(2, "0x82"), "ctrl csn=2S6520B123 show status",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was not valid)"},
     {"Unknown Controller"}},
    // Without a re-enumeration the listing shows what the first discovery read: a refused read
    // ends its controller's conversation, and each read it stopped is named too.
    {"RefusedSubsystemInformationInTheListing", refusal(1, "0x66"), "ctrl all show",
     {"   Could not read the subsystem information (controller command 0x66: the command failed)",
      "   Could not read the cache status (controller command 0xC1: not sent after an earlier read failed)",
      "   Could not read the controller parameters (controller command 0x64: not sent after an earlier read failed)",
      "   Could not read the surface analysis settings (controller command 0x70: not sent after an earlier read failed)",
      "   Could not read the monitor and performance delay (controller command 0x72: not sent after an earlier read failed)",
      "Vantis Quorvel in Slot 2                  (sn: PBKUD0BRH1A2B3)"},
     {"PDNMF0ARH8Q4L1"}},
    {"StorageSystemCacheStatusRefusedInTheListing", refusal(2, "0xC1"), "ctrl all show",
     {STORAGE_SYSTEM_NAME + "                (sn: 2S6520B123    , csn: 2S6520B123     )",
      "   Could not read the cache status (controller command 0xC1: the command failed)",
      "   Could not read the controller parameters (controller command 0x64: not sent after an earlier read failed)"},
     {"Unknown Controller"}},
    {"StorageSystemIdentifyGarbledInTheListing", garbledReply(2, "0x11"), "ctrl all show",
     {"   Could not read the controller identification (controller command 0x11: the reply was not valid)"},
     {"Unknown Controller"}},
    // Before, the detail showed the garbled revision: "Firmware Version: \x8f\x83\xe4\xec".
    {"StorageSystemIdentifyGarbledInTheDetail", garbledReply(2, "0x11"), "ctrl all show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the controller identification (controller command 0x11: the reply was not valid)"},
     {"Firmware Version: \\x8f\\x83\\xe4\\xec"}},
    // The enclosures, and the expanders and enclosure processors of the list of the devices
    // behind the controller, are said under it, not left out in silence.
    {"EnclosuresRefusedInTheConfiguration", refusal(1, "0x65"), "ctrl slot=4 show config",
     {SLOT_4_LINE, "   Could not read the storage enclosures (controller command 0x65: the command failed)",
      "   array A (SAS, Unused Space: 572205  MB)"},
     {"Enclosure SEP", "Expander 1281"}},
    // The controllers after the one whose enclosures could not be read are shown all the same.
    {"EnclosuresRefusedInTheConfigurationOfAll", refusal(1, "0x65"), "ctrl all show config",
     {SLOT_4_LINE, "   Could not read the storage enclosures (controller command 0x65: the command failed)",
      "Vantis Quorvel in Slot 2                  (sn: PBKUD0BRH1A2B3)",
      STORAGE_SYSTEM_NAME + "                (sn: 2S6520B123    , csn: 2S6520B123     )"},
     {}},
    {"EnclosuresTimedOutInTheConfiguration", timeout(1, "0x65"), "ctrl slot=4 show config",
     {SLOT_4_LINE, "   Could not read the storage enclosures (controller command 0x65: the command timed out)"},
     {"Enclosure SEP", "Expander 1281"}},
    {"EnclosuresCutShortInTheDetailView", shortReply(1, "0x65"), "ctrl slot=4 show detail",
     {"Vantis Mundal in Slot 4", "   Could not read the storage enclosures (controller command 0x65: the reply was cut short)"},
     {}},
    {"StorageSystemEnclosuresGarbledInTheConfiguration", garbledReply(2, "0x65"), "ctrl csn=2S6520B123 show config",
     {"   Could not read the storage enclosures (controller command 0x65: the reply was not valid)",
      "   array A (SAS, Unused Space: 858307  MB)"},
     {"Enclosure SEP"}},
    {"DeviceListGarbledInTheConfiguration", scsiFault("garbled", 1, "0xC3"), "ctrl slot=4 show config",
     {SLOT_4_LINE, "   Could not read the expanders and enclosure processors (SCSI command 0xC3: the reply was not valid)"},
     {"Enclosure SEP", "Expander 1281"}},
    {"DeviceListCutShortUnderTheEnclosure", scsiFault("short", 1, "0xC3", {{"length", 64}}), "ctrl slot=4 enclosure all show detail",
     {"   D2600 Disk Enclosure at Port 2E, Box 1, OK",
      "   Could not read the expanders and enclosure processors (SCSI command 0xC3: the reply was cut short)",
      "   Physical Drives"},
     {"Expander 1281", "Enclosure SEP"}},
    // A target of enclosures or processors that could not be read is not said to have none.
    {"EnclosuresRefusedForTheEnclosureTarget", refusal(1, "0x65"), "ctrl slot=4 enclosure all show",
     {"Vantis Mundal in Slot 4", "   Could not read the storage enclosures (controller command 0x65: the command failed)"},
     {"does not have any storage enclosures"}},
    {"EnclosuresGarbledForANamedEnclosure", garbledReply(1, "0x65"), "ctrl slot=4 enclosure 2E:1 show",
     {"Vantis Mundal in Slot 4", "   Could not read the storage enclosures (controller command 0x65: the reply was not valid)"},
     {"does not have a Storage Enclosure"}},
    {"DeviceListRefusedForTheProcessorTarget", scsiFault("status", 1, "0xC3", {{"commandStatus", 4}}), "ctrl slot=4 sep all show",
     {"Vantis Mundal in Slot 4",
      "   Could not read the expanders and enclosure processors (SCSI command 0xC3: the command failed)"},
     {"does not have any configurable SEPs"}},
    // An enclosure processor's subcomponent versions, and the serial number a storage system's
    // enclosure keeps in its own record, that could not be read are said under the processor and
    // the enclosure; no version of the reply is shown, and the serial number is the one the
    // storage system's bus parameters give.
    {"ProcessorVersionsRefusedUnderTheProcessor", scsiFault("status", 1, "0x3C", {{"commandStatus", 4}}),
     "ctrl slot=4 enclosure all show detail",
     {"   Enclosure SEP (Vendor ID TARSEL, Model D2600 ENCLOSURE) 1025", "      Model: D2600 ENCLOSURE",
      "      Could not read the subcomponent versions (SCSI command 0x3C: the command failed)",
      "   Enclosure SEP (Vendor ID TARSEL, Model INTERNAL CAGE) 1024"},
     {"SEP: (1)", "Backplane Module", "Power Supply: ("}},
    {"ProcessorVersionsCutShortInTheConfigurationDetail", scsiFault("short", 1, "0x3C", {{"length", 8}}),
     "ctrl slot=4 show config detail",
     {"   Enclosure SEP (Vendor ID TARSEL, Model D2600 ENCLOSURE) 1025",
      "      Could not read the subcomponent versions (SCSI command 0x3C: the reply was cut short)"},
     {"SEP: (1)", "Backplane Module", "Power Supply: ("}},
    {"ProcessorVersionsGarbledInTheConfiguration", scsiFault("garbled", 1, "0x3C"), "ctrl slot=4 show config",
     {"   Enclosure SEP (Vendor ID TARSEL, Model D2600 ENCLOSURE) 1025 (WWID: 500143887A752C2C, Port: 2E, Box: 1)",
      "      Could not read the subcomponent versions (SCSI command 0x3C: the reply was not valid)",
      "   Enclosure SEP (Vendor ID TARSEL, Model INTERNAL CAGE) 1024 (WWID: 500143887A752C2A, Port: 1I, Box: 1)"},
     {}},
    {"ProcessorVersionsTimedOutInEveryConfiguration", scsiFault("timeout", 1, "0x3C", {{"seconds", 2}, {"clock", "machine"}}),
     "ctrl all show config detail",
     {"      Could not read the subcomponent versions (SCSI command 0x3C: the command timed out)"},
     {"SEP: (1)", "Backplane Module", "Power Supply: ("}},
    // Before, the detail showed the garbled record as the serial number: "\x81\xe9\xf7...".
    {"EnclosureSerialNumberGarbledInTheDetail", scsiFault("garbled", 2, "0xC5"), "ctrl csn=2S6520B123 enclosure all show detail",
     {STORAGE_SYSTEM_NAME, "   MALVORTH 2000 EN at Port 1E, Box 1, OK", "      Serial Number: 2S6520B123E",
      "      Could not read the enclosure serial number (SCSI command 0xC5: the reply was not valid)"},
     {"\\x"}},
    {"EnclosureSerialNumberCutShortInTheListing", scsiFault("short", 2, "0xC5", {{"length", 8}}),
     "ctrl csn=2S6520B123 enclosure all show",
     {"   MALVORTH 2000 EN at Port 1E, Box 1, OK",
      "      Could not read the enclosure serial number (SCSI command 0xC5: the reply was cut short)"},
     {}},
    {"EnclosureSerialNumberTimedOutInTheStatus", scsiFault("timeout", 2, "0xC5", {{"seconds", 2}, {"clock", "machine"}}),
     "ctrl csn=2S6520B123 enclosure all show status",
     {"   MALVORTH 2000 EN at Port 1E: Box 1: OK",
      "      Could not read the enclosure serial number (SCSI command 0xC5: the command timed out)"},
     {}},
    // Without its redundancy settings a storage system's controller has no chassis slot to head
    // its battery block: the block is left out, not shown under no heading.
    {"StorageSystemRedundancyCutShortLeavesTheBatteryBlockOut", shortReply(2, "0x82"), "ctrl csn=2S6520B123 show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was cut short)"},
     {"Battery/Capacitor", "Battery Info"}},
    {"StorageSystemRedundancyGarbledLeavesTheBatteryBlockOut", garbledReply(2, "0x82"), "ctrl csn=2S6520B123 show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was not valid)"},
     {"Battery/Capacitor", "Battery Info"}},
    // A logical drive's detail leaves out what a read of the drive, or of its controller, did
    // not give, and says so under the drive. Before, it showed the garbled identify's label and
    // identifier, the caching of a garbled or short cache status as disabled, and left the
    // parity initialization and the preferred controller out in silence, each with exit 0.
    {"LogicalDriveIdentifyGarbled", garbledReply(1, "0x10"), "ctrl slot=4 ld all show detail",
     {FIRST_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID, SECOND_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID},
     {"Logical Drive Label", "Unique Identifier", RAW_BYTE}},
    {"OlderFamilyLogicalDriveIdentifyGarbledInTheConfiguration", garbledReply(0, "0x10"), "ctrl all show config detail",
     {FIRST_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID, SECOND_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID},
     {"Logical Drive Label", "Unique Identifier", RAW_BYTE},
     "small.json"},
    {"SurfaceStatusCutShortUnderTheParityLogicalDrive", shortReply(1, "0x70"), "ctrl slot=4 ld all show detail",
     {FIRST_LOGICAL_DRIVE,
      underTheLogicalDrive("Could not read the surface analysis settings (controller command 0x70: the reply was cut short)"),
      SECOND_LOGICAL_DRIVE},
     {"Parity Initialization Status"}},
    {"StorageSystemSurfaceStatusRefusedUnderTheLogicalDrive", refusal(2, "0x70"), "ctrl csn=2S6520B123 ld all show detail",
     {FIRST_LOGICAL_DRIVE,
      underTheLogicalDrive("Could not read the surface analysis settings (controller command 0x70: the command failed)")},
     {"Parity Initialization Status"}},
    {"StorageSystemRedundancyCutShortUnderTheLogicalDrive", shortReply(2, "0x82"), "ctrl csn=2S6520B123 ld all show detail",
     {FIRST_LOGICAL_DRIVE,
      underTheLogicalDrive("Could not read the redundancy settings (controller command 0x82: the reply was cut short)")},
     {"Preferred Controller Chassis Slot"}},
    {"OlderFamilyCacheStatusGarbledUnderTheLogicalDrives", garbledReply(0, "0xC1"), "ctrl slot=2 ld all show detail",
     {FIRST_LOGICAL_DRIVE, underTheLogicalDrive(CACHE_STATUS_NOT_VALID), SECOND_LOGICAL_DRIVE,
      underTheLogicalDrive(CACHE_STATUS_NOT_VALID)},
     {"Caching:"}},
    {"SmallMachineCacheStatusGarbledUnderTheLogicalDrives", garbledReply(0, "0xC1"), "ctrl slot=1 ld all show detail",
     {FIRST_LOGICAL_DRIVE, underTheLogicalDrive(CACHE_STATUS_NOT_VALID), SECOND_LOGICAL_DRIVE,
      underTheLogicalDrive(CACHE_STATUS_NOT_VALID)},
     {"Caching:"},
     "small.json"},
    {"StorageSystemCacheStatusCutShortUnderTheLogicalDrive", shortReply(2, "0xC1"), "ctrl csn=2S6520B123 ld all show detail",
     {FIRST_LOGICAL_DRIVE,
      underTheLogicalDrive("Could not read the cache status (controller command 0xC1: the reply was cut short)")},
     {"Caching:"}},
    {"OlderFamilyCacheStatusGarbledInTheConfigurationDetail", garbledReply(0, "0xC1"), "ctrl slot=2 show config detail",
     {"   " + CACHE_STATUS_NOT_VALID, FIRST_LOGICAL_DRIVE, underTheLogicalDrive(CACHE_STATUS_NOT_VALID)},
     {"Caching:", "Cache Status"}},
};

// The output's lines, without their line ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The wanted lines appear in the output whole and in their order, a line of a brief listing
// without the blanks that pad it.
void expectLinesInOrder(const std::string& output, const std::vector<std::string>& wanted)
{
    const std::vector<std::string> lines = linesOf(output);
    auto next = lines.begin();
    for (const std::string& line : wanted) {
        next = std::find_if(next, lines.end(), [&line](std::string candidate) {
            candidate.erase(candidate.find_last_not_of(' ') + 1);
            return candidate == line;
        });
        ASSERT_NE(next, lines.end()) << "no line \"" << line << "\" in order in:\n" << output;
    }
}

// The case's command on a copy of the machine with its faults: its wanted lines show in order,
// none of its absent texts, and the machine file stays as it was.
RunResult runShowing(const ViewCase& c)
{
    const FaultyMachine machine(c.faults, c.machine);
    const RunResult result = machine.stovane(c.command);
    expectLinesInOrder(result.output, c.lines);
    for (const std::string& text : c.absent)
        EXPECT_FALSE(contains(result.output, text)) << text << " in:\n" << result.output;
    EXPECT_TRUE(machine.unchanged());
    return result;
}

class InformationReadFault : public ::testing::TestWithParam<ViewCase> {};

// Before, the views showed the surface scan as disabled with no delay, no cache board with a
// whole read cache, the medium rebuild priority of a garbled reply, its raw bytes as the serial
// number, and a storage system as an unknown controller, each with exit status 0.
TEST_P(InformationReadFault, IsSaidUnderTheDeviceAndNothingStandsInForIt)
{
    const ViewCase& c = GetParam();
    const FaultyMachine machine(c.faults, c.machine);
    const RunResult result = machine.stovane(c.command);
    expectLinesInOrder(result.output, c.lines);
    for (const std::string& text : c.absent)
        EXPECT_FALSE(contains(result.output, text)) << text << " in:\n" << result.output;
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(machine.unchanged());
    EXPECT_EQ(runShowing(GetParam()).status, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InformationReadFault, ::testing::ValuesIn(VIEW_CASES),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

struct WholeViewCase {
    const char* name;
    nlohmann::json faults;
    const char* command;
};

void PrintTo(const WholeViewCase& c, std::ostream* out) { *out << c.name; }

// A faulted read that gives nothing the view shows leaves the view as the healthy run shows it,
// with exit 0: the surface status tells nothing of a striped logical drive, and the listing of
// the logical drives shows nothing of their identify, not even which are the same volume.
const WholeViewCase WHOLE_VIEW_CASES[] = {
    {"SurfaceStatusGarbledUnderAStripedLogicalDrive", garbledReply(1, "0x70"), "ctrl slot=4 ld 2 show detail"},
    {"LogicalDriveIdentifyGarbledInTheListing", garbledReply(1, "0x10"), "ctrl slot=4 ld all show"},
};

class ReadOutsideTheView : public ::testing::TestWithParam<WholeViewCase> {};

TEST_P(ReadOutsideTheView, LeavesTheViewWhole)
{
    const WholeViewCase& c = GetParam();
    const RunResult healthy = FaultyMachine(nlohmann::json::array()).stovane(c.command);
    const FaultyMachine machine(c.faults);
    const RunResult result = machine.stovane(c.command);
    EXPECT_EQ(result.output, healthy.output);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(machine.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOutsideTheView, ::testing::ValuesIn(WHOLE_VIEW_CASES),
                         [](const ::testing::TestParamInfo<WholeViewCase>& info) { return std::string(info.param.name); });

struct MessageCase {
    const char* name;
    nlohmann::json faults;
    const char* command;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// A refused command makes the controller's re-enumeration fail, for which the shell has its
// own message in place of the view.
const MessageCase MESSAGE_CASES[] = {
    {"ControllerSubsystemInformation", refusal(1, "0x66"), "ctrl slot=4 show detail",
     "\nError: An error occurred when communicating to the controller specified by\n"
     "       \"slot=4.\" Check hardware and connections.\n\n"},
    {"StorageSystemCacheStatus", refusal(2, "0xC1"), "ctrl csn=2S6520B123 show detail",
     "\nError: An error occurred when communicating to the controller specified by\n"
     "       \"chassisserialnumber=2S6520B123.\" Check hardware and connections.\n\n"},
};

class RefusedInformationRead : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RefusedInformationRead, GetsTheCommunicationMessage)
{
    const MessageCase& c = GetParam();
    const FaultyMachine machine(c.faults);
    const RunResult result = machine.stovane(c.command);
    EXPECT_EQ(result.output, c.message);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(machine.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedInformationRead, ::testing::ValuesIn(MESSAGE_CASES),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// A device's answer that it has none of what was read (a check condition of an illegal request)
// is no fault: an enclosure processor without the version buffer shows no versions, an enclosure
// without its own record the serial number of the bus parameters, and nothing is said. So is a
// record that names no serial number, as a pass-through the storage system refused leaves it.
const char NO_SUCH_BUFFER[] = "700005000000000A000000002400";

const ViewCase QUIET_CASES[] = {
    {"AProcessorWithoutTheVersionBuffer",
     scsiFault("status", 1, "0x3C", {{"scsiStatus", 2}, {"sense", NO_SUCH_BUFFER}}), "ctrl slot=4 enclosure all show detail",
     {"   Enclosure SEP (Vendor ID TARSEL, Model D2600 ENCLOSURE) 1025", "      Model: D2600 ENCLOSURE", "", "   Physical Drives"},
     {"SEP: (1)", "Backplane Module"}},
    {"AnEnclosureWithoutItsOwnRecord", scsiFault("status", 2, "0xC5", {{"scsiStatus", 2}, {"sense", NO_SUCH_BUFFER}}),
     "ctrl csn=2S6520B123 enclosure all show detail", {"      Serial Number: 2S6520B123E"}, {}},
    {"AnEnclosureRecordNamingNoSerialNumber", scsiFault("status", 2, "0xC5", {{"commandStatus", 4}}),
     "ctrl csn=2S6520B123 enclosure all show detail", {"      Serial Number: 2S6520B123E"}, {}},
};

class QuietRead : public ::testing::TestWithParam<ViewCase> {};

TEST_P(QuietRead, ShowsWhatTheDeviceHasAndSaysNothing)
{
    const RunResult result = runShowing(GetParam());
    EXPECT_FALSE(contains(result.output, "Could not read")) << result.output;
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietRead, ::testing::ValuesIn(QUIET_CASES),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// Replies read whole are taken: the sample machines show every controller without a line of
// what could not be read.
TEST(InformationReadFaults, WholeRepliesOfTheSampleMachinesLeaveNothingUnread)
{
    for (const char* file : {"demo.json", "small.json"}) {
        const FaultyMachine machine(nlohmann::json::array(), file);
        for (const char* command : {"ctrl all show detail", "ctrl all show status", "ctrl all show", "ctrl all show config detail"}) {
            const RunResult result = machine.stovane(command);
            EXPECT_FALSE(contains(result.output, "Could not read")) << file << ": " << command << "\n" << result.output;
            EXPECT_EQ(result.status, 0) << file << ": " << command;
        }
    }
}

// The report's text, without the carriage returns of its line ends.
std::string reportText(const std::string& archive)
{
    std::string text = E2E::archiveEntry(archive, "YORReport.txt");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The report gives the cut-short structure as its error record, with the data underrun, and
// the command says what of the controller's information it could not read.
TEST(InformationReadFaults, DiagMarksTheStructureThatCameBackShortAndFails)
{
    const FaultyMachine machine(shortReply(1, "0x70"));
    const RunResult result = machine.stovane("ctrl slot=4 diag file=" + machine.beside("report.zip"));
    EXPECT_EQ(result.output, "\n   Generating diagnostic report...done\n\n"
                             "Vantis Mundal in Slot 4\n"
                             "   Could not read the surface analysis settings (controller command 0x70: the reply was cut short)\n\n");
    EXPECT_EQ(result.status, 1);
    const std::string report = reportText(machine.beside("report.zip"));
    const std::string heading = "Vantis Mundal in slot 4 : Surface Status\n\n";
    const std::string::size_type surface = report.find(heading);
    ASSERT_NE(surface, std::string::npos) << report;
    EXPECT_EQ(report.find("   Command Status                       0x0002\n", surface), surface + heading.size())
        << report.substr(surface, 400);
    EXPECT_FALSE(contains(report.substr(surface, 600), "Surface Delay")) << "no zeros for what did not come";
    EXPECT_TRUE(machine.unchanged());
}

struct DiagCase {
    const char* name;
    nlohmann::json faults;
    const char* line;
    const char* target = "slot=4";
    const char* heading = "Vantis Mundal in Slot 4";
};

void PrintTo(const DiagCase& c, std::ostream* out) { *out << c.name; }

// diag reads the devices behind the controller itself: a report without the enclosures, or
// without the expanders and processors, or without what of them could not be read, is not
// presented as complete.
class DiagDeviceFault : public ::testing::TestWithParam<DiagCase> {};

TEST_P(DiagDeviceFault, SaysWhatOfTheDevicesBehindTheControllerCouldNotBeReadAndFails)
{
    const DiagCase& c = GetParam();
    const FaultyMachine machine(c.faults);
    const RunResult result = machine.stovane(std::string("ctrl ") + c.target + " diag file=" + machine.beside("report.zip"));
    EXPECT_EQ(result.output,
              std::string("\n   Generating diagnostic report...done\n\n") + c.heading + "\n   " + c.line + "\n\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(machine.unchanged());
}

const DiagCase DIAG_CASES[] = {
    {"EnclosuresRefused", refusal(1, "0x65"), "Could not read the storage enclosures (controller command 0x65: the command failed)"},
    {"DeviceListGarbled", scsiFault("garbled", 1, "0xC3"),
     "Could not read the expanders and enclosure processors (SCSI command 0xC3: the reply was not valid)"},
    {"ProcessorVersionsCutShort", scsiFault("short", 1, "0x3C", {{"length", 8}}),
     "Could not read the subcomponent versions (SCSI command 0x3C: the reply was cut short)"},
    {"EnclosureSerialNumberGarbled", scsiFault("garbled", 2, "0xC5"),
     "Could not read the enclosure serial number (SCSI command 0xC5: the reply was not valid)", "csn=2S6520B123",
     "Zoq Malvorth in 2S6520B123"},
    // The structures the report alone reads, of the controller and of its drives.
    {"MaintenanceFlagsRefused", refusal(1, "0x17"),
     "Could not read the maintenance operation (controller command 0x17: the command failed)"},
    {"MaintenanceFlagsGarbled", garbledReply(1, "0x17"),
     "Could not read the maintenance operation (controller command 0x17: the reply was not valid)"},
    {"EraseStateGarbled", garbledReply(1, "0xE5"),
     "Could not read the erase progress (controller command 0xE5: the reply was not valid)"},
    {"DriveStatisticsRefused", refusal(1, "0xA0"),
     "Could not read the monitor and performance statistics (controller command 0xA0: the command failed)"},
    {"DriveModePagesCutShort", scsiFault("short", 1, "0x5A", {{"length", 8}}),
     "Could not read the mode pages (SCSI command 0x5A: the reply was cut short)"},
    {"ConfigurationAreaGarbled", scsiFault("garbled", 1, "0x28"),
     "Could not read the configuration data area (SCSI command 0x28: the reply was not valid)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DiagDeviceFault, ::testing::ValuesIn(DIAG_CASES),
                         [](const ::testing::TestParamInfo<DiagCase>& info) { return std::string(info.param.name); });

} // namespace
