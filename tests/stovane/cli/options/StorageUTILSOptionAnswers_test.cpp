/*
 * Checks two steps that work on the same table of option texts. Listing a capability writes one
 * line per child under a key and resolves the typed value, turning "default" into the value of the
 * marked child. The query step then prints a header and the text stored under a key when the user
 * typed "?" or the value was not accepted. The tests build their capabilities from plain attribute
 * lists and compare the table, the value and the printed text exactly.
 */
#include "cli/options/StorageUTILS.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/AttributeValue.h"
#include "core/Capability.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

// The answers to "?" from an options table, and the gathering of a capability's allowed
// values into one.
namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Attributes = std::vector<std::pair<const char*, const char*>>;
namespace Capability = Interface::MAVEMod::Capability;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

// The two attribute names sort on different sides of the default marker, which is why the cases
// use both.
constexpr const char* RAID = LogicalDrive::ATTR_NAME_RAID;
constexpr const char* INSTANCE = Capability::ATTR_NAME_CAPABILITY_INSTANCE;
const std::pair<const char*, const char*> DEFAULT_MARKER{Capability::ATTR_NAME_DEFAULT_VALUE,
                                                          Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE};

// Builds a root with one child per attribute list, in the order given. An empty list of children
// gives a root without any.
CapabilityPtr capabilityOf(const std::vector<Attributes>& children)
{
    CapabilityPtr root(new Core::Capability());
    for (const Attributes& attributes : children) {
        CapabilityPtr child(new Core::Capability());
        for (const auto& [name, value] : attributes) {
            child->PublishAttribute(Core::Attribute(name, Core::AttributeValue(value)));
        }
        root->PublishCapability(child);
    }
    return root;
}

class PrintOptionsIfQuery : public ::testing::Test {
protected:
    std::ostringstream output;
    StorageUTILS utils{&output, false, false};
    // Each stored line starts with its own line break and tab, so the printed header is followed
    // by an empty line when the key has text.
    const StorageUTILS::OptionsTable table{{"raid", "\n\t0\n\t1"}, {"size", "\n\tmax"}};
};

TEST_F(PrintOptionsIfQuery, QueryPrintsTheHeaderAndTheKeysText)
{
    // The query wins even though the value is flagged as accepted. The output is the header and a
    // line break, then the stored text and a line break.
    EXPECT_TRUE(utils.printOptionsIfQuery("?", true, "Header", "raid", table));
    EXPECT_EQ(output.str(), "Header\n\n\t0\n\t1\n");
}

TEST_F(PrintOptionsIfQuery, AnotherValuePrintsOnlyWhenNotAccepted)
{
    // The result tells whether anything was printed, so false goes with empty output and an
    // accepted value.
    EXPECT_FALSE(utils.printOptionsIfQuery("5", true, "Header", "raid", table));
    EXPECT_EQ(output.str(), "");
    EXPECT_TRUE(utils.printOptionsIfQuery("5", false, "Header", "raid", table));
    EXPECT_EQ(output.str(), "Header\n\n\t0\n\t1\n");
}

TEST_F(PrintOptionsIfQuery, AKeyWithoutEntryPrintsTheHeaderAlone)
{
    // A missing key is no error: the header and its line break still appear, and the result is
    // still true.
    EXPECT_TRUE(utils.printOptionsIfQuery("?", true, "Header", "drives", table));
    EXPECT_EQ(output.str(), "Header\n");
}

// One listing: the attribute that holds the values, the children and the typed text, then the
// expected result. The typed text and the value differ only where "default" is resolved, for
// example to "high".
struct ListingCase {
    const char* name;
    const char* valueAttribute;
    std::vector<Attributes> children;
    std::string typed;
    bool matched;
    std::string value;
    std::string lines;
};

void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

// The value attribute may sort before the default marker (CAPABILITY_INSTANCE) or after it
// (RAID): either way the mark and "default" belong to the child that carries the marker.
const ListingCase LISTING_CASES[] = {
    {"MarkerSortingBeforeTheValue", RAID,
     {{DEFAULT_MARKER, {RAID, LogicalDrive::ATTR_VALUE_RAID_0}}, {{RAID, LogicalDrive::ATTR_VALUE_RAID_1}}},
     "default", true, LogicalDrive::ATTR_VALUE_RAID_0, "\n\t0 (default value)\n\t1"},
    {"MarkerSortingAfterTheValue", INSTANCE,
     {{{INSTANCE, "low"}}, {{INSTANCE, "high"}, DEFAULT_MARKER}, {{INSTANCE, "medium"}}},
     "default", true, "high", "\n\tlow\n\thigh (default value)\n\tmedium"},
    {"AllowedValueMatches", INSTANCE, {{{INSTANCE, "low"}}, {{INSTANCE, "high"}, DEFAULT_MARKER}}, "low", true, "low",
     "\n\tlow\n\thigh (default value)"},
    {"OtherValueDoesNotMatch", INSTANCE, {{{INSTANCE, "low"}}, {{INSTANCE, "high"}}}, "none", false, "none",
     "\n\tlow\n\thigh"},
    {"DefaultWithoutMarkerDoesNotMatch", INSTANCE, {{{INSTANCE, "low"}}}, "default", false, "default", "\n\tlow"},
    {"FirstMarkedChildIsTheDefault", INSTANCE,
     {{{INSTANCE, "low"}, DEFAULT_MARKER}, {{INSTANCE, "high"}, DEFAULT_MARKER}}, "default", true, "low",
     "\n\tlow (default value)\n\thigh (default value)"},
    {"ValueOfAnotherAttributeDoesNotMatch", INSTANCE, {{{INSTANCE, "low"}, {RAID, "x"}}}, "x", false, "x", "\n\tlow"},
};

// A missing marker leaves "default" as typed and unmatched. With two markers both lines are
// marked, but the first child supplies the value.
class ListCapabilityOptions : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListCapabilityOptions, ListsEachChildOnceWithItsOwnDefault)
{
    const ListingCase& c = GetParam();
    // The entry under another key must survive, since one table collects the texts of several
    // options.
    StorageUTILS::OptionsTable table{{"other", "kept"}};
    // The value is passed in and out, so a copy keeps the shared case unchanged.
    std::string value = c.typed;
    EXPECT_EQ(StorageUTILS::listCapabilityOptions(capabilityOf(c.children), c.valueAttribute, value, "key", table),
              c.matched);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(table["key"], c.lines);
    EXPECT_EQ(table["other"], "kept");
}

INSTANTIATE_TEST_SUITE_P(Listings, ListCapabilityOptions, ::testing::ValuesIn(LISTING_CASES),
                         [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

TEST(ListCapabilityOptionsWithoutChoices, LeaveTheTableAndTheValueAlone)
{
    StorageUTILS::OptionsTable table;
    std::string value = "default";
    // With no children the key is not even created, so the table stays empty rather than gaining
    // an empty text.
    EXPECT_FALSE(StorageUTILS::listCapabilityOptions(capabilityOf({}), RAID, value, "key", table));
    EXPECT_EQ(value, "default");
    EXPECT_TRUE(table.empty());
}

} // namespace
