/*
 * Pins the contents and behaviour of the text table that CLIStringMapper reads: its row order, its
 * row counts, a sample of exact texts, and the filling of numbered markers. The text and format
 * helpers build a new mapper for each call, so the cases do not lean on one shared object. The
 * table tests walk the rows from begin to end as plain pointers. The totals are fixed numbers, so
 * a row added to the table or taken out of it has to be matched by new counts here.
 */
#include "cli/output/CLIStringMapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

Common::string text(const char* key)
{
    return CLIStringMapper().getString(key);
}

// Wraps the ten-value call for tests that need at most four values. The other six are passed as
// empty strings, so a marker with a digit from 4 to 9 would be filled with nothing.
Common::string format(const char* key, const char* v0 = "", const char* v1 = "", const char* v2 = "",
                      const char* v3 = "")
{
    const Common::string none;
    return CLIStringMapper().getFormattedString(key, v0, v1, v2, v3, none, none, none, none, none, none);
}

// The family of a key: its first word, or its first two for attribute names and values.
std::string family(const Common::string& key)
{
    const std::string k(key.view());
    // The two longer prefixes are tried first, because cutting at the first underscore would merge
    // names and values into one ATTR_ family.
    for (const char* prefix : {"ATTR_NAME_", "ATTR_VALUE_"}) {
        if (k.rfind(prefix, 0) == 0) {
            return prefix;
        }
    }
    // STR_MB gives STR_. For a key without an underscore find returns npos, npos + 1 wraps to 0
    // and the family is empty, which the expected map does not contain, so such a row fails the
    // test.
    return k.substr(0, k.find('_') + 1);
}

TEST(DisplayTextTableTest, HoldsEveryRowOnceInKeyOrder)
{
    const CLIStringMapper mapper;
    std::map<std::string, int> families;
    int emptyTexts = 0;
    const QVYUDCOMMON::StringMapper::Entry* previous = nullptr;
    for (auto row = mapper.begin(); row != mapper.end(); ++row) {
        // The first row has no predecessor. The comparison is strict, so a key that occurs twice
        // fails just like one out of order.
        if (previous) {
            EXPECT_LT(std::strcmp(previous->key.c_str(), row->key.c_str()), 0) << row->key;
        }
        previous = row;
        ++families[family(row->key)];
        emptyTexts += row->text.empty() ? 1 : 0;
    }
    // The family counts below add up to this same total, 2 + 8 + 90 + 1 + 616 + 354 + 814 = 1885,
    // so a new row changes both.
    EXPECT_EQ(mapper.end() - mapper.begin(), 1885);
    EXPECT_EQ(emptyTexts, 191);
    const std::map<std::string, int> expected = {{"LANG_", 2},        {"ASSOCIATION_", 8}, {"GUI_", 90},
                                                 {"HELP_", 1},        {"STR_", 616},       {"ATTR_NAME_", 354},
                                                 {"ATTR_VALUE_", 814}};
    EXPECT_EQ(families, expected);
}

