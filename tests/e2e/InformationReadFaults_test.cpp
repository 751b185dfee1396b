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
nlohmann::json shortReply(int controller, const char* command, int length = 4)
{
    return nlohmann::json::array(
        {{{"kind", "short"}, {"controller", controller}, {"controllerCommand", command}, {"length", length}}});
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

// The pass-through inquiry of controller 0's first tape drive refused, its other tape drives
// left alone.
nlohmann::json firstTapeRefused()
{
    return nlohmann::json::array(
        {{{"kind", "status"}, {"controller", 0}, {"tape", 0}, {"controllerCommand", "0x92"}, {"commandStatus", 4}}});
}

// A change of the sample machine that gives it a condition the faulted read meets.
using MachineChange = void (*)(nlohmann::json& machine);

// Logical drive 2 of slot 4, and its unassigned drive 2E:1:4, being erased.
void eraseDrives(nlohmann::json& machine)
{
    nlohmann::json& controller = machine["controllers"][1];
    const nlohmann::json erase = {{"state", "erasing"}, {"pattern", 3}, {"percent", 40}};
    nlohmann::json& logicalDrive = controller["arrays"][1]["logicalDrives"][0];
    logicalDrive["status"] = "erasing";
    logicalDrive["erase"] = erase;
    controller["drives"][7]["erase"] = erase;
}

// Slot 4 reports the wear of its solid-state drive 1I:1:4, worn out, and the authentication of
// the drives' carriers, that drive's carrier authenticated.
void reportWearAndCarriers(nlohmann::json& machine)
{
    nlohmann::json& controller = machine["controllers"][1];
    controller["features"].push_back("gasGauge");
    controller["features"].push_back("authentication");
    controller["drives"][3]["wear"]["tripped"] = true;
    controller["drives"][3]["carrier"] = {{"authentication", "authenticated"}, {"applicationVersion", 3}, {"bootloaderVersion", 1}};
}

// Slot 6 of the older family with its hidden logical drive registered, as the driver leaves it
// after the first command to the controller, which writes that back.
void registerHiddenDrive(nlohmann::json& machine)
{
    machine["controllers"][1]["arrays"][0]["logicalDrives"][0].erase("visible");
}

struct ViewCase {
    std::string name;
    nlohmann::json faults;
    const char* command;
    // Whole lines of the output, in their order.
    std::vector<std::string> lines;
    // Texts the output must not hold: what the read would have shown without its reply.
    std::vector<std::string> absent;
    const char* machine = "demo.json";
    MachineChange change = nullptr;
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
const std::string DISK_IDENTIFICATION_FAILED = "Could not read the device identification (SCSI command 0x12: the command failed)";
const std::string REDUNDANCY_NOT_VALID =
    "   Could not read the redundancy settings (controller command 0x82: the reply was not valid)";
const std::string CACHE_STATUS_NOT_VALID = "Could not read the cache status (controller command 0xC1: the reply was not valid)";
const std::string SLOT_4_LINE = "Vantis Mundal in Slot 4                   (sn: PDNMF0ARH8Q4L1)";
const std::string ERASED_LOGICAL_DRIVE_STATUS = "         Status: Erase In Progress";
const std::string ERASED_DRIVE = "      physicaldrive 2E:1:4";
const std::string ERASED_DRIVE_STATUS = "         Status: Erase In Progress";
std::string eraseProgressUnread(const std::string& indent, const std::string& reason)
{
    return indent + "Could not read the erase progress (controller command 0xE5: " + reason + ")";
}
const std::string UNDER_A_DRIVE = "         ";
const std::string UNDER_A_STATUS_LINE = "      ";
const std::string SAS_CONDITIONS = std::string(STOVANE_SAMPLE_MACHINES) + "/sas-conditions.json";
const std::string HYPERVISOR = std::string(STOVANE_SAMPLE_MACHINES) + "/hypervisor.json";
const std::string OLDER_FAMILY = std::string(STOVANE_SAMPLE_MACHINES) + "/older-family.json";
const std::string STORAGE_SYSTEMS = std::string(STOVANE_SAMPLE_MACHINES) + "/storage-systems.json";
const std::string TAPE_MODES = std::string(STOVANE_TEST_DATA) + "/tape-modes/tape-modes.json";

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
    // Nor a controller status: the controller is Not OK when its pair failed, which the settings
    // say. Before, both views showed "Controller Status: OK".
    {"StorageSystemRedundancyCutShortLeavesTheStatusOut", shortReply(2, "0x82"), "ctrl csn=2S6520B123 show status",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was cut short)"},
     {"Controller Status"}},
    {"StorageSystemRedundancyCutShortLeavesTheDetailStatusOut", shortReply(2, "0x82"), "ctrl csn=2S6520B123 show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was cut short)"},
     {"Controller Status"}},
    // A storage system's arrays are found through the controller that its redundancy settings
    // name active: without them its views and changes by target say the read. Before, they said
    // that it had no drives, logical drives or arrays, or that the drives given to a new logical
    // drive did not match an array; and a change refused for the controller's status without them
    // did not say why the status was not known.
    {"StorageSystemRedundancyGarbledInTheDriveListing", garbledReply(2, "0x82"), "ctrl csn=2S6520B123 pd all show",
     {STORAGE_SYSTEM_NAME, REDUNDANCY_NOT_VALID},
     {"does not have any physical drives"}},
    {"StorageSystemRedundancyGarbledInTheLogicalDriveListing", garbledReply(2, "0x82"), "ctrl csn=2S6520B123 ld all show",
     {STORAGE_SYSTEM_NAME, REDUNDANCY_NOT_VALID},
     {"does not have any logical drives"}},
    {"StorageSystemRedundancyGarbledInTheArrayListing", garbledReply(2, "0x82"), "ctrl csn=2S6520B123 array all show",
     {STORAGE_SYSTEM_NAME, REDUNDANCY_NOT_VALID},
     {"does not contain any arrays"}},
    // What such a view finds it shows under the line; before, it showed it with exit 0 and said
    // nothing.
    {"StorageSystemRedundancyCutShortAboveTheDrivesFound", shortReply(2, "0x82"), "ctrl csn=2S6520B123 pd all show",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was cut short)",
      "      physicaldrive 1E:1:1 (port 1E:box 1:bay 1, SAS, 900.0 GB, OK)"},
     {}},
    {"StorageSystemRedundancyGarbledAboveADriveByItsAddress", garbledReply(2, "0x82"), "ctrl csn=2S6520B123 pd 1E:1:1 show",
     {STORAGE_SYSTEM_NAME, REDUNDANCY_NOT_VALID, "      physicaldrive 1E:1:1"},
     {}},
    {"StorageSystemRedundancyGarbledRefusesALogicalDriveDeletion", garbledReply(2, "0x82"),
     "ctrl csn=2S6520B123 ld 1 delete forced",
     {STORAGE_SYSTEM_NAME, REDUNDANCY_NOT_VALID},
     {"does not have a logicaldrive"}},
    {"StorageSystemRedundancyGarbledRefusesAnArrayDeletion", garbledReply(2, "0x82"),
     "ctrl csn=2S6520B123 array A delete forced",
     {STORAGE_SYSTEM_NAME, REDUNDANCY_NOT_VALID},
     {"does not have an array"}},
    {"StorageSystemRedundancyCutShortRefusesACreation", shortReply(2, "0x82"),
     "ctrl csn=2S6520B123 create type=ld drives=1E:1:1,1E:1:2 raid=1",
     {STORAGE_SYSTEM_NAME, "   Could not read the redundancy settings (controller command 0x82: the reply was cut short)"},
     {"must match the drives"}},
    {"StorageSystemRedundancyGarbledRefusesAModificationForItsStatus", garbledReply(2, "0x82"),
     "ctrl csn=2S6520B123 pd 1E:1:1 modify erase",
     {"Reason: Controller status not ok", REDUNDANCY_NOT_VALID},
     {}},
    // A storage system's name rests on its controller parameters, which hold its box name: the
    // device views say under its heading that they could not be read. Before, they named it by
    // its chassis serial number with exit 0.
    {"StorageSystemParametersCutShortUnderTheDriveHeading", shortReply(2, "0x64"), "ctrl csn=2S6520B123 pd all show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the controller parameters (controller command 0x64: the reply was cut short)",
      "      physicaldrive 1E:1:1"},
     {}},
    {"StorageSystemParametersGarbledUnderTheLogicalDriveHeading", garbledReply(2, "0x64"), "ctrl csn=2S6520B123 ld all show detail",
     {STORAGE_SYSTEM_NAME, "   Could not read the controller parameters (controller command 0x64: the reply was not valid)",
      FIRST_LOGICAL_DRIVE},
     {}},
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
    // An erase whose progress could not be read is said under its drive, which shows the status
    // its own record gives and no erase status, pattern or percentage. Before, a logical drive's
    // listing showed an empty status, "(372.5 GB, RAID 0, )", and a drive's detail left its
    // erase lines out in silence, each with exit 0.
    {"LogicalDriveEraseGarbledInItsDetail", garbledReply(1, "0xE5"), "ctrl slot=4 ld 2 show detail",
     {"      Logical Drive: 2", ERASED_LOGICAL_DRIVE_STATUS, eraseProgressUnread(UNDER_A_DRIVE, "the reply was not valid")},
     {"Erase Status", "Erase Pattern", "Erase Percent Complete"},
     "demo.json",
     eraseDrives},
    {"LogicalDriveEraseCutShortInTheStatus", shortReply(1, "0xE5"), "ctrl slot=4 ld all show status",
     {"   logicaldrive 2 (372.5 GB, 0): Erase In Progress", eraseProgressUnread(UNDER_A_STATUS_LINE, "the reply was cut short")},
     {"0): \n"},
     "demo.json",
     eraseDrives},
    {"EraseTimedOutInTheConfigurationDetail", timeout(1, "0xE5"), "ctrl slot=4 show config detail",
     {"      Logical Drive: 2", ERASED_LOGICAL_DRIVE_STATUS, eraseProgressUnread(UNDER_A_DRIVE, "the command timed out"),
      ERASED_DRIVE, ERASED_DRIVE_STATUS, eraseProgressUnread(UNDER_A_DRIVE, "the command timed out")},
     {"Erase Status", "Erase Pattern", "Erase Percent Complete"},
     "demo.json",
     eraseDrives},
    {"DriveEraseRefusedInTheListing", refusal(1, "0xE5"), "ctrl slot=4 pd all show",
     {"      physicaldrive 2E:1:4 (port 2E:box 1:bay 4, SAS, 600.0 GB, Erase In Progress)",
      eraseProgressUnread(UNDER_A_DRIVE, "the command failed")},
     {},
     "demo.json",
     eraseDrives},
    {"DriveEraseGarbledInTheStatus", garbledReply(1, "0xE5"), "ctrl slot=4 pd all show status",
     {"   physicaldrive 2E:1:4 (port 2E:box 1:bay 4, 600.0 GB): Erase In Progress",
      eraseProgressUnread(UNDER_A_STATUS_LINE, "the reply was not valid")},
     {},
     "demo.json",
     eraseDrives},
    // The search for the drive's disk could not ask its disk: that the drive has no disk, no
    // mount points and no user is not known.
    {"StorageSystemDiskFailedByTheHostAdapterUnderTheLogicalDrive", scsiFault("host", 2, "0x12", {{"hostStatus", 7}}),
     "ctrl csn=2S6520B123 ld all show detail",
     {FIRST_LOGICAL_DRIVE, underTheLogicalDrive(DISK_IDENTIFICATION_FAILED)},
     {"Disk Name", "Mount Points", "OS Status"}},
    {"StorageSystemDiskFailedByTheHostAdapterInTheConfigurationDetail", scsiFault("host", 2, "0x12", {{"hostStatus", 7}}),
     "ctrl csn=2S6520B123 show config detail",
     {FIRST_LOGICAL_DRIVE, underTheLogicalDrive(DISK_IDENTIFICATION_FAILED)},
     {"Disk Name", "Mount Points", "OS Status"}},
    // Before, the mirror and parity groups of a short pair reply were made of its zeros, or left
    // out in silence, with exit 0, and a disk found by a garbled identifier was shown as
    // "unknown".
    {"MirrorGroupsCutShortUnderTheLogicalDrives", shortReply(1, "0x5D"), "ctrl slot=2 ld all show detail",
     {FIRST_LOGICAL_DRIVE,
      underTheLogicalDrive("Could not read the mirror and parity groups (controller command 0x5D: the reply was cut short)")},
     {"Mirror Group ", "Parity Group 0"},
     SAS_CONDITIONS.c_str()},
    // The disk of a drive on the block driver is named by the drive's place, not by the
    // identifier the garbled reply holds: it is shown. Before, it was left out in silence.
    {"LogicalDriveIdentifyGarbledKeepsTheDiskTheDriverNames", garbledReply(0, "0x10"), "ctrl slot=1 ld all show detail",
     {FIRST_LOGICAL_DRIVE, "         Disk Name: /dev/tvork/c0d0", "         Mount Points: None",
      underTheLogicalDrive("Could not read the logical drive identification (controller command 0x10: the reply was not valid)")},
     {},
     SAS_CONDITIONS.c_str()},
    // A tape drive the controller lists but could not identify is said in the tape view too.
    // Before, the view said the controller had no tape drives.
    {"TapeDriveInquiryCutShortInTheTapeView", shortReply(0, "0x92", 8), "ctrl slot=1 tapedrive all show detail",
     {"Vantis Mundal in Slot 1", "   Could not read the tape drive identification (controller command 0x92: the reply was cut short)"},
     {"does not have any tape drives"},
     SAS_CONDITIONS.c_str()},
    {"HypervisorLogicalDriveIdentifyGarbledShowsNoDisk", garbledReply(1, "0x10"), "ctrl slot=5 ld all show detail",
     {FIRST_LOGICAL_DRIVE,
      underTheLogicalDrive("Could not read the logical drive identification (controller command 0x10: the reply was not valid)")},
     {"Disk Name"},
     HYPERVISOR.c_str()},
    // The host finds the disk of a drive on SCSI generic, on the hypervisor's drivers and behind
    // a storage system by the identifier of the drive's identification: with it unread, the
    // drive's disk, its mount points and its lock are not known. Before, the mounted drives
    // showed "Mount Points: None" and no lock, with no word of the disk.
    {"ScsiGenericMountedLogicalDriveIdentifyGarbledShowsNoDiskMountPointsOrLock", garbledReply(1, "0x10"),
     "ctrl slot=6 ld 2 show detail",
     {SECOND_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID},
     {"Disk Name", "Mount Points", "OS Status"},
     OLDER_FAMILY.c_str(),
     registerHiddenDrive},
    {"HypervisorMountedLogicalDriveIdentifyGarbledShowsNoDiskMountPointsOrLock", garbledReply(0, "0x10"),
     "ctrl slot=2 ld all show detail",
     {FIRST_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID},
     {"Disk Name", "Mount Points", "OS Status"},
     HYPERVISOR.c_str()},
    {"StorageSystemMountedLogicalDriveIdentifyGarbledShowsNoDiskOrMountPoints", garbledReply(0, "0x10"),
     "ctrl csn=2S6520SMPL ld 2 show detail",
     {SECOND_LOGICAL_DRIVE, IDENTIFICATION_NOT_VALID},
     {"Disk Name", "Mount Points"},
     STORAGE_SYSTEMS.c_str()},
    // The block driver names the disk by the drive's place: the mounted drive keeps its disk,
    // its mount points and its lock.
    {"BlockDriverMountedLogicalDriveIdentifyGarbledKeepsItsMountPointsAndLock", garbledReply(1, "0x10"),
     "ctrl slot=4 ld 1 show detail",
     {FIRST_LOGICAL_DRIVE, "         Disk Name: /dev/tvork/c1d0", "         Mount Points: /boot 953 MB, /srv 651.9 GB",
      "         OS Status: LOCKED", IDENTIFICATION_NOT_VALID},
     {}},
    // A controller refused for its cache problem keeps it after a later read fails, and the
    // controllers after it are shown all the same.
    {"OlderFamilyCacheProblemKeptAfterARefusedRead", refusal(2, "0x70"), "ctrl all show config",
     {"Vantis Quorvel in Slot 7                  (sn: PBKUD0SMPL0003)",
      "   Could not read the surface analysis settings (controller command 0x70: the command failed)",
      "CACHE STATUS PROBLEM DETECTED: The cache on this controller has a problem.",
      "Vantis Quorvel in Slot 1                  (sn: PBKUD0SMPL0001)",
      "Vantis Quorvel in Slot 6                  (sn: PBKUD0SMPL0002)"},
     {"Bus Interface"},
     OLDER_FAMILY.c_str()},
    // A controller whose cache status could not be read may have the problem that holds it back
    // from every view: the views of its devices say the read under it. Before, slot 7's drives
    // were shown with exit 0 and no word of it, as if its cache were known to be sound.
    {"OlderFamilyCacheStatusCutShortUnderTheDrives", shortReply(2, "0xC1", 8), "ctrl slot=7 pd all show detail",
     {"Vantis Quorvel in Slot 7", "   Could not read the cache status (controller command 0xC1: the reply was cut short)",
      "      physicaldrive 1:0"},
     {"CACHE STATUS PROBLEM DETECTED"},
     OLDER_FAMILY.c_str()},
    {"CacheStatusCutShortBeforeTheDrivesStatus", shortReply(1, "0xC1"), "ctrl slot=4 pd all show status",
     {"   Could not read the cache status (controller command 0xC1: the reply was cut short)",
      "   physicaldrive 1I:1:1 (port 1I:box 1:bay 1, 600.0 GB): OK"},
     {}},
    {"StorageSystemCacheStatusCutShortUnderTheArrays", shortReply(2, "0xC1"), "ctrl csn=2S6520B123 array all show",
     {STORAGE_SYSTEM_NAME, "   Could not read the cache status (controller command 0xC1: the reply was cut short)",
      "   array A (SAS, Unused Space: 858307  MB)"},
     {}},
    {"OlderFamilyCacheStatusGarbledUnderTheEnclosures", garbledReply(0, "0xC1"), "ctrl slot=1 enclosure all show detail",
     {"Vantis Quorvel in Slot 1", "   Could not read the cache status (controller command 0xC1: the reply was not valid)"},
     {},
     OLDER_FAMILY.c_str()},
    {"OlderFamilyCacheProblemWithUnreadParametersShowsTheOthers", shortReply(2, "0x64"), "ctrl all show detail",
     {"Vantis Quorvel in Slot 7                  (sn: PBKUD0SMPL0003)",
      "   Could not read the controller parameters (controller command 0x64: the reply was cut short)",
      "Vantis Quorvel in Slot 1", "Vantis Quorvel in Slot 6"},
     {},
     OLDER_FAMILY.c_str()},
    // Of the three tape drives of slot 5 the first does not answer its inquiry, the two after it do.
    {"FirstOfThreeTapeDrivesRefusedInTheControllerView", firstTapeRefused(), "ctrl slot=5 show",
     {"Vantis Mundal in Slot 5", "   Could not read the tape drive identification (controller command 0x92: the command failed)"},
     {},
     TAPE_MODES.c_str()},
    // The tape views say it under the controller, above the two that answered. Before, the listing
    // showed the two and said nothing, with exit 0.
    {"FirstOfThreeTapeDrivesRefusedInTheTapeListing", firstTapeRefused(), "ctrl slot=5 tapedrive all show",
     {"Vantis Mundal in Slot 5", "   Could not read the tape drive identification (controller command 0x92: the command failed)",
      "   tapedrive 1E:1:10 (port 1E:box 1:bay 10, OK)"},
     {},
     TAPE_MODES.c_str()},
    {"FirstOfThreeTapeDrivesRefusedInTheTapeDetail", firstTapeRefused(), "ctrl slot=5 tapedrive all show detail",
     {"Vantis Mundal in Slot 5", "   Could not read the tape drive identification (controller command 0x92: the command failed)"},
     {},
     TAPE_MODES.c_str()},
};

