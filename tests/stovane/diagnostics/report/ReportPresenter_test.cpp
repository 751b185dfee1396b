/*
 * Checks how internal attribute names and values become the words shown in a report. Names and
 * values go through two static tables that are filled on first use, with rules for re-casing and
 * shortening where a table has no entry. The last test works one level higher: it passes whole
 * name/value attributes together with a device, because some texts depend on that device's place
 * in the tree.
 */
#include <string>

#include <gtest/gtest.h>

#include "ReportTestDevices.h"
#include "common/Map.h"
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/ReportPresenter.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::CYORPresenter;

Common::string text(const std::string& value)
{
    return Common::string(std::string_view(value));
}

TEST(ReportPresenter, TablesAreFilledOnFirstUse)
{
    // The tables are static and shared by the tests of one process, so both are emptied first;
    // otherwise an earlier test might already have filled them.
    CYORPresenter::sm_displayNames.clear();
    CYORPresenter::sm_displayValues.clear();
    EXPECT_EQ(CYORPresenter::GetDisplayName(text("ATTR_NAME_NAME")), "id");
    EXPECT_EQ(CYORPresenter::sm_displayNames.size(), 21u);
    EXPECT_EQ(CYORPresenter::sm_displayValues.size(), 176u);
    // Filling them a second time must not add entries, so the size stays the same.
    CYORPresenter::InitializeTables();
    EXPECT_EQ(CYORPresenter::sm_displayValues.size(), 176u);
}

TEST(ReportPresenter, DisplayNames)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    // The last two names come back unchanged, which is the result for a name without a display
    // form.
    const Case cases[] = {
        {"ATTR_NAME_NAME", "id"},
        {"ATTR_NAME_STRUCTURE", "MetaStructure"},
        {"ATTR_NAME_BOX", "boxNumber"},
        {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "serialNumber"},
        {"ATTR_NAME_WWN_PORT", "wwnPort"},
        {"ATTR_NAME_ASSOCIATION", "ATTR_NAME_ASSOCIATION"},
        {"ATTR_NAME_OFFSET", "ATTR_NAME_OFFSET"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CYORPresenter::GetDisplayName(text(c.name)), c.shown) << c.name;
    }
}

TEST(ReportPresenter, DisplayValues)
{
    // Nine bytes each, differing only in content: all zeroes are folded into a short note, while a
    // single non-zero byte or a run of another value keeps the full dump.
    const std::string zeroes9 = "0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00";
    const std::string oneSet = "0x00 0x00 0x00 0x00 0x01 0x00 0x00 0x00 0x00";
    const std::string sevens = "0x77 0x77 0x77 0x77 0x77 0x77 0x77 0x77 0x77";
    struct Case {
        const char* name;
        std::string value;
        const char* owner;
        std::string shown;
    };
    // A status without a table entry returns as it is, but a name is made readable:
    // "dwMaxCoalesceDelay" loses its type prefix and is split at the capitals, and
    // SENSE_BUS_PARAMETERS at the underscores. Hex digits become lower case. A control character
    // ends a value, so "ABC\nmore" gives "ABC" and a leading tab leaves nothing. The \x92 is one
    // byte, as the "t" after it is no hex digit.
    const Case cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", "anything", "Critical"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_NAME", "CONFIGURATION_DATA", "ATTR_NAME_STRUCTURE", "RIS Data Area"},
        {"ATTR_NAME_NAME", "wDaughterboardSizeInMB", "", "Cache Size In MB"},
        {"ATTR_NAME_NAME", "SENSE_BUS_PARAMETERS", "ATTR_NAME_STRUCTURE", "Sense Bus Parameters"},
        {"ATTR_NAME_NAME", "x", "ATTR_NAME_STRUCTURE", "X"},
        {"ATTR_NAME_NAME", "dwMaxCoalesceDelay", "ATTR_NAME_MEMBER", "Max Coalesce Delay"},
        {"ATTR_NAME_NAME", "reserved", "", "Reserved"},
        {"ATTR_NAME_SWAPPED_CABLE_FLAG",
         "ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT", "",
         "The maximum logical volume count has been exceeded during logical volume addition (some logical volumes "
         "couldn\x92t be added)"},
        {"ATTR_NAME_VALUE", "0x1F", "", "0x1f"},
        {"ATTR_NAME_VALUE", "0x" + std::string(38, 'A'), "", "0x" + std::string(38, 'a')},
        {"ATTR_NAME_VALUE", zeroes9, "", "All Zeroes (9 x [0x00])"},
        {"ATTR_NAME_VALUE", oneSet, "", oneSet},
        {"ATTR_NAME_VALUE", sevens, "", sevens},
        {"ATTR_NAME_VALUE", "0x", "", "0x"},
        {"ATTR_NAME_VALUE", "\tABC", "", ""},
        {"ATTR_NAME_VALUE", "ABC\nmore", "", "ABC"},
        {"ATTR_NAME_VALUE", "", "", ""},
        {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_EXPANDER", "", "Expander"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CYORPresenter::GetDisplayValue(text(c.name), text(c.value), text(c.owner)), text(c.shown)) << c.value;
    }
}

