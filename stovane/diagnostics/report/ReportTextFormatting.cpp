/*
 * Holds the text rules that the report's presenting code builds on: shortening attribute
 * constants, splitting identifiers into words, and formatting the members of controller
 * structures. The functions keep no state and hand their result back as a new string. Member
 * values arrive as hexadecimal text, are turned into decimal once, and then get the unit that the
 * member's name, sometimes together with its offset, calls for. An empty result means that no rule
 * applied, so the caller can choose another way to show the value.
 */
#include "diagnostics/report/ReportTextFormatting.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "common/SizeConversion.h"
#include "common/SizeUnits.h"

namespace QVYUDCOMMON {

const Common::string SEVERITY_CRITICAL("Critical");
const Common::string SEVERITY_WARNING("Warning");
const Common::string SEVERITY_INFO("Info");

namespace {

constexpr char NAME_PREFIX[] = "ATTR_NAME_";
constexpr char VALUE_PREFIX[] = "ATTR_VALUE_";
constexpr std::size_t DATE_BUFFER_SIZE = 90;
constexpr unsigned HOURS_PER_HALF_DAY = 12;
constexpr unsigned TENTHS_PER_SECOND = 10;
// A byte-list text of eight bytes ("0xNN 0xNN ...") is 39 characters long.
constexpr std::size_t EIGHT_BYTE_TEXT = 38;
// Where the two digits of each byte start in "0xNN 0xNN ...": 2 for the first, then 5 further for
// each next byte. The last pair ends at character 39, which is why a text must be longer than
// EIGHT_BYTE_TEXT before these positions are used.
constexpr std::size_t IDENTIFIER_DIGITS[] = {2, 7, 12, 17, 22, 27, 32, 37};

// Members shown as their decimal value.
constexpr const char* DECIMAL_MEMBERS[] = {
    "bBackedOutWriteDrives",
    "bBayCount",
    "bBoxIndex",
    "bBussesForICL",
    "bCacheBatteryCount",
    "bConfiguredLogicalDrives",
    "bControllerSlotNumber",
    "bDrivesPerBus",
    "bEnclosureCount",
    "bEntrySize",
    "bExpanderCount",
    "bExternalPortCount",
    "bFibreChipCount",
    "bInternalPortCount",
    "bMaxCoalesceCommands",
    "bMaxErrorLogEntries",
    "bMemorySizeShiftFactor",
    "bMinimumRequestsForImplicitPathChange",
    "bPCISlot",
    "bPhysicalBay",
    "bPhysicalBox",
    "bSCSIBus",
    "bSCSIChipCount",
    "bSCSIID",
    "bSCSIInitiatorID",
    "bSCSILUN",
    "bSCSITargetID",
    "bSEPCount",
    "bSnapshotRISCounter",
    "dwErrorsLogged",
    "dwFixedStructureLength",
    "dwHotPlugCount",
    "dwIRQDeglitchCount",
    "dwInitiatorCount",
    "dwInterruptCount",
    "dwMaximumBlocks",
    "dwTotalStructureLength",
    "wAlarmCount",
    "wBadTargetCount",
    "wBatteryCount",
    "wBusFaults",
    "wDriveRebuildCount",
    "wEntryCount",
    "wExtendedLogicalUnitCount",
    "wFailedBatteries",
    "wMaxDriverRequests",
    "wMaximumLogicalDevicesSupported",
    "wMaximumPhysicalDevicesSupported",
    "wMaximumPhysicalDrivesPerLogicalUnit",
    "wPHYCount",
    "wParityReadErrors",
    "wParityWriteErrors",
    "wSeekCount",
    "wSpinRetries",
};

constexpr const char* PERCENT_MEMBERS[] = {
    "bPercentWriteCache",
    "bPercentReadCache",
    "bDefaultPercentReadCache",
    "bDefaultPercentWriteCache",
    "bInitializationPercentageComplete",
};

bool startsWith(const Common::string& text, const char* prefix)
{
    return text.find(prefix) == 0;
}

template <std::size_t N>
bool isOneOf(const Common::string& name, const char* const (&names)[N])
{
    // Names are compared whole and with their case, so a new member has to be listed exactly as
    // the structure spells it.
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const char* candidate) { return name == candidate; });
}

