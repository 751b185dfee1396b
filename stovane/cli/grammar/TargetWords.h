#pragma once

#include <cstddef>
#include <string>

// The vocabulary of command targets: the device keywords, the controller specifiers and the
// wildcards, as the shell's normalisation leaves them (lower case, abbreviations expanded).
namespace Grammar::TargetWords {

inline constexpr const char CONTROLLER[] = "controller";
inline constexpr const char ARRAY[] = "array";
inline constexpr const char LOGICAL_DRIVE[] = "logicaldrive";
inline constexpr const char PHYSICAL_DRIVE[] = "physicaldrive";
inline constexpr const char SSD_PHYSICAL_DRIVE[] = "ssdphysicaldrive";
inline constexpr const char TAPE_DRIVE[] = "tapedrive";
inline constexpr const char ENCLOSURE[] = "enclosure";
inline constexpr const char SEP[] = "sep";
inline constexpr const char ZONING_SEP[] = "zoningsep";

inline constexpr const char ALL[] = "all";
inline constexpr const char ALL_UNASSIGNED[] = "allunassigned";
inline constexpr const char NON_VANTIS[] = "nonvt";

inline constexpr const char SLOT[] = "slot";
inline constexpr const char SERIAL_NUMBER[] = "serialnumber";
inline constexpr const char WWN[] = "wwn";
inline constexpr const char CHASSIS_NAME[] = "chassisname";
inline constexpr const char CONTROLLER_PATH[] = "ctrlpath";
inline constexpr const char CHASSIS_SERIAL_NUMBER[] = "chassisserialnumber";
inline constexpr const char IO_CABINET[] = "iocabinet";
inline constexpr const char IO_BAY[] = "iobay";
inline constexpr const char IO_CHASSIS[] = "iochassis";

// The device keywords that may follow an array identifier.
inline constexpr const char* ARRAY_DEVICE_KEYWORDS[] = {LOGICAL_DRIVE, PHYSICAL_DRIVE, SSD_PHYSICAL_DRIVE, TAPE_DRIVE};
// The device keywords that may follow the controller specifier, besides "array".
inline constexpr const char* CONTROLLER_DEVICE_KEYWORDS[] = {LOGICAL_DRIVE, PHYSICAL_DRIVE, SSD_PHYSICAL_DRIVE, TAPE_DRIVE,
                                                             ENCLOSURE,     SEP,            ZONING_SEP};

// The words of the IPF specifier besides iocabinet that stand right behind it.
inline constexpr int IPF_COMPANION_WORDS = 2;

// The three values of the IPF specifier, in the order their absence is reported.
struct IPFValue {
    const char* name;
    const char* missing;
};
inline constexpr IPFValue IPF_VALUES[] = {
    {IO_BAY, "Expecting \"iobay=#\""},
    {IO_CHASSIS, "Expecting \"iochassis=#\""},
    {IO_CABINET, "Expecting \"iocabinet=#\""},
};

inline constexpr const char EXPECTING_PARAMETERS[] = "Expecting parameters to identify ";

// The message for a word that is no device keyword where it stands.
inline std::string invalidTargetMessage(const std::string& word)
{
    return "Invalid target syntax. \"" + word + "\" is not a valid target. Type \"help\" for more details.";
}

template <std::size_t N>
bool isOneOf(const std::string& word, const char* const (&words)[N])
{
    for (const char* candidate : words) {
        if (word == candidate) {
            return true;
        }
    }
    return false;
}

} // namespace Grammar::TargetWords