// Wraps the pair in an outer attribute: the name and value under test sit in the inner one, which
// is the outer one's value. The outer name plays no part in the expected texts.
Core::Attribute entry(const char* name, const Core::AttributeValue& value)
{
    return Core::Attribute(Common::string("entry"), Core::AttributeValue(Core::Attribute(Common::string(name), value)));
}

TEST(ReportPresenter, AttributeDisplayValues)
{
    // The chain root, controller, drive is needed because the calls below pass the drive, while
    // the association case expects the marketing name of the controller above it.
    const auto root = device("root", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    const auto controller = device("ctl",
                                   {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                    {"ATTR_NAME_MARKETING_NAME", "Vantis P400"},
                                    {"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_LOCAL"}},
                                   root);
    const auto drive = device("pd", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}, controller);
    struct Case {
        const char* label;
        Core::Attribute attribute;
        const char* shown;
    };
    QVYUDCOMMON::AssociationCriteria unmatched;
    // No device in this small tree has a bay, so the criteria can't be met.
    unmatched[Common::string("ATTR_NAME_BAY")] = Core::AttributeValue(Common::string("99"));
    // Here ATTR_VALUE_STATUS_OK becomes "Ok", although GetDisplayValue returns it unchanged:
    // constants without a table entry are shortened and re-cased at this level. The drive number
    // is shown one higher, 4 as 5, and the rotational speed gets its unit. An attribute whose
    // value is not itself a pair gives an empty text.
    const Case cases[] = {
        {"table row", entry("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_WARNING")), "Warning"},
        {"rotational speed", entry("ATTR_NAME_ROTATIONAL_SPEED", Core::AttributeValue("15000")), "15000 RPM"},
        {"constant made readable", entry("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")), "Ok"},
        {"plain value re-cased", entry("ATTR_NAME_MODEL", Core::AttributeValue("ABC_DEF")), "Abc Def"},
        {"number counted from 1", entry("ATTR_NAME_DRIVE_NUMBER", Core::AttributeValue("4")), "5"},
        {"association without a map names the controller", entry("ATTR_NAME_ASSOCIATION", Core::AttributeValue("x")),
         "Vantis P400"},
        {"no name/value pair", Core::Attribute(Common::string("e"), Core::AttributeValue("ATTR_VALUE_X")), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CYORPresenter::GetAttributeDisplayValue(c.attribute, drive), c.shown) << c.label;
    }
    // An association that no device meets shows its own text.
    const Core::AttributeValue criteria(unmatched);
    // The expected text is taken from the criteria itself, so the check does not depend on how a
    // map is written out.
    EXPECT_EQ(CYORPresenter::GetAttributeDisplayValue(entry("ATTR_NAME_ASSOCIATION", criteria), drive),
              criteria.toString());
}

} // namespace