bool isLower(char c)
{
    // The cast matters because std::islower is undefined for a negative value, which a char above
    // 127 can be where char is signed.
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Tenths of a second as whole seconds.
Common::string tenthsAsSeconds(const Common::string& decimal)
{
    unsigned tenths = 0;
    Common::parseNumber(tenths, decimal);
    // Integer division drops the remainder: 155 tenths are shown as "15 second(s)", and 9 tenths
    // as "0 second(s)".
    return Common::printfText("%u", tenths / TENTHS_PER_SECOND) + " second(s)";
}

bool isTenthsTimer(const Common::string& name, const Common::string& offset)
{
    // wTimerRemaining occurs with more than one unit, so its offset decides: "98" means tenths of
    // a second here and "2" means minutes in isMinutesTimer. The offsets are compared as text, so
    // another spelling of the same number does not match, and at any other offset the member gets
    // no timer rule.
    return name == "wSurfaceDelay" || (name == "wTimerRemaining" && offset == "98") || name == "dwDuration" ||
           name == "dwElapsed";
}

bool isMinutesTimer(const Common::string& name, const Common::string& offset)
{
    return (name == "wTimerRemaining" && offset == "2") || name == "wMNPDelay";
}

bool isIdentifier(const Common::string& name, const Common::string& offset)
{
    return name == "bSASAddress" || name == "bWWID" || name == "bWWIDNumber" || (name == "bPortName" && offset == "36");
}

// The hexadecimal digits of the first eight bytes of a byte-list text, joined.
Common::string identifierDigits(const Common::string& value)
{
    Common::string digits;
    // "0x50 0x01 0x43 ..." gives "500143...", 16 digits in all; bytes after the eighth are
    // ignored.
    for (const std::size_t position : IDENTIFIER_DIGITS) {
        digits += value.substr(position, 2);
    }
    return digits;
}

} // namespace

bool isNonASCIIChar(char c)
{
    // The cast gives a range of 0 to 255, so a byte such as 0xE9 is seen as 233 and fails the
    // upper bound. Tabs and line ends lie below 32 and count as unprintable too.
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code > 126;
}

Common::string stripAttributeNamePrefix(const Common::string& name)
{
    const std::size_t prefix = std::char_traits<char>::length(NAME_PREFIX);
    return startsWith(name, NAME_PREFIX) ? name.substr(prefix) : name;
}

Common::string stripAttributeValuePrefix(const Common::string& name, const Common::string& value)
{
    // The value prefix is one character longer than the name prefix, so the length test asks for a
    // value part longer than the attribute part. "ATTR_VALUE_" plus the bare attribute has nothing
    // left to show and is returned unchanged.
    if (!(name.size() + 1 < value.size() && startsWith(name, NAME_PREFIX) && startsWith(value, VALUE_PREFIX))) {
        return value;
    }
    // Only whole words that the value shares with the name go, so that a value constant named
    // after a related attribute keeps the words that say what it means.
    const std::string_view attribute = name.view().substr(std::char_traits<char>::length(NAME_PREFIX));
    const std::string_view words = value.view().substr(std::char_traits<char>::length(VALUE_PREFIX));
    std::size_t shared = 0;
    // Walks the attribute word by word, with shared as the length already matched in the value,
    // underscores included. For "DRIVE_TYPE" against "DRIVE_TYPE_SPARE" it goes from 0 to 6 to 11,
    // and the loop ends once start passes the end of the attribute.
    for (std::size_t start = 0; start <= attribute.size();) {
        const std::size_t end = std::min(attribute.find('_', start), attribute.size());
        const std::string_view word = attribute.substr(start, end - start);
        // The second test makes sure that a whole word matched: "DRIVE" does not match the start
        // of "DRIVES_OK". It must stay second, because only after the first comparison succeeds is
        // shared + word.size() sure to lie within the value, and substr throws for a start beyond
        // the end.
        if (words.substr(shared, word.size()) != word || words.substr(shared + word.size(), 1) != "_") {
            break;
        }
        shared += word.size() + 1;
        start = end + 1;
    }
    // Steps back by one so that the underscore after the shared part is kept: 11 gives "_SPARE".
    // With no shared word the whole part after the prefix is returned, without a leading
    // underscore.
    return Common::string(words.substr(shared == 0 ? 0 : shared - 1));
}

Common::string getReportTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own structure, where localtime would use a buffer shared with
    // other callers.
    localtime_r(&now, &local);
    char date[DATE_BUFFER_SIZE] = {};
    std::strftime(date, sizeof date, "%A %B %d, %Y", &local);
    const auto hour = static_cast<unsigned>(local.tm_hour);
    // Hours 0 and 12 both leave no remainder and are shown as 12, so midnight reads 12 AM and noon
    // 12 PM; hour 15 becomes 3 PM.
    const unsigned clockHour = hour % HOURS_PER_HALF_DAY == 0 ? HOURS_PER_HALF_DAY : hour % HOURS_PER_HALF_DAY;
    const char* suffix = hour < HOURS_PER_HALF_DAY ? "AM" : "PM";
    return Common::printfText("%s %u:%02u:%02u%s", date, clockHour, static_cast<unsigned>(local.tm_min),
                              static_cast<unsigned>(local.tm_sec), suffix);
}

Common::string hexToDecimalText(const Common::string& hexText)
{
    unsigned long long value = 0;
    // sscanf stops at the first character that is not a hexadecimal digit, so of a byte list only
    // the first entry counts: "0x26 0x01" gives "38".
    if (std::sscanf(hexText.c_str(), "%llx", &value) != 1 || value == 0) {
        return Common::string("0");
    }
    return Common::printfText("%llu", value);
}