// Each way a read gives nothing, as the fields of a fault of a controller command, and the
// reason its line gives.
struct FaultKind {
    const char* name;
    nlohmann::json fields;
    const char* reason;
};

const FaultKind FAULT_KINDS[] = {
    {"Refused", {{"kind", "status"}, {"commandStatus", 4}}, "the command failed"},
    {"CutToNothing", {{"kind", "short"}, {"length", 0}}, "the reply was cut short"},
    {"CutTo8Bytes", {{"kind", "short"}, {"length", 8}}, "the reply was cut short"},
    {"CutTo64Bytes", {{"kind", "short"}, {"length", 64}}, "the reply was cut short"},
    {"CutTo256Bytes", {{"kind", "short"}, {"length", 256}}, "the reply was cut short"},
    {"Garbled", {{"kind", "garbled"}}, "the reply was not valid"},
    {"TimedOut", {{"kind", "timeout"}, {"seconds", 2}, {"clock", "machine"}}, "the command timed out"},
};

// A view of slot 4's erasing drives that every fault kind of the erase progress meets: the
// lines before the one that says the read, that line's indent, the texts it must not show.
struct EraseView {
    const char* name;
    const char* command;
    std::vector<std::string> before;
    std::string indent;
    std::vector<std::string> absent;
};

