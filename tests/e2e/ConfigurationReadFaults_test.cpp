#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FaultyMachine.h"
#include "StovaneProcess.h"
#include "support/RefusalTexts.h"

// Faults of the controller commands that read the configuration, injected through the
// machine file: a command whose reads fail says so and changes nothing; a reply cut short or
// garbled is never taken for an empty or a newer configuration; a command on all controllers
// shows those read whole and reports the others; a create that made its logical drive before a
// later step failed names the drive, and the machine keeps it.
namespace {

using E2E::contentOf;
using E2E::Launch;
using E2E::RunResult;

// A copy of the demo machine with the given faults, and a change of its own where a case needs one.
class FaultyDemo : public E2E::FaultyMachine {
public:
    explicit FaultyDemo(const nlohmann::json& faults, const std::function<void(nlohmann::json&)>& change = {})
        : FaultyMachine(faults, "demo.json", change)
    {
    }
};

nlohmann::json fault(const char* kind, int controller, const char* command, const char* field, int value)
{
    return {{"kind", kind}, {"controller", controller}, {"controllerCommand", command}, {field, value}};
}

// The controller in slot 2 (controller 0) cannot identify its logical drives, so the library
// lists none of them although its records name them.
const nlohmann::json UNIDENTIFIED_LOGICAL_DRIVES = nlohmann::json::array({fault("status", 0, "0x10", "commandStatus", 4)});
// The controller in slot 4 (controller 1) answers every configuration record with 4 bytes.
const nlohmann::json SHORT_CONFIGURATION = nlohmann::json::array({fault("short", 1, "0x50", "length", 4)});
// The controller in slot 4 answers its controller parameters with 8 bytes.
const nlohmann::json SHORT_PARAMETERS = nlohmann::json::array({fault("short", 1, "0x64", "length", 8)});
// So does the storage system (controller 2), through its Fibre Channel path.
const nlohmann::json SHORT_STORAGE_SYSTEM_CONFIGURATION = nlohmann::json::array({fault("short", 2, "0x50", "length", 4)});
// The controller in slot 4 answers every Identify Physical Drive with 8 bytes; so does the
// storage system.
const nlohmann::json SHORT_DRIVE_IDENTITIES = nlohmann::json::array({fault("short", 1, "0x15", "length", 8)});
// The controller in slot 2, or the storage system, refuses Identify Physical Drive without
// moving any of the drive's record: the drives could be named by nothing but zeros.
const nlohmann::json REFUSED_SLOT_2_DRIVE_IDENTITIES = nlohmann::json::array({fault("status", 0, "0x15", "commandStatus", 4)});
const nlohmann::json REFUSED_STORAGE_SYSTEM_DRIVE_IDENTITIES =
    nlohmann::json::array({fault("status", 2, "0x15", "commandStatus", 4)});
const nlohmann::json SHORT_STORAGE_SYSTEM_DRIVE_IDENTITIES = nlohmann::json::array({fault("short", 2, "0x15", "length", 8)});
// The storage system refuses its configuration records, or to identify itself.
const nlohmann::json REFUSED_STORAGE_SYSTEM_CONFIGURATION =
    nlohmann::json::array({fault("status", 2, "0x50", "commandStatus", 4)});
const nlohmann::json UNIDENTIFIED_STORAGE_SYSTEM = nlohmann::json::array({fault("status", 2, "0x11", "commandStatus", 4)});
// The controller in slot 2 cannot identify itself, or refuses the status of its logical drives.
const nlohmann::json UNIDENTIFIED_CONTROLLER = nlohmann::json::array({fault("status", 0, "0x11", "commandStatus", 4)});
const nlohmann::json REFUSED_LOGICAL_DRIVE_STATUS = nlohmann::json::array({fault("status", 0, "0x12", "commandStatus", 4)});
// The configuration records of the controller in slot 4 arrive with their bytes changed: no
// longer a configuration, and above all not one written by a newer version of the software.
const nlohmann::json GARBLED_CONFIGURATION =
    nlohmann::json::array({{{"kind", "garbled"}, {"controller", 1}, {"controllerCommand", "0x50"}}});
// A SCSI command that the controller answers so, at the controller itself (its INQUIRY).
nlohmann::json scsiFault(const char* kind, int controller, const char* command, const char* field = nullptr, int value = 0)
{
    nlohmann::json made = {{"kind", kind}, {"controller", controller}, {"scsiCommand", command}};
    if (field != nullptr) {
        made[field] = value;
    }
    return nlohmann::json::array({made});
}

// The controllers that do not tell what they are: their INQUIRY refused, cut short or garbled.
const nlohmann::json REFUSED_SLOT_2_INQUIRY = scsiFault("status", 0, "0x12", "commandStatus", 4);
const nlohmann::json SHORT_SLOT_4_INQUIRY = scsiFault("short", 1, "0x12", "length", 8);
const nlohmann::json GARBLED_SLOT_4_INQUIRY = scsiFault("garbled", 1, "0x12");
// The storage system answers its INQUIRY, which goes over its Fibre Channel path, with a check
// condition or garbled.
const nlohmann::json REFUSED_STORAGE_SYSTEM_INQUIRY = scsiFault("status", 2, "0x12", "scsiStatus", 2);
const nlohmann::json GARBLED_STORAGE_SYSTEM_INQUIRY = scsiFault("garbled", 2, "0x12");
// The storage system does not tell which box it is: its subsystem information refused, cut
// short or garbled.
const nlohmann::json REFUSED_STORAGE_SYSTEM_SUBSYSTEM = nlohmann::json::array({fault("status", 2, "0x66", "commandStatus", 4)});
const nlohmann::json SHORT_STORAGE_SYSTEM_SUBSYSTEM = nlohmann::json::array({fault("short", 2, "0x66", "length", 64)});
const nlohmann::json GARBLED_STORAGE_SYSTEM_SUBSYSTEM =
    nlohmann::json::array({{{"kind", "garbled"}, {"controller", 2}, {"controllerCommand", "0x66"}}});
// The controller in slot 4 refuses its controller parameters, which the discovery reads to list it.
const nlohmann::json REFUSED_SLOT_4_PARAMETERS = nlohmann::json::array({fault("status", 1, "0x64", "commandStatus", 4)});
const nlohmann::json GARBLED_STORAGE_SYSTEM_IDENTITY =
    nlohmann::json::array({{{"kind", "garbled"}, {"controller", 2}, {"controllerCommand", "0x11"}}});
// Identify Physical Drive and Sense Logical Drive Status arrive with their bytes changed: no
// longer a drive's identity or a logical drive's status, taken as a reply cut short is.
nlohmann::json garbled(int controller, const char* command)
{
    return nlohmann::json::array({{{"kind", "garbled"}, {"controller", controller}, {"controllerCommand", command}}});
}
const nlohmann::json GARBLED_DRIVE_IDENTITIES = garbled(1, "0x15");
const nlohmann::json GARBLED_STORAGE_SYSTEM_DRIVE_IDENTITIES = garbled(2, "0x15");
const nlohmann::json GARBLED_LOGICAL_DRIVE_STATUS = garbled(1, "0x12");
const nlohmann::json GARBLED_OLDER_LOGICAL_DRIVE_STATUS = garbled(0, "0x12");
// The cache status of the controller in slot 4 cut short, that of the controller in slot 2
// garbled, and that of controller 2 cut short: the storage system's, or on the older-family
// sample machine that of the controller in slot 7, whose cache is disabled for good.
const nlohmann::json SHORT_CACHE_STATUS = nlohmann::json::array({fault("short", 1, "0xC1", "length", 4)});
const nlohmann::json GARBLED_CACHE_STATUS = garbled(0, "0xC1");
const nlohmann::json SHORT_THIRD_CACHE_STATUS = nlohmann::json::array({fault("short", 2, "0xC1", "length", 8)});
const std::string OLDER_FAMILY = std::string(STOVANE_SAMPLE_MACHINES) + "/older-family.json";
const nlohmann::json TWO_UNREAD_CONTROLLERS =
    nlohmann::json::array({fault("short", 1, "0x50", "length", 4), fault("status", 0, "0x12", "commandStatus", 4)});

const std::string SLOT_2_UNREADABLE = "\nError: An error occurred when communicating to the controller specified by\n"
                                      "       \"slot=2.\" Check hardware and connections.\n\n";
const std::string SLOT_4_UNREADABLE = "\nError: An error occurred when communicating to the controller specified by\n"
                                      "       \"slot=4.\" Check hardware and connections.\n\n";
using TestSupport::INCOMPLETE;
const std::string STORAGE_SYSTEM_UNREADABLE = "\nError: An error occurred when communicating to the controller specified by\n"
                                              "       \"serialnumber=2s6520b123.\" Check hardware and connections.\n\n";
const std::string CHASSIS_UNREADABLE = "\nError: An error occurred when communicating to the controller specified by\n"
                                       "       \"chassisserialnumber=2S6520B123.\" Check hardware and connections.\n\n";
using TestSupport::CONTROLLER_UNIDENTIFIED;
// A change refused because the cache status it rests on could not be read.
const std::string CACHE_STATUS_CUT_SHORT =
    TestSupport::incompleteOverUnreadRead("Could not read the cache status (controller command 0xC1: the reply was cut short)");
const std::string CACHE_STATUS_NOT_VALID =
    TestSupport::incompleteOverUnreadRead("Could not read the cache status (controller command 0xC1: the reply was not valid)");
// The controller named cannot be found by its slot once it no longer identifies itself; the
// run says why it may be missing.
const std::string SLOT_2_UNIDENTIFIED = "\nError: The controller identified by \"slot=2\" was not detected.\n\n" +
                                        CONTROLLER_UNIDENTIFIED;
const std::string SLOT_4_UNIDENTIFIED = "\nError: The controller identified by \"slot=4\" was not detected.\n\n" +
                                        CONTROLLER_UNIDENTIFIED;
const std::string CHASSIS_UNIDENTIFIED =
    "\nError: The controller identified by \"chassisserialnumber=2S6520B123\" was not\n       detected.\n\n" +
    CONTROLLER_UNIDENTIFIED;

struct ReadFaultCase {
    const char* name;
    const nlohmann::json* faults;
    const char* command;
    const std::string* expected;
    const char* machine = "demo.json";
};

void PrintTo(const ReadFaultCase& c, std::ostream* out) { *out << c.name; }

const ReadFaultCase READ_FAULT_CASES[] = {
    {"DeleteArray", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 array A delete forced", &SLOT_2_UNREADABLE},
    {"Heal", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 array B heal drives=1:5 forced", &SLOT_2_UNREADABLE},
    {"AddSpares", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 array A add spares=1:5", &SLOT_2_UNREADABLE},
    {"RemoveSpares", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 array A remove spares=1:4 forced", &SLOT_2_UNREADABLE},
    {"AddDrives", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 array A add drives=1:5 forced", &SLOT_2_UNREADABLE},
    {"ClearConfiguration", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 delete forced", &SLOT_2_UNREADABLE},
    {"ShowConfigWithoutItsLogicalDrives", &UNIDENTIFIED_LOGICAL_DRIVES, "ctrl slot=2 show config", &SLOT_2_UNREADABLE},
    {"CreateOnAShortConfiguration", &SHORT_CONFIGURATION, "ctrl slot=4 create type=ld drives=1I:1:1,1I:1:2 raid=1",
     &SLOT_4_UNREADABLE},
    {"AutoConfigureOnAShortConfiguration", &SHORT_CONFIGURATION, "ctrl slot=4 autoconfig", &SLOT_4_UNREADABLE},
    {"EraseOnAShortConfiguration", &SHORT_CONFIGURATION, "ctrl slot=4 pd 1I:1:1 modify erase", &SLOT_4_UNREADABLE},
    {"ShowConfigOfAShortConfiguration", &SHORT_CONFIGURATION, "ctrl slot=4 show config", &SLOT_4_UNREADABLE},
    {"SettingOnAShortParametersRecord", &SHORT_PARAMETERS, "ctrl slot=4 modify rebuildpriority=high", &INCOMPLETE},
    {"ShowConfigOfAStorageSystemsShortConfiguration", &SHORT_STORAGE_SYSTEM_CONFIGURATION, "ctrl sn=2S6520B123 show config",
     &STORAGE_SYSTEM_UNREADABLE},
    {"ShowConfigWithShortDriveIdentities", &SHORT_DRIVE_IDENTITIES, "ctrl slot=4 show config", &SLOT_4_UNREADABLE},
    {"ShowConfigWithRefusedDriveIdentities", &REFUSED_SLOT_2_DRIVE_IDENTITIES, "ctrl slot=2 show config", &SLOT_2_UNREADABLE},
    {"DriveDetailWithRefusedDriveIdentities", &REFUSED_SLOT_2_DRIVE_IDENTITIES, "ctrl slot=2 pd all show detail",
     &SLOT_2_UNREADABLE},
    {"ShowConfigOfAStorageSystemsRefusedDriveIdentities", &REFUSED_STORAGE_SYSTEM_DRIVE_IDENTITIES,
     "ctrl csn=2S6520B123 show config", &CHASSIS_UNREADABLE},
    {"ShowConfigOfAStorageSystemsShortDriveIdentities", &SHORT_STORAGE_SYSTEM_DRIVE_IDENTITIES,
     "ctrl csn=2S6520B123 show config", &CHASSIS_UNREADABLE},
    {"ShowConfigOfAStorageSystemThatRefusesItsConfiguration", &REFUSED_STORAGE_SYSTEM_CONFIGURATION,
     "ctrl csn=2S6520B123 show config", &CHASSIS_UNREADABLE},
    {"ShowConfigOfAStorageSystemThatCannotIdentifyItself", &UNIDENTIFIED_STORAGE_SYSTEM, "ctrl csn=2S6520B123 show config",
     &CHASSIS_UNREADABLE},
    {"DeleteOnAStorageSystemThatRefusesItsConfiguration", &REFUSED_STORAGE_SYSTEM_CONFIGURATION,
     "ctrl csn=2S6520B123 array A delete forced", &CHASSIS_UNREADABLE},
    {"ShowConfigOfAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 show config", &SLOT_4_UNREADABLE},
    {"CreateOnAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1",
     &SLOT_4_UNREADABLE},
    {"DeleteArrayOnAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 array B delete forced", &SLOT_4_UNREADABLE},
    {"AddSparesOnAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 array A add spares=2E:1:3", &SLOT_4_UNREADABLE},
    {"LogicalDriveSettingOnAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 ld 1 modify arrayaccelerator=disable",
     &SLOT_4_UNREADABLE},
    {"ControllerSettingOnAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 modify rebuildpriority=high",
     &SLOT_4_UNREADABLE},
    {"EraseOnAGarbledConfiguration", &GARBLED_CONFIGURATION, "ctrl slot=4 pd 2E:1:3 modify erase", &SLOT_4_UNREADABLE},
    {"ControllerSettingOnAllWithAnUnreadController", &SHORT_CONFIGURATION, "ctrl all modify rebuildpriority=high",
     &SLOT_4_UNREADABLE},
    {"ControllerSettingOnAllWithAnUnidentifiedController", &UNIDENTIFIED_CONTROLLER, "ctrl all modify rebuildpriority=high",
     &CONTROLLER_UNIDENTIFIED},
    {"ShowConfigOfAControllerThatCannotIdentifyItself", &UNIDENTIFIED_CONTROLLER, "ctrl slot=2 show config",
     &SLOT_2_UNIDENTIFIED},
    {"SettingOnAControllerThatCannotIdentifyItself", &UNIDENTIFIED_CONTROLLER, "ctrl slot=2 modify rebuildpriority=high",
     &SLOT_2_UNIDENTIFIED},
    {"ShowConfigOfAControllerWhoseInquiryIsRefused", &REFUSED_SLOT_2_INQUIRY, "ctrl slot=2 show config", &SLOT_2_UNIDENTIFIED},
    {"CreateOnAControllerWhoseInquiryIsGarbled", &GARBLED_SLOT_4_INQUIRY,
     "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1", &SLOT_4_UNIDENTIFIED},
    {"SettingOnAllWithAControllerWhoseInquiryIsCutShort", &SHORT_SLOT_4_INQUIRY, "ctrl all modify rebuildpriority=high",
     &SLOT_4_UNREADABLE},
    {"ShowConfigOfAStorageSystemWhoseInquiryIsRefused", &REFUSED_STORAGE_SYSTEM_INQUIRY, "ctrl csn=2S6520B123 show config",
     &CHASSIS_UNIDENTIFIED},
    {"ShowDetailOfAStorageSystemWhoseSubsystemInformationIsGarbled", &GARBLED_STORAGE_SYSTEM_SUBSYSTEM,
     "ctrl csn=2S6520B123 show detail", &CHASSIS_UNIDENTIFIED},
    {"CreateOnAStorageSystemWhoseSubsystemInformationIsRefused", &REFUSED_STORAGE_SYSTEM_SUBSYSTEM,
     "ctrl csn=2S6520B123 array A create type=ld size=1000", &CHASSIS_UNIDENTIFIED},
    {"ShowDetailOfAStorageSystemWhoseIdentifyIsGarbled", &GARBLED_STORAGE_SYSTEM_IDENTITY, "ctrl csn=2S6520B123 show detail",
     &CHASSIS_UNREADABLE},
    {"SettingOnAllWithAStorageSystemWhoseInquiryIsGarbled", &GARBLED_STORAGE_SYSTEM_INQUIRY,
     "ctrl all modify rebuildpriority=high", &CONTROLLER_UNIDENTIFIED},
    {"ShowConfigWithGarbledDriveIdentities", &GARBLED_DRIVE_IDENTITIES, "ctrl slot=4 show config", &SLOT_4_UNREADABLE},
    {"DriveDetailWithGarbledDriveIdentities", &GARBLED_DRIVE_IDENTITIES, "ctrl slot=4 pd all show detail", &SLOT_4_UNREADABLE},
    {"ShowConfigOfAStorageSystemsGarbledDriveIdentities", &GARBLED_STORAGE_SYSTEM_DRIVE_IDENTITIES,
     "ctrl csn=2S6520B123 show config", &CHASSIS_UNREADABLE},
    {"ShowConfigWithAGarbledLogicalDriveStatus", &GARBLED_LOGICAL_DRIVE_STATUS, "ctrl slot=4 show config", &SLOT_4_UNREADABLE},
    {"LogicalDriveWithAGarbledStatus", &GARBLED_LOGICAL_DRIVE_STATUS, "ctrl slot=4 ld 1 show", &SLOT_4_UNREADABLE},
    {"CreateOnAGarbledLogicalDriveStatus", &GARBLED_LOGICAL_DRIVE_STATUS,
     "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1", &SLOT_4_UNREADABLE},
    {"OlderFamilyShowConfigWithAGarbledLogicalDriveStatus", &GARBLED_OLDER_LOGICAL_DRIVE_STATUS, "ctrl slot=2 show config",
     &SLOT_2_UNREADABLE},
    // A controller whose cache status could not be read may have a cache problem, which holds
    // back every change: the change is refused and names the read. Before, the create made its
    // logical drive and then failed to set its array accelerator, on slot 7 too, whose cache is
    // disabled for good and which a healthy run holds back.
    {"CreateOnAControllerWhoseCacheStatusIsCutShort", &SHORT_CACHE_STATUS,
     "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1", &CACHE_STATUS_CUT_SHORT},
    {"SettingOnAControllerWhoseCacheStatusIsGarbled", &GARBLED_CACHE_STATUS, "ctrl slot=2 modify rebuildpriority=high",
     &CACHE_STATUS_NOT_VALID},
    {"DriveSettingOnAControllerWhoseCacheStatusIsGarbled", &GARBLED_CACHE_STATUS, "ctrl slot=2 ld 1 modify arrayaccelerator=disable",
     &CACHE_STATUS_NOT_VALID},
    {"CreateOnAStorageSystemWhoseCacheStatusIsCutShort", &SHORT_THIRD_CACHE_STATUS,
     "ctrl csn=2S6520B123 array A create type=ld size=1000", &CACHE_STATUS_CUT_SHORT},
    {"SettingOnAllWithACacheStatusCutShort", &SHORT_CACHE_STATUS, "ctrl all modify rebuildpriority=high",
     &CACHE_STATUS_CUT_SHORT},
    {"OlderFamilyCreateOnTheControllerHeldForItsCache", &SHORT_THIRD_CACHE_STATUS,
     "ctrl slot=7 create type=ld drives=1:0 raid=0", &CACHE_STATUS_CUT_SHORT, OLDER_FAMILY.c_str()},
};

class ReadFault : public ::testing::TestWithParam<ReadFaultCase> {};

// Before, the unidentified logical drives made the arrays look empty: their deletion, heal,
// spares and expansion ended with status 0 and did nothing, and the clear left them on the
// controller. The short records made the controller look empty: a failing create then ran
// the routine that restores the default settings. A short parameters record went back to
// the controller with zeros for all it had left out. Short drive identities showed every drive
// failed at box 0, bay 0; the storage system's refused records showed its drives unassigned;
// garbled records refused every write as configured by a newer version, with status 0.
TEST_P(ReadFault, IsReportedAndLeavesTheMachineFileByteForByte)
{
    const ReadFaultCase& c = GetParam();
    const E2E::FaultyMachine machine(*c.faults, c.machine);
    const RunResult result = machine.stovane(c.command);
    EXPECT_EQ(result.output, *c.expected);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(machine.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFault, ::testing::ValuesIn(READ_FAULT_CASES),
                         [](const ::testing::TestParamInfo<ReadFaultCase>& info) { return std::string(info.param.name); });

// How a command on all controllers lays its controllers out: "show config" as blocks, each
// opened by an empty line before its controller's line; "show status" as such blocks followed
// by the view's closing empty lines; "show" and "show detail" from one controller's line to the
// next, followed by them.
enum class Layout { LINES, BLOCKS, STATUS_BLOCKS };

// What a command on all controllers shows without the named controllers. A controller's part
// starts at its line (the only lines that start in the first column), or at the empty line
// before it in blocks, and ends where the next controller's part starts or the output ends, or,
// in a view that closes with empty lines of its own, where those begin.
std::string withoutControllers(const std::string& output, const std::vector<std::string>& controllers, Layout layout)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = std::min(output.find('\n', start), output.size() - 1) + 1;
        lines.push_back(output.substr(start, end - start));
        start = end;
    }
    const auto isController = [](const std::string& line) { return line[0] != ' ' && line[0] != '\n'; };
    const bool blocks = layout != Layout::LINES;
    const auto opens = [&](std::size_t i) {
        return blocks ? i + 1 < lines.size() && lines[i] == "\n" && isController(lines[i + 1]) : isController(lines[i]);
    };
    std::size_t closing = lines.size();
    while (layout != Layout::BLOCKS && closing > 0 && lines[closing - 1] == "\n") {
        --closing;
    }
    std::string kept;
    bool dropping = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        dropping = dropping && i < closing;
        if (opens(i)) {
            const std::string& line = blocks ? lines[i + 1] : lines[i];
            dropping = std::any_of(controllers.begin(), controllers.end(),
                                   [&line](const std::string& controller) { return line.rfind(controller, 0) == 0; });
        }
        kept += dropping ? "" : lines[i];
    }
    return kept;
}

struct AllControllersCase {
    const char* name;
    const nlohmann::json* faults;
    const char* command;
    Layout layout;
    std::vector<std::string> leftOut;
    std::string errors;
};

void PrintTo(const AllControllersCase& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> SLOT_2 = {"Vantis Quorvel in Slot 2"};
const std::vector<std::string> SLOT_4 = {"Vantis Mundal in Slot 4"};
const std::vector<std::string> STORAGE_SYSTEM = {"Zoq Malvorth in 2S6520B123"};
constexpr const char ALL_CONFIG[] = "ctrl all show config";

const AllControllersCase ALL_CONTROLLERS_CASES[] = {
    {"ShortConfigurationInSlot4", &SHORT_CONFIGURATION, ALL_CONFIG, Layout::BLOCKS, SLOT_4, SLOT_4_UNREADABLE},
    {"ShortDriveIdentitiesInSlot4", &SHORT_DRIVE_IDENTITIES, ALL_CONFIG, Layout::BLOCKS, SLOT_4, SLOT_4_UNREADABLE},
    {"GarbledConfigurationInSlot4", &GARBLED_CONFIGURATION, ALL_CONFIG, Layout::BLOCKS, SLOT_4, SLOT_4_UNREADABLE},
    {"UnidentifiedLogicalDrivesInSlot2", &UNIDENTIFIED_LOGICAL_DRIVES, ALL_CONFIG, Layout::BLOCKS, SLOT_2, SLOT_2_UNREADABLE},
    {"RefusedLogicalDriveStatusInSlot2", &REFUSED_LOGICAL_DRIVE_STATUS, ALL_CONFIG, Layout::BLOCKS, SLOT_2, SLOT_2_UNREADABLE},
    {"UnidentifiedControllerInSlot2", &UNIDENTIFIED_CONTROLLER, ALL_CONFIG, Layout::BLOCKS, SLOT_2, CONTROLLER_UNIDENTIFIED},
    {"StorageSystemRefusesItsConfiguration", &REFUSED_STORAGE_SYSTEM_CONFIGURATION, ALL_CONFIG, Layout::BLOCKS,
     STORAGE_SYSTEM, CHASSIS_UNREADABLE},
    {"StorageSystemCannotIdentifyItself", &UNIDENTIFIED_STORAGE_SYSTEM, ALL_CONFIG, Layout::BLOCKS, STORAGE_SYSTEM,
     CHASSIS_UNREADABLE},
    {"TwoControllersUnread", &TWO_UNREAD_CONTROLLERS, ALL_CONFIG, Layout::BLOCKS, {SLOT_4[0], SLOT_2[0]},
     SLOT_4_UNREADABLE + SLOT_2_UNREADABLE},
    {"GarbledDriveIdentitiesInSlot4", &GARBLED_DRIVE_IDENTITIES, ALL_CONFIG, Layout::BLOCKS, SLOT_4, SLOT_4_UNREADABLE},
    {"GarbledLogicalDriveStatusInSlot2", &GARBLED_OLDER_LOGICAL_DRIVE_STATUS, ALL_CONFIG, Layout::BLOCKS, SLOT_2,
     SLOT_2_UNREADABLE},
    {"GarbledDriveIdentitiesOfTheStorageSystem", &GARBLED_STORAGE_SYSTEM_DRIVE_IDENTITIES, ALL_CONFIG, Layout::BLOCKS,
     STORAGE_SYSTEM, CHASSIS_UNREADABLE},
    {"ListingWithAnUnidentifiedController", &UNIDENTIFIED_CONTROLLER, "ctrl all show", Layout::LINES, SLOT_2,
     CONTROLLER_UNIDENTIFIED},
    {"StatusWithAnUnidentifiedController", &UNIDENTIFIED_CONTROLLER, "ctrl all show status", Layout::STATUS_BLOCKS, SLOT_2,
     CONTROLLER_UNIDENTIFIED},
    // A controller whose INQUIRY tells nothing is named by the slot the host gives it.
    {"InquiryRefusedInSlot2", &REFUSED_SLOT_2_INQUIRY, ALL_CONFIG, Layout::BLOCKS, SLOT_2, SLOT_2_UNREADABLE},
    {"InquiryCutShortInSlot4", &SHORT_SLOT_4_INQUIRY, ALL_CONFIG, Layout::BLOCKS, SLOT_4, SLOT_4_UNREADABLE},
    {"ListingWithAGarbledInquiryInSlot4", &GARBLED_SLOT_4_INQUIRY, "ctrl all show", Layout::LINES, SLOT_4, SLOT_4_UNREADABLE},
    {"StatusWithARefusedInquiryInSlot2", &REFUSED_SLOT_2_INQUIRY, "ctrl all show status", Layout::STATUS_BLOCKS, SLOT_2,
     SLOT_2_UNREADABLE},
    {"ListingWithRefusedParametersInSlot4", &REFUSED_SLOT_4_PARAMETERS, "ctrl all show", Layout::LINES, SLOT_4,
     SLOT_4_UNREADABLE},
    // The storage system's INQUIRY and subsystem information tell which box it is; without
    // them it has no target words of its own.
    {"StorageSystemInquiryRefused", &REFUSED_STORAGE_SYSTEM_INQUIRY, ALL_CONFIG, Layout::BLOCKS, STORAGE_SYSTEM,
     CONTROLLER_UNIDENTIFIED},
    {"ListingWithAGarbledStorageSystemInquiry", &GARBLED_STORAGE_SYSTEM_INQUIRY, "ctrl all show", Layout::LINES,
     STORAGE_SYSTEM, CONTROLLER_UNIDENTIFIED},
    {"StorageSystemSubsystemInformationRefused", &REFUSED_STORAGE_SYSTEM_SUBSYSTEM, ALL_CONFIG, Layout::BLOCKS,
     STORAGE_SYSTEM, CONTROLLER_UNIDENTIFIED},
    {"StatusWithAShortStorageSystemSubsystemInformation", &SHORT_STORAGE_SYSTEM_SUBSYSTEM, "ctrl all show status",
     Layout::STATUS_BLOCKS, STORAGE_SYSTEM, CONTROLLER_UNIDENTIFIED},
    {"DetailWithAGarbledStorageSystemSubsystemInformation", &GARBLED_STORAGE_SYSTEM_SUBSYSTEM, "ctrl all show detail",
     Layout::LINES, STORAGE_SYSTEM, CONTROLLER_UNIDENTIFIED},
    {"ListingWithAGarbledStorageSystemSubsystemInformation", &GARBLED_STORAGE_SYSTEM_SUBSYSTEM, "ctrl all show",
     Layout::LINES, STORAGE_SYSTEM, CONTROLLER_UNIDENTIFIED},
};

class AllControllers : public ::testing::TestWithParam<AllControllersCase> {};

// Before, the unread controller was shown empty, without its logical drives or arrays, with its
// drives failed or unassigned, or it was missing without a word; the run ended with status 0.
// A storage system whose subsystem information was garbled stood under the garbled bytes
// ("Zoq Malvorth in \xf3\x9b...", its chassis serial number).
TEST_P(AllControllers, ShowTheControllersReadWholeAndReportEachOther)
{
    const AllControllersCase& c = GetParam();
    const std::string whole = FaultyDemo(nlohmann::json::array()).stovane(c.command).output;
    const FaultyDemo demo(*c.faults);
    const RunResult result = demo.stovane(c.command);
    EXPECT_EQ(result.output, withoutControllers(whole, c.leftOut, c.layout) + c.errors);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(demo.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, AllControllers, ::testing::ValuesIn(ALL_CONTROLLERS_CASES),
                         [](const ::testing::TestParamInfo<AllControllersCase>& info) { return std::string(info.param.name); });

// Before, once a line of the shell had reported a controller that could not be identified,
// every later line that named that controller said nothing at all.
TEST(UnidentifiedControllerAtTheShell, EachLineThatNamesItSaysItWasNotDetected)
{
    const FaultyDemo demo(REFUSED_SLOT_2_INQUIRY);
    const RunResult result = E2E::run(Launch{{"-nocmdlinehistory"}, {"REVEVAD_SIMULATION=" + demo.file()}},
                                      "ctrl all show\nctrl slot=2 show\nctrl slot=2 show config\nexit\n");
    const std::string named = SLOT_2_UNIDENTIFIED;
    const std::size_t first = result.output.find(named);
    ASSERT_NE(first, std::string::npos) << result.output;
    EXPECT_NE(result.output.find(named, first + named.size()), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(SLOT_2_UNREADABLE), std::string::npos) << "the listing names it by its slot";
    EXPECT_TRUE(demo.unchanged());
}

// The small machine's only controller, its drive identities or logical-drive status garbled:
// it is reported, and nothing of its configuration is shown.
TEST(GarbledRecordsOfTheSmallMachine, ReportTheControllerAndShowNoneOfItsConfiguration)
{
    const std::string unreadable = "\nError: An error occurred when communicating to the controller specified by\n"
                                   "       \"slot=1.\" Check hardware and connections.\n\n";
    for (const char* command : {"0x15", "0x12"}) {
        SCOPED_TRACE(command);
        const E2E::FaultyMachine small(garbled(0, command), "small.json");
        const RunResult result = small.stovane(ALL_CONFIG);
        ASSERT_GE(result.output.size(), unreadable.size());
        EXPECT_EQ(result.output.substr(result.output.size() - unreadable.size()), unreadable);
        EXPECT_EQ(result.output.find("physicaldrive"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("logicaldrive"), std::string::npos) << result.output;
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(small.unchanged());
    }
}

// A logical drive that a newer version of the software configured, its record read whole:
// the controller is still refused as configured by a newer version, and nothing changes.
TEST(NewerConfiguration, IsRefusedAsConfiguredByANewerVersion)
{
    const FaultyDemo demo(nlohmann::json::array(), [](nlohmann::json& machine) {
        machine["controllers"][1]["arrays"][1]["logicalDrives"][0]["record"] = {{"configModMajor", 14}};
    });
    const RunResult result = demo.stovane("ctrl slot=4 modify rebuildpriority=high");
    EXPECT_NE(result.output.find("APPLICATION UPGRADE REQUIRED: This controller has been configured with a more\n"),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(demo.unchanged());
}

// The other controllers still answer whole, and are served as before.
TEST(ReadFaultElsewhere, AControllerThatReadsWholeIsNotHeldBack)
{
    const FaultyDemo demo(UNIDENTIFIED_LOGICAL_DRIVES);
    const RunResult result = demo.stovane("ctrl slot=4 array A add spares=2E:1:3");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(demo.machine()["controllers"][1]["arrays"][0]["spares"], nlohmann::json::array({"2E:1:3"}));
}

struct CacheStepCase {
    const char* name;
    nlohmann::json faults;
    const char* command;
    const char* array;
    std::vector<std::string> drives;
};

void PrintTo(const CacheStepCase& c, std::ostream* out) { *out << c.name; }

const CacheStepCase CACHE_STEP_CASES[] = {
    {"CacheWriteFailsOnANewArray", nlohmann::json::array({fault("status", 1, "0xC0", "commandStatus", 4)}),
     "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1", "C", {"2E:1:3", "2E:1:4"}},
    {"CacheWriteFailsOnAnExistingArray", nlohmann::json::array({fault("status", 1, "0xC0", "commandStatus", 4)}),
     "ctrl slot=4 array A create type=ld size=1000", "A", {"1I:1:1", "1I:1:2", "1I:1:3"}},
};

class CacheStep : public ::testing::TestWithParam<CacheStepCase> {};

// Before, the create said only that it had failed, and a user who ran it again got a second
// logical drive. The new one is the slot's third: logicaldrive 3, number 2 in the file.
TEST_P(CacheStep, AFailureAfterTheLogicalDriveExistsNamesItAndTheFileKeepsIt)
{
    const CacheStepCase& c = GetParam();
    const FaultyDemo demo(c.faults);
    const RunResult result = demo.stovane(c.command);
    EXPECT_EQ(result.output, "\nError: The command created logicaldrive 3, but could not set its array\n"
                             "       accelerator. Use the \"show\" command on devices to show additional\n"
                             "       details about the configuration.\n\n");
    EXPECT_EQ(result.status, 1);
    const nlohmann::json arrays = demo.machine()["controllers"][1]["arrays"];
    nlohmann::json holder;
    for (const nlohmann::json& array : arrays) {
        if (array["name"] == c.array)
            holder = array;
    }
    ASSERT_FALSE(holder.is_null()) << arrays.dump(2);
    EXPECT_EQ(holder["drives"].get<std::vector<std::string>>(), c.drives);
    EXPECT_EQ(holder["logicalDrives"].back()["number"], 2);
    EXPECT_EQ(demo.stovane("ctrl slot=4 ld 3 show status").status, 0) << "the drive is there to be used";
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheStep, ::testing::ValuesIn(CACHE_STEP_CASES),
                         [](const ::testing::TestParamInfo<CacheStepCase>& info) { return std::string(info.param.name); });

} // namespace
