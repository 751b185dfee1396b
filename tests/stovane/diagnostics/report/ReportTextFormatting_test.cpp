/*
 * Checks the helpers that turn attribute names, constants, hexadecimal text and structure member
 * names into the words and values a report shows. Tables of inputs and expected texts drive the
 * larger tests, and a failing row names its input in the message. Input without a usable value is
 * expected to give an empty text or a zero rather than an error.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "diagnostics/report/ReportTextFormatting.h"

namespace {

using namespace QVYUDCOMMON;

Common::string text(const char* value)
{
    return Common::string(value);
}

TEST(ReportTextFormatting, NonAsciiCharacters)
{
    for (const int code : {32, 65, 126}) {
        EXPECT_FALSE(isNonASCIIChar(static_cast<char>(code))) << code;
    }
    // Control characters such as tab, and 127, count as non-ASCII too. Where char is signed, the
    // codes from 128 up arrive as negative values and must still be reported.
    for (const int code : {0, 9, 31, 127, 128, 0x92, 255}) {
        EXPECT_TRUE(isNonASCIIChar(static_cast<char>(code))) << code;
    }
}

TEST(ReportTextFormatting, AttributePrefixes)
{
    EXPECT_EQ(stripAttributeNamePrefix(text("ATTR_NAME_BOX")), "BOX");
    EXPECT_EQ(stripAttributeNamePrefix(text("ATTR_NAME_")), "");
    EXPECT_EQ(stripAttributeNamePrefix(text("X_ATTR_NAME_BOX")), "X_ATTR_NAME_BOX");
    struct Case {
        const char* name;
        const char* value;
        const char* stripped;
    };
    // The value loses ATTR_VALUE_ and then the whole words it shares with the attribute name, but
    // keeps the underscore after them, so STATUS_OK leaves _OK. It stays unchanged when either
    // prefix is missing or when nothing follows the shared word. STATUSES is a different word from
    // STATUS, so there only ATTR_VALUE_ goes.
    const Case cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "_OK"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", "_PREDICTIVE_FAILURE"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_", "_"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS", "ATTR_VALUE_STATUS"},
        {"STATUS", "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_STATUS", "PLAIN_VALUE_WITH_LENGTH", "PLAIN_VALUE_WITH_LENGTH"},
        // Value constants named after a related attribute lose only the words they share.
        {"ATTR_NAME_SLOT_CONTROL_FLAG", "ATTR_VALUE_SLOT_CONTROL_ACTIVE_ACTIVE_FLAGS_ENABLED",
         "_ACTIVE_ACTIVE_FLAGS_ENABLED"},
        {"ATTR_NAME_REDUNDANCY_MODES_SUPPORTED", "ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE",
         "SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUSES_ALL_OK", "STATUSES_ALL_OK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripAttributeValuePrefix(text(c.name), text(c.value)), c.stripped) << c.value;
    }
}

TEST(ReportTextFormatting, ReportTimeText)
{
    const std::string now(getReportTimeText().view());
    // The day of the month keeps its leading zero, the 12-hour clock has none, and AM or PM
    // follows the seconds without a blank, as in Monday May 04, 2026 3:07:09PM.
    const std::regex form("(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday) [A-Z][a-z]+ [0-3][0-9], "
                          "[0-9]{4} (1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9](AM|PM)");
    EXPECT_TRUE(std::regex_match(now, form)) << now;
}

TEST(ReportTextFormatting, HexadecimalToDecimal)
{
    struct Case {
        const char* hex;
        const char* decimal;
    };
    // The 0x is optional, leading blanks are skipped and only the first number counts, so 0x10
    // 0x20 gives 16. The largest row fills all 64 bits and must not turn negative.
    const Case cases[] = {
        {"0x0", "0"},          {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"0x1F", "31"},        {"1F", "31"},
        {"  0x10 0x20", "16"}, {"", "0"},
        {"zz", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexToDecimalText(text(c.hex)), c.decimal) << c.hex;
    }
}

TEST(ReportTextFormatting, StructureMemberValues)
{
    struct Case {
        const char* member;
        const char* value;
        const char* offset;
        const char* shown;
    };
    // The member name selects unit and scale: for dwRISSize 0x1000 is 4096, which at 512 bytes
    // each makes 2 MB. dwDuration counts tenths of a second and drops the remainder, so 9 shows 0.
    // wTimerRemaining also depends on the offset: seconds at 98, minutes at 2, empty at 50. The
    // SAS address and WWID rows join eight bytes; a ninth is ignored and seven give an empty text.
    const Case cases[] = {
        {"wBlockSize", "0x200", "0", "512 Bytes Per Block"},
        {"dwRISSize", "0x1000", "0", "2 MB"},
        {"dwExpansionMemorySize", "0x800", "0", "2 MB"},
        {"wDaughterboardSizeInMB", "0x800", "0", "2.0 GB"},
        {"dwDuration", "0x64", "0", "10 second(s)"},
        {"dwDuration", "0x9", "0", "0 second(s)"},
        {"wTimerRemaining", "0x64", "98", "10 second(s)"},
        {"wTimerRemaining", "0x5", "2", "5 minute(s)"},
        {"wTimerRemaining", "0x5", "50", ""},
        {"wMNPDelay", "0x3C", "0", "60 minute(s)"},
        {"dwMaxCoalesceDelay", "0x10", "0", "16 microseconds"},
        {"bPercentReadCache", "0x32", "0", "50%"},
        {"dwOffsetToExtendedControllerResets", "0x20", "0", "32"},
        {"wSpinRetries", "0x3", "0", "3"},
        {"bSASAddress", "0x50 0x01 0x43 0x80 0x12 0x34 0x56 0x78", "0", "5001438012345678"},
        {"bWWID", "0x50 0x01 0x43 0x80 0x12 0x34 0x56 0x7a 0xFF", "0", "500143801234567a"},
        {"bSASAddress", "0x50 0x01 0x43 0x80 0x12 0x34 0x56", "0", ""},
        {"bPortName", "0x50 0x01 0x43 0x80 0x12 0x34 0x56 0x78", "36", "5001438012345678"},
        {"bPortName", "0x50 0x01 0x43 0x80 0x12 0x34 0x56 0x78", "40", ""},
        {"wTotalMemorySize", "0x100", "0", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatStructureMemberValue(text(c.member), text(c.value), text(c.offset)), c.shown)
            << c.member << " " << c.value << " @" << c.offset;
    }
}

TEST(ReportTextFormatting, CamelCaseWords)
{
    struct Case {
        const char* identifier;
        const char* words;
    };
    // A run of capitals stays together, except that its last letter starts the next word when a
    // lower-case letter follows: SCSIInitiatorID becomes SCSI, Initiator and ID. A run of digits
    // is a word of its own.
    const Case cases[] = {
        {"BlockSize", "Block Size"},
        {"SCSIInitiatorID", "SCSI Initiator ID"},
        {"BIGTotalBlockCount", "BIG Total Block Count"},
        {"Algo0BytesPerCacheLine", "Algo 0 Bytes Per Cache Line"},
        {"Linked32bitIOAddress", "Linked 32 bit IO Address"},
        {"PercentReadCache", "Percent Read Cache"},
        {"A", "A"},
        {"", ""},
        {"ab", "ab"},
        {"aB", "a B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitCamelCaseWords(text(c.identifier)), c.words) << c.identifier;
    }
}

TEST(ReportTextFormatting, CapitalizedWords)
{
    struct Case {
        const char* identifier;
        const char* separator;
        const char* words;
    };
    // Underscores split the text and empty pieces vanish, so leading, trailing and doubled
    // underscores add no separator.
    const Case cases[] = {
        {"PHYSICAL_DRIVE", " ", "Physical Drive"},
        {"_OK", " ", "Ok"},
        {"", " ", ""},
        {"___", " ", ""},
        {"a__b", "-", "A-B"},
        {"_SENSE__BUS_", " ", "Sense Bus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capitalizeWords(text(c.identifier), text(c.separator)), c.words) << c.identifier;
    }
}

TEST(ReportTextFormatting, AttributeNameText)
{
    // The name of the outer attribute is not used: its value holds a second attribute, and that
    // one's name gives the words. A plain string as the value gives an empty text.
    const Core::Attribute serial(
        text("entry"),
        Core::AttributeValue(Core::Attribute(text("ATTR_NAME_SERIAL_NUMBER"), Core::AttributeValue(text("X1")))));
    EXPECT_EQ(getAttributeNameText(serial), "Serial Number");
    const Core::Attribute battery(
        text("entry"), Core::AttributeValue(Core::Attribute(text("ATTR_NAME_BATTERY_STATUS"), Core::AttributeValue())));
    EXPECT_EQ(getAttributeNameText(battery), "Battery Status");
    EXPECT_EQ(getAttributeNameText(Core::Attribute(text("entry"), Core::AttributeValue(text("plain")))), "");
}

TEST(ReportTextFormatting, SeverityWords)
{
    EXPECT_EQ(SEVERITY_CRITICAL, "Critical");
    EXPECT_EQ(SEVERITY_WARNING, "Warning");
    EXPECT_EQ(SEVERITY_INFO, "Info");
}

} // namespace