const EraseView ERASE_VIEWS[] = {
    {"LogicalDriveErasedInTheConfiguration", "ctrl slot=4 show config",
     {"      logicaldrive 2 (372.5 GB, RAID 0, Erase In Progress)"}, UNDER_A_DRIVE, {", )"}},
    {"DriveErasedInTheDrivesDetail", "ctrl slot=4 pd all show detail", {ERASED_DRIVE, ERASED_DRIVE_STATUS}, UNDER_A_DRIVE,
     {"Erase Pattern", "Erase Percent Complete"}},
};

std::vector<ViewCase> eraseProgressCases()
{
    std::vector<ViewCase> cases;
    for (const EraseView& view : ERASE_VIEWS) {
        for (const FaultKind& kind : FAULT_KINDS) {
            nlohmann::json fault = kind.fields;
            fault["controller"] = 1;
            fault["controllerCommand"] = "0xE5";
            std::vector<std::string> lines = view.before;
            lines.push_back(eraseProgressUnread(view.indent, kind.reason));
            cases.push_back({std::string(view.name) + kind.name, nlohmann::json::array({fault}), view.command, lines, view.absent,
                             "demo.json", eraseDrives});
        }
    }
    return cases;
}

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
    const FaultyMachine machine(c.faults, c.machine, c.change);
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
    const FaultyMachine machine(c.faults, c.machine, c.change);
    const RunResult result = machine.stovane(c.command);
    expectLinesInOrder(result.output, c.lines);
    for (const std::string& text : c.absent)
        EXPECT_FALSE(contains(result.output, text)) << text << " in:\n" << result.output;
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(machine.unchanged());
    EXPECT_EQ(runShowing(GetParam()).status, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InformationReadFault, ::testing::ValuesIn(VIEW_CASES),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(EveryFaultOfTheEraseProgress, InformationReadFault, ::testing::ValuesIn(eraseProgressCases()),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// A time-out at a plain adapter's disk is a failure end to end, never a reply: each command the
// adapter's views send its disks, unanswered, is said under the disk with its time-out, and
// nothing is shown of it (before, a hung READ CAPACITY showed the disk as "0 MB", and a hung
// INQUIRY left it out, both with exit 0; a time-out taken for a reply gives zeros, which show as
// a capacity of one block or as a reply that is not valid).
nlohmann::json diskTimeout(const char* device, const char* command)
{
    return nlohmann::json::array(
        {{{"kind", "timeout"}, {"device", device}, {"scsiCommand", command}, {"seconds", 2}, {"clock", "machine"}}});
}

std::string underTheAdaptersDrive(const std::string& line) { return "         " + line; }

const std::string PLAIN_ADAPTER = "Non Vantis Controller: mpt2sas";
const std::string UNTYPED_DRIVE = underTheAdaptersDrive("Non Vantis");
const std::string SECOND_SAS_DISK = underTheAdaptersDrive("Non Vantis SAS, 300 GB");
const std::string SATA_DISK = underTheAdaptersDrive("Non Vantis SATA, 1000.0 GB");

const ViewCase PLAIN_ADAPTER_TIMEOUTS[] = {
    {"InquiryInTheListing", diskTimeout("hba0-disk0", "0x12"), "ctrl nonvt pd all show",
                       {PLAIN_ADAPTER, SECOND_SAS_DISK, UNTYPED_DRIVE,
                        underTheAdaptersDrive("Could not read the device identification (SCSI command 0x12: the command timed out)"),
                        SATA_DISK},
                       {}},
    {"ReadCapacityInTheListing", diskTimeout("hba0-disk0", "0x25"), "ctrl nonvt pd all show",
                       {PLAIN_ADAPTER, underTheAdaptersDrive("Non Vantis SAS"),
                        underTheAdaptersDrive("Could not read the drive capacity (SCSI command 0x25: the command timed out)"),
                        SECOND_SAS_DISK, SATA_DISK},
                       {"0 MB", "Total Blocks"}},
    {"ReadCapacityInTheDetail", diskTimeout("hba0-disk0", "0x25"), "ctrl nonvt pd all show detail",
                       {underTheAdaptersDrive("Non Vantis SAS"),
                        underTheAdaptersDrive("Could not read the drive capacity (SCSI command 0x25: the command timed out)"),
                        underTheAdaptersDrive("Firmware Revision: HPD4")},
                       {"Size: 0 MB", "Size: 512 B"}},
    {"ModeSenseInTheDetail", diskTimeout("hba0-disk1", "0x5A"), "ctrl nonvt pd all show detail",
                       {underTheAdaptersDrive("Non Vantis SAS"), UNTYPED_DRIVE,
                        underTheAdaptersDrive("Could not read the mode pages (SCSI command 0x5A: the command timed out)")},
                       {"SAS SSD"}},
    {"AtaIdentifyInTheDetail", diskTimeout("hba0-disk2", "0x85"), "ctrl nonvt pd all show detail",
                       {PLAIN_ADAPTER, underTheAdaptersDrive("Serial Number: 6XN0A1B3"), UNTYPED_DRIVE,
                        underTheAdaptersDrive("Could not read the drive identification (SCSI command 0x85: the command timed out)")},
                       {"1000.0 GB", "Z1W1B2C3"}},
};

INSTANTIATE_TEST_SUITE_P(PlainAdapterDisk, InformationReadFault, ::testing::ValuesIn(PLAIN_ADAPTER_TIMEOUTS),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name) + "TimedOut"; });