TEST(DisplayTextTableTest, FamilyRowCounts)
{
    const CLIStringMapper mapper;
    const struct {
        const char* prefix;
        int rows;
    } cases[] = {{"ATTR_VALUE_UNAVAILABLE_REASON_", 129},
                 {"ATTR_VALUE_LAST_FAILURE_REASON_", 61},
                 {"ATTR_VALUE_CACHE_RATIO_", 22},
                 {"ATTR_VALUE_TRANSFER_MODE_", 12},
                 {"ATTR_VALUE_CONTROLLER_NAME_", 65},
                 {"ATTR_VALUE_STORAGE_SYSTEM_NAME_", 8}};
    for (const auto& c : cases) {
        int rows = 0;
        for (auto row = mapper.begin(); row != mapper.end(); ++row) {
            // With start position 0, rfind can only match at the beginning of the key, so a prefix
            // found further inside is not counted.
            rows += std::string(row->key.view()).rfind(c.prefix, 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(rows, c.rows) << c.prefix;
    }
}

struct LookupCase {
    const char* key;
    const char* expected;
};

TEST(DisplayTextTableTest, LooksUpTexts)
{
    // A key whose stored text is empty gives an empty string, not the key. The two 95 percent
    // ratios are separate rows whose texts differ by a single blank, so the spacing must stay as
    // it is.
    const LookupCase cases[] = {
        {"ATTR_VALUE_STATUS_SUCCESS", "Success"},
        {"ATTR_VALUE_STATUS_OK", "OK"},
        {"ATTR_VALUE_RAID_10", "1+0"},
        {"ATTR_VALUE_RAID_51", ""},
        {"ASSOCIATION_ACTIVE_SPARE", ""},
        {"LANG_CODE", "en"},
        {"STR_MB", " MB"},
        {"STR_UNKNOWN", "Unknown"},
        {"ATTR_NAME_VENDOR_ID", "Vendor ID"},
        {"ATTR_NAME_PRODUCT_ID", "Model"},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "Storage Enclosure"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS", "Mixed raid levels"},
        {"ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE", "SEP not flashable"},
        {"ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND", "Aborted Command"},
        {"ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DRIVE_TYPE_MIX", "Hot plug drive type mix"},
        {"ATTR_VALUE_CACHE_RATIO_25_75", "25% Read / 75% Write"},
        {"ATTR_VALUE_CACHE_RATIO_95_0", "95% Read / 5% Write"},
        {"ATTR_VALUE_CACHE_RATIO_95_5", "95% Read /  5% Write"},
        {"ATTR_VALUE_TRANSFER_MODE_ULTRA_320_WIDE", "Ultra 320 Wide"},
        {"STR_LDRIVE_NAME", "Logical Drive <0id> (<1size>, <2raid>)"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(text(c.key), c.expected) << c.key;
    }
}

TEST(DisplayTextTableTest, UnknownKeysComeBackUnchanged)
{
    // The last two keys differ from a real one only by case and by a trailing blank, which shows
    // that the lookup wants an exact match.
    const char* keys[] = {"NO_SUCH_KEY", "A plain English sentence.", "", "attr_value_status_ok",
                          "ATTR_VALUE_STATUS_OK "};
    for (const char* key : keys) {
        EXPECT_EQ(text(key), key) << '"' << key << '"';
    }
}

TEST(DisplayTextTableTest, AnotherMapperLeavesTheTableUnchanged)
{
    const CLIStringMapper first;
    const auto rows = first.end() - first.begin();
    const auto* data = first.begin();
    const CLIStringMapper second;
    EXPECT_EQ(second.end() - second.begin(), rows);
    // Equal addresses, not just equal contents: both mappers look at one and the same table.
    EXPECT_EQ(second.begin(), data);
}

TEST(DisplayTextTableTest, MappedStringIgnoresItsSecondText)
{
    EXPECT_EQ(getMappedString("ATTR_VALUE_STATUS_FAILED", ""), "Failed");
    EXPECT_EQ(getMappedString("ATTR_VALUE_STATUS_FAILED", "anything"), "Failed");
    // The fallback for an unknown key is the key itself, not the second argument.
    EXPECT_EQ(getMappedString("NO_SUCH_KEY", "x"), "NO_SUCH_KEY");
}

TEST(DisplayTextTableTest, DisplayValueLooksUpKeys)
{
    EXPECT_EQ(getDisplayValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", ""), "OK");
}

struct FormatCase {
    const char* name;
    const char* key;
    // Values a case leaves out are null pointers; the loop in the test turns them into empty
    // strings before calling format.
    const char* values[4];
    const char* expected;
};

TEST(FormattedStringTest, FillsMarkers)
{
    // Most keys here are not in the table. An unknown key comes back unchanged, so it can serve as
    // its own template. In OnlyFirstDigitCounts the marker begins with 1, so it takes value 1, and
    // its remaining characters up to the closing bracket are dropped.
    const FormatCase cases[] = {
        {"TableTemplate", "STR_LDRIVE_NAME", {"1", "68.3 GB", "5"}, "Logical Drive 1 (68.3 GB, 5)"},
        {"NoMarkers", "ATTR_VALUE_STATUS_OK", {"x", "y"}, "OK"},
        {"NonDigitAndUnclosedStay", "<BR><0a> and <1", {"X", "Y"}, "<BR>X and <1"},
        {"OnlyFirstDigitCounts", "<12name>", {"zero", "one"}, "one"},
        {"ValueIsNotExpandedAgain", "<0a>-<1b>", {"<1>", "Y"}, "<1>-Y"},
        {"MarkerAfterEmptyValue", "<0a><1b>", {"", "Y"}, "Y"},
        {"UnusedMarkerBecomesEmpty", "[<3x>]", {"a"}, "[]"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(format(c.key, c.values[0] ? c.values[0] : "", c.values[1] ? c.values[1] : "",
                         c.values[2] ? c.values[2] : "", c.values[3] ? c.values[3] : ""),
                  c.expected)
            << c.name;
    }
}

// A mapper whose texts come from elsewhere: formatting must take the text through getString.
class OtherTexts : public CLIStringMapper {
public:
    Common::string getString(const Common::string&) const override { return "Drive <0id>"; }
};

TEST(FormattedStringTest, TakesTheTextThroughGetString)
{
    const Common::string none;
    // ANY belongs to none of the table's families, so reading the table directly would give back
    // ANY instead of Drive 7.
    EXPECT_EQ(OtherTexts().getFormattedString("ANY", "7", none, none, none, none, none, none, none, none, none),
              "Drive 7");
}

} // namespace