Common::string formatStructureMemberValue(const Common::string& memberName, const Common::string& valueText,
                                          const Common::string& offsetText)
{
    // Computed once for all the rules below; only the identifier rule goes back to the original
    // text. The rules match on names and return at the first hit, so a member placed in two lists
    // takes the earlier one.
    const Common::string decimal = hexToDecimalText(valueText);
    if (memberName == "wBlockSize") {
        return decimal + " Bytes Per Block";
    }
    if (memberName == "dwTotalBlocks") {
        return Common::formatBlocksText(decimal, Common::SIZE_MODE_MARKETED);
    }
    if (memberName == "dwRISSize") {
        return Common::formatBlocksText(decimal, Common::SIZE_MODE_PLAIN);
    }
    if (memberName == "dwExpansionMemorySize") {
        return Common::formatSizeText(decimal, Common::UNIT_KB, Common::SIZE_MODE_PLAIN);
    }
    if (memberName == "wDaughterboardSizeInMB" || memberName == "dwMaximumSafeFullStripeSizeMB") {
        return Common::formatSizeText(decimal, Common::UNIT_MB, Common::SIZE_MODE_PLAIN);
    }
    if (isTenthsTimer(memberName, offsetText)) {
        return tenthsAsSeconds(decimal);
    }
    if (isMinutesTimer(memberName, offsetText)) {
        return decimal + " minute(s)";
    }
    if (memberName == "dwMaxCoalesceDelay") {
        return decimal + " microseconds";
    }
    if (isOneOf(memberName, PERCENT_MEMBERS)) {
        return decimal + "%";
    }
    // Offsets are recognised by the start of their name, so new members of that kind need no entry
    // in DECIMAL_MEMBERS.
    if (startsWith(memberName, "dwOffsetTo") || startsWith(memberName, "wOffsetTo") ||
        isOneOf(memberName, DECIMAL_MEMBERS)) {
        return decimal;
    }
    // An identifier text with fewer than eight bytes skips this rule and ends as empty, since the
    // fixed digit positions would lie outside it.
    if (isIdentifier(memberName, offsetText) && valueText.size() > EIGHT_BYTE_TEXT) {
        return identifierDigits(valueText);
    }
    // Empty is the sign for "no rule". A known member never gives it, not even for zero, because
    // hexToDecimalText returns "0" then.
    return Common::string();
}

Common::string splitCamelCaseWords(const Common::string& text)
{
    // The loop looks at pairs of characters, and size() - 1 below needs at least one character.
    if (text.size() < 2) {
        return text;
    }
    std::string words;
    bool blankAdded = false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const char next = text[i + 1];
        const bool nextLower = isLower(next);
        bool addBlank = false;
        if (isLower(c)) {
            // A lower-case letter ends its word when anything but another lower-case letter
            // follows: the "k" in "BlockSize" is followed by a blank.
            addBlank = !nextLower;
            words += c;
            if (addBlank) {
                words += ' ';
            }
        } else if (isDigit(c)) {
            // A digit ends its word only before a lower-case letter, so "4way" becomes "4 way"
            // while the digits of a longer number stay together.
            addBlank = nextLower;
            words += c;
            if (addBlank) {
                words += ' ';
            }
        } else {
            // A capital before a lower-case letter starts a new word, which separates a run of
            // capitals from what follows: the second "I" of "SCSIInitiator" gets a blank in front.
            // blankAdded prevents a second blank where the previous letter already closed its
            // word, and i >= 1 prevents one at the start.
            if (nextLower && i >= 1 && !blankAdded) {
                words += ' ';
            }
            words += c;
        }
        blankAdded = addBlank;
    }
    // The loop stops one short because it reads the next character, so the last one is added here
    // as it is.
    words += text[text.size() - 1];
    return Common::string(words);
}

Common::string capitalizeWords(const Common::string& text, const Common::string& separator)
{
    std::string words;
    bool newWord = true;
    for (const char c : text.view()) {
        // An underscore only marks that a word is due. Leading, doubled and trailing underscores
        // therefore leave no separator behind, so "_SPARE" from stripAttributeValuePrefix becomes
        // "Spare" without a blank in front.
        if (c == '_') {
            newWord = true;
            continue;
        }
        if (newWord) {
            if (!words.empty()) {
                words += separator.view();
            }
            words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            newWord = false;
        } else {
            // The rest of each word is lowered, so abbreviations lose their capitals: "SAS_PORT"
            // becomes "Sas Port". Digits and blanks pass unchanged, and a blank does not start a
            // new word.
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return Common::string(words);
}

Common::string getAttributeNameText(const Core::Attribute& entry)
{
    // The attribute sits inside the entry's value; entry.first plays no part in the result.
    // "ATTR_NAME_SERIAL_NUMBER" loses its prefix and is then capitalised.
    const Core::Attribute* named = entry.second.GetAs<Core::Attribute>();
    const Common::string name = named != nullptr ? named->first : Common::string();
    return capitalizeWords(stripAttributeNamePrefix(name), Common::string(" "));
}

} // namespace QVYUDCOMMON