// A request the host adapter failed brought no reply: it is a failed command, never a reply
// that is not valid, and the disk stays in the listing.
nlohmann::json diskHostFailure(const char* device, const char* command)
{
    return nlohmann::json::array({{{"kind", "host"}, {"device", device}, {"scsiCommand", command}, {"hostStatus", 7}}});
}

const ViewCase PLAIN_ADAPTER_HOST_FAILURES[] = {
    {"InquiryInTheListing", diskHostFailure("hba0-disk0", "0x12"), "ctrl nonvt pd all show",
     {PLAIN_ADAPTER, SECOND_SAS_DISK, UNTYPED_DRIVE,
      underTheAdaptersDrive("Could not read the device identification (SCSI command 0x12: the command failed)"), SATA_DISK},
     {"not valid"}},
    {"ReadCapacityInTheDetail", diskHostFailure("hba0-disk0", "0x25"), "ctrl nonvt pd all show detail",
     {underTheAdaptersDrive("Non Vantis SAS"),
      underTheAdaptersDrive("Could not read the drive capacity (SCSI command 0x25: the command failed)")},
     {"not valid", "Size: 0 MB"}},
    {"ModeSenseInTheDetail", diskHostFailure("hba0-disk1", "0x5A"), "ctrl nonvt pd all show detail",
     {underTheAdaptersDrive("Non Vantis SAS"), UNTYPED_DRIVE,
      underTheAdaptersDrive("Could not read the mode pages (SCSI command 0x5A: the command failed)")},
     {"not valid", "SAS SSD"}},
    {"AtaIdentifyInTheDetail", diskHostFailure("hba0-disk2", "0x85"), "ctrl nonvt pd all show detail",
     {PLAIN_ADAPTER, UNTYPED_DRIVE,
      underTheAdaptersDrive("Could not read the drive identification (SCSI command 0x85: the command failed)")},
     {"not valid", "1000.0 GB"}},
};

