#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The values a machine file may give the emulated devices' fields, with the codes or in the
// order the devices answer with them, and the sizes both keep to: the reader checks a file
// against them, the devices answer from them.
namespace Simulator {

// The firmware revision an emulated drive reports when its machine file gives none.
inline constexpr char DEFAULT_DRIVE_FIRMWARE_REVISION[] = "HPD1";

// The negotiated link rates of Identify Physical Drive's phy table; a phy "not attached" has
// no device on its far side.
struct PhyRateCode {
    const char* name;
    std::uint8_t code;
};
inline constexpr const char PHY_NOT_ATTACHED[] = "not attached";
inline constexpr PhyRateCode PHY_RATES[] = {
    {"unknown", 0},      {"disabled", 1},  {"failed", 2},    {"spin-up hold", 3},
    {"1.5 Gbps", 8},     {"3.0 Gbps", 9},  {"6.0 Gbps", 10}, {PHY_NOT_ATTACHED, 0},
};
// Their names, in that order.
const std::vector<std::string>& phyRateNames();

namespace EnclosureDevices {
// The phy tables of an identify reply hold this many entries.
inline constexpr unsigned PHY_TABLE_ENTRIES = 256;
} // namespace EnclosureDevices

// The subcomponent kinds of an enclosure processor, in the order of their type codes.
inline constexpr const char* PROCESSOR_COMPONENTS[] = {"sep",          "backplane",    "fanControl", "healthMonitor",
                                                       "ledDisplay",   "switchModule", "powerSupply"};
const std::vector<std::string>& processorComponentNames();

// The element types of an enclosure processor's diagnostic pages, in the order of their type
// descriptor headers: the SES element type code and the machine file's name of the elements
// that carry versions (none for the drive bays and the types without versions).
struct ProcessorElementType {
    std::uint8_t code;
    const char* name;
};
inline constexpr std::array<ProcessorElementType, 22> PROCESSOR_ELEMENT_TYPES{{
    {0x17, nullptr},           // drive bays
    {0x19, nullptr},           // drive bay connectors
    {0x0E, nullptr},           // enclosure
    {0x02, "powerSupply"},     // power supplies
    {0x03, "fanModule1"},      // fan modules, first group
    {0x03, "fanModule2"},      // fan modules, second group
    {0x07, "linkModuleA"},     // enclosure link module of port A
    {0x19, nullptr},           // port A1 external connector
    {0x19, nullptr},           // port A2 external connector
    {0x18, nullptr},           // port A expander
    {0x0C, "displayA"},        // port A alphanumeric display
    {0x04, nullptr},           // port A temperature sensor
    {0x07, "linkModuleB"},     // enclosure link module of port B
    {0x19, nullptr},           // port B1 external connector
    {0x19, nullptr},           // port B2 external connector
    {0x18, nullptr},           // port B expander
    {0x0C, "displayB"},        // port B alphanumeric display
    {0x04, nullptr},           // port B temperature sensor
    {0x80, "midplaneLogic"},   // midplane logic
    {0x81, "ledControl"},      // LED control
    {0x04, nullptr},           // midplane temperature sensor
    {0x02, nullptr},           // power converter box
}};
// The element kinds a machine file names in `elementVersions`, each a type of the pages.
const std::vector<std::string>& processorElementNames();

// The host modes by number, from 1; the first is the one a port has until another is set.
const std::vector<std::string>& hostModeNames();

// The management access code a storage system may be given is at most this long.
inline constexpr std::size_t MANAGEMENT_CODE_LENGTH = 8;

// The sanitize methods of a drive: the Erase Drive request code that starts each, its bit of
// the sanitize-erase support byte, and the erase pattern it is kept as.
struct SanitizeMethod {
    const char* name;
    std::uint16_t requestCode;
    std::uint8_t supportBit;
    unsigned pattern;
};
inline constexpr SanitizeMethod SANITIZE_METHODS[] = {
    {"crypto", 0x0080, 0x02, 5},
    {"block", 0x0088, 0x04, 6},
    {"overwrite", 0x0090, 0x08, 7},
};
inline constexpr unsigned LARGEST_ERASE_PATTERN = 7;

// The controller families and the drivers that reach a controller; a controller without a
// driver is on the first.
inline constexpr const char* CONTROLLER_FAMILIES[] = {"legacy", "sas"};
inline constexpr const char* CONTROLLER_DRIVERS[] = {"tvork", "nadr", "ormel", "sg", "fibre"};

// A physical drive's kinds, buses and states.
inline constexpr const char* DRIVE_TYPES[] = {"sas", "sata", "ssd"};
inline constexpr const char* DRIVE_INTERFACES[] = {"sas", "sata"};
inline constexpr const char* DRIVE_STATES[] = {"ok", "failed", "predictive failure"};

// A logical drive's states, the geometry changes it runs in the background, and the settings
// and states of a solid-state cache logical drive.
inline constexpr const char* LOGICAL_DRIVE_STATES[] = {
    "ok", "failed", "interim recovery", "ready for recovery", "recovering", "expanding", "queued for expansion",
    "erasing", "initializing"};
inline constexpr const char* TRANSFORMATION_KINDS[] = {"expansion", "extension", "migration", "move", "shrink", "rebuild"};
inline constexpr const char* CACHING_ALGORITHMS[] = {"hashing", "oneline", "regional", "simple"};
inline constexpr const char* CACHING_WRITE_POLICIES[] = {"readonly", "writethrough", "writebacksafe", "writebackunsafe"};
inline constexpr const char* CACHING_STATES[] = {"good",      "limited",  "cache offline", "primary offline",
                                                 "destroyed", "flushing", "configuring"};

// The states of an enclosure's fan and power-supply modules, in the order of their status codes.
inline constexpr const char* ENCLOSURE_MODULE_STATES[] = {"ok", "degraded", "failed", "missing"};

} // namespace Simulator