INSTANTIATE_TEST_SUITE_P(PlainAdapterDiskFailedByTheHostAdapter, InformationReadFault,
                         ::testing::ValuesIn(PLAIN_ADAPTER_HOST_FAILURES),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

// A reply of a plain adapter's disk that brought fewer bytes than its record was cut short: it
// is said under the disk, and nothing is sized, typed or named from the bytes that did not come
// (before, an identify cut after 100 bytes showed the SATA disk as "Non Vantis SATA, 0 MB", one
// cut at 256 bytes a solid-state disk as a rotating one, and a READ CAPACITY cut after 7 bytes
// lost the length's last byte, each with exit 0).
nlohmann::json diskCutShort(const char* device, const char* command, unsigned length)
{
    return nlohmann::json::array({{{"kind", "short"}, {"device", device}, {"scsiCommand", command}, {"length", length}}});
}

void withASolidStateSataDiskWithoutTheIntegrityWord(nlohmann::json& machine)
{
    nlohmann::json& disk = machine["hostAdapters"][0]["drives"][2];
    disk["solidState"] = true;
    disk["integrityWord"] = false;
}

void withASasDiskOf520ByteBlocks(nlohmann::json& machine)
{
    nlohmann::json& disk = machine["hostAdapters"][0]["drives"][0];
    disk["blockLength"] = 520;
    disk["size"] = "146 GB";
}

const std::string IDENTIFY_CUT_SHORT =
    underTheAdaptersDrive("Could not read the drive identification (SCSI command 0x85: the reply was cut short)");

const ViewCase PLAIN_ADAPTER_CUT_REPLIES[] = {
    {"AtaIdentifyCutAfter100InTheListing", diskCutShort("hba0-disk2", "0x85", 100), "ctrl nonvt pd all show",
     {PLAIN_ADAPTER, SECOND_SAS_DISK, UNTYPED_DRIVE, IDENTIFY_CUT_SHORT},
     {"Non Vantis SATA", "0 MB"}},
    {"SolidStateAtaIdentifyCutAt256InTheDetail", diskCutShort("hba0-disk2", "0x85", 256), "ctrl nonvt pd all show detail",
     {PLAIN_ADAPTER, UNTYPED_DRIVE, IDENTIFY_CUT_SHORT},
     {"Non Vantis SATA", "Z1W1B2C3"}, "demo.json", withASolidStateSataDiskWithoutTheIntegrityWord},
    {"ReadCapacityOf520ByteBlocksCutAfter7InTheListing", diskCutShort("hba0-disk0", "0x25", 7), "ctrl nonvt pd all show",
     {PLAIN_ADAPTER, underTheAdaptersDrive("Non Vantis SAS"),
      underTheAdaptersDrive("Could not read the drive capacity (SCSI command 0x25: the reply was cut short)"), SECOND_SAS_DISK},
     {"143.7 GB", "146"}, "demo.json", withASasDiskOf520ByteBlocks},
};

INSTANTIATE_TEST_SUITE_P(PlainAdapterDiskCutShort, InformationReadFault, ::testing::ValuesIn(PLAIN_ADAPTER_CUT_REPLIES),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

struct WholeViewCase {
    const char* name;
    nlohmann::json faults;
    const char* command;
    MachineChange change = nullptr;
};

void PrintTo(const WholeViewCase& c, std::ostream* out) { *out << c.name; }

// A faulted read that gives nothing the view shows leaves the view as the healthy run shows it,
// with exit 0: the surface status tells nothing of a striped logical drive, and the listing of
// the logical drives shows nothing of their identify, not even which are the same volume.
const WholeViewCase WHOLE_VIEW_CASES[] = {
    {"SurfaceStatusGarbledUnderAStripedLogicalDrive", garbledReply(1, "0x70"), "ctrl slot=4 ld 2 show detail"},
    {"LogicalDriveIdentifyGarbledInTheListing", garbledReply(1, "0x10"), "ctrl slot=4 ld all show"},
    // The wear of solid-state drives and the carriers' authentication are the identify replies'
    // to give: controller parameters that could not be read take nothing from the drives' view.
    // Before, each drive's wear and wear-out warning gave way to "SSD Rerav Trip Wearout: Not
    // Supported", and every drive's authentication status was left out.
    {"ControllerParametersCutShortUnderTheDrives", shortReply(1, "0x64"), "ctrl slot=4 pd all show detail", reportWearAndCarriers},
    {"ControllerParametersGarbledUnderTheDrives", garbledReply(1, "0x64"), "ctrl slot=4 pd all show detail", reportWearAndCarriers},
};

class ReadOutsideTheView : public ::testing::TestWithParam<WholeViewCase> {};

TEST_P(ReadOutsideTheView, LeavesTheViewWhole)
{
    const WholeViewCase& c = GetParam();
    const RunResult healthy = FaultyMachine(nlohmann::json::array(), "demo.json", c.change).stovane(c.command);
    const FaultyMachine machine(c.faults, "demo.json", c.change);
    const RunResult result = machine.stovane(c.command);
    EXPECT_EQ(result.output, healthy.output);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(machine.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOutsideTheView, ::testing::ValuesIn(WHOLE_VIEW_CASES),
                         [](const ::testing::TestParamInfo<WholeViewCase>& info) { return std::string(info.param.name); });

// What the whole-view cases of the controller parameters rest on: the drives' view of that
// machine gives the solid-state drive's wear, its wear-out warning and its carrier's
// authentication, with the parameters cut short as without.
TEST(InformationReadFaults, TheWearWarningStandsWhereTheControllerParametersWereCutShort)
{
    const FaultyMachine machine(shortReply(1, "0x64"), "demo.json", reportWearAndCarriers);
    const RunResult result = machine.stovane("ctrl slot=4 pd 1I:1:4 show detail");
    expectLinesInOrder(result.output,
                       {"      physicaldrive 1I:1:4", "         Usage remaining: 87.66%", "         Power On Hours: 8760",
                        "         SSD Rerav Trip Wearout: True",
                        "         SSD Status Message: SSD is approaching the maximum usage limit for writes (wear out) and should be "
                        "replaced immediately",
                        "         Drive Authentication Status: OK"});
    EXPECT_FALSE(contains(result.output, "Not Supported")) << result.output;
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(machine.unchanged());
}

// A storage system's controllers are not asked for the drive report features: the features its
// identify reply holds give its drives neither wear figures nor carrier authentication, as the
// same machine without them shows. Before, both appeared, with exit 0.
void giveTheStorageSystemDriveFeatures(nlohmann::json& machine)
{
    machine["controllers"][2]["features"] = {"authentication", "gasGauge"};
}

TEST(InformationReadFaults, AStorageSystemsDrivesShowNoFeatureOfItsIdentify)
{
    const char* command = "ctrl csn=2S6520B123 pd all show detail";
    const RunResult plain = FaultyMachine(nlohmann::json::array()).stovane(command);
    const RunResult featured = FaultyMachine(nlohmann::json::array(), "demo.json", giveTheStorageSystemDriveFeatures).stovane(command);
    EXPECT_EQ(featured.output, plain.output);
    EXPECT_FALSE(contains(featured.output, "Drive Authentication Status")) << featured.output;
    EXPECT_EQ(featured.status, 0);
}

// A split mirror's array type rests on its halves' accelerators, which the cache status gives:
// the arrays' views say so where the type would stand, once for an array of several logical
// drives. Before, the arrays were shown without their type, and nothing was said, with exit 0.
// An ordinary array's type rests on no such read, and nothing is said under it; the read is
// said under the controller's heading alone, as in every view of a controller whose cache status
// is unread. The read leaves the machine as the healthy read leaves it (the driver registers the
// split halves' disks when it starts).
TEST(InformationReadFaults, ASplitMirrorsArrayTypeRestsOnTheCacheStatus)
{
    const std::string read = "Could not read the cache status (controller command 0xC1: the reply was cut short)";
    const std::string underHeading = "   " + read;
    const std::string unread = "      " + read;
    const struct {
        const char* command;
        std::vector<std::string> lines;
        const char* absent;  // a split mirror's type, which the view cannot know
        std::size_t unreads; // the times the read is said under an array: once under each split mirror's
    } cases[] = {{"ctrl slot=3 array D show", {underHeading, "   Array: D", "      Status: OK", unread}, "Array Type", 1},
                 {"ctrl slot=3 array all show detail", {"   Array: D", unread, "   Array: E", unread}, "Split Mirror", 2},
                 {"ctrl slot=3 array A show", {underHeading, "   Array: A", "      Array Type: Data"}, "Split Mirror", 0}};
    const auto withoutFaults = [](const FaultyMachine& machine) {
        nlohmann::json left = nlohmann::json::parse(E2E::contentOf(machine.file()));
        left.erase("faults");
        return left;
    };
    for (const auto& c : cases) {
        const FaultyMachine healthy(nlohmann::json::array(), SAS_CONDITIONS);
        EXPECT_EQ(healthy.stovane(c.command).status, 0) << c.command;
        const FaultyMachine machine(shortReply(2, "0xC1", 64), SAS_CONDITIONS);
        const RunResult result = machine.stovane(c.command);
        expectLinesInOrder(result.output, c.lines);
        EXPECT_FALSE(contains(result.output, c.absent)) << result.output;
        const std::vector<std::string> lines = linesOf(result.output);
        EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), unread)), c.unreads) << result.output;
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(withoutFaults(machine), withoutFaults(healthy)) << c.command;
    }
}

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
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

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
    MachineChange change = nullptr;
};

void PrintTo(const DiagCase& c, std::ostream* out) { *out << c.name; }

// diag reads the devices behind the controller itself: a report without the enclosures, or
// without the expanders and processors, or without what of them could not be read, is not
// presented as complete.
class DiagDeviceFault : public ::testing::TestWithParam<DiagCase> {};

TEST_P(DiagDeviceFault, SaysWhatOfTheDevicesBehindTheControllerCouldNotBeReadAndFails)
{
    const DiagCase& c = GetParam();
    const FaultyMachine machine(c.faults, "demo.json", c.change);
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
    // The report's drive pages give the erase states of the erasing drives.
    {"EraseProgressGarbled", garbledReply(1, "0xE5"), "Could not read the erase progress (controller command 0xE5: the reply was not valid)",
     "slot=4", "Vantis Mundal in Slot 4", eraseDrives},
    {"EraseProgressCutShort", shortReply(1, "0xE5"), "Could not read the erase progress (controller command 0xE5: the reply was cut short)",
     "slot=4", "Vantis Mundal in Slot 4", eraseDrives},
    // The report of all controllers takes in the plain adapter: a hung READ CAPACITY of its disk
    // is said under it, not reported as a disk of one block.
    {"PlainAdapterDiskCapacityTimedOut", diskTimeout("hba0-disk0", "0x25"),
     "Could not read the drive capacity (SCSI command 0x25: the command timed out)", "all", PLAIN_ADAPTER.c_str()},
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
