/*
 * Covers the translation between command-line words and the attribute names and values that
 * operations use, in both the value and the name direction, and the error message that combines
 * them. Text that has no translation is handed back as it came, without an error. Tables hold one
 * input per row, and the message tests use a device tree because the text ends in a device name.
 */
#include "cli/facade/CMFacade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;

struct Mapping {
    const char* name;
    const char* value;
    const char* mapped;
};

TEST(ParameterValueKeywordsTest, KeywordsMapToTheValuesTheOperationsTake)
{
    // Keywords belong to one attribute: "enable" is translated for elevator sort but not for RAID.
    // They are compared as whole text, so "064" and " sas" pass through, and "vlq" and "VLQ" match
    // while "Vlq" does not. Stripe sizes double, so "1024" becomes "2048", yet "2048" is not a
    // keyword and stays as it is. A caller cannot tell from the result whether a translation took
    // place.
    const std::vector<Mapping> cases{
        {"ATTR_NAME_RAID", "1+0", "ATTR_VALUE_RAID_10"},
        {"ATTR_NAME_RAID", "10", "10"},
        {"ATTR_NAME_RAID", "6", "ATTR_VALUE_RAID_6"},
        {"ATTR_NAME_RAID", "vlq", "ATTR_VALUE_RAID_6"},
        {"ATTR_NAME_RAID", "VLQ", "ATTR_VALUE_RAID_6"},
        {"ATTR_NAME_RAID", "Vlq", "Vlq"},
        {"ATTR_NAME_STRIPE_SIZE", "1024", "2048"},
        {"ATTR_NAME_STRIPE_SIZE", "2048", "2048"},
        {"ATTR_NAME_STRIPE_SIZE", "064", "064"},
        {"ATTR_NAME_STRIPE_SIZE", "default", "default"},
        {"ATTR_NAME_IO_SLOT", "1", "0"},
        {"ATTR_NAME_IO_SLOT", "2", "1"},
        {"ATTR_NAME_IO_SLOT", "3", "3"},
        {"ATTR_NAME_TQHRAC", "disable", "ATTR_VALUE_TQHRAC_DISABLED"},
        {"ATTR_NAME_TQHRAC", "0", "0"},
        {"ATTR_NAME_INTERFACE", "ss_sas", "ATTR_VALUE_INTERFACE_SAS_SSD"},
        {"ATTR_NAME_INTERFACE", "SAS", "SAS"},
        {"ATTR_NAME_INTERFACE", " sas", " sas"},
        {"ATTR_NAME_RAID", "enable", "enable"},
        {"ATTR_NAME_ELEVATOR_SORT", "enable", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
        {Interface::StorageMod::Array::ATTR_NAME_SPARE_REBUILD_MODE, "autoreplace", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"},
        {"ATTR_NAME_SPARE_MODE", "failure", "ATTR_VALUE_SPARE_MODE_LEGACY"},
        {"ATTR_NAME_CACHE_FLAG", "flushenable", "ATTR_VALUE_CACHE_FLAG_FLUSH"},
        {"ATTR_NAME_EXPAND_TYPE", "no", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"},
        {"ATTR_NAME_ERASE_PATTERN", "low_level_format", "ATTR_VALUE_ERASE_PATTERN_1"},
        {"ATTR_NAME_ERASE_PATTERN", "random_random_zero", "ATTR_VALUE_ERASE_PATTERN_4"},
        {"ATTR_NAME_ENABLE_SEP_ZONING", "off", "ATTR_VALUE_ENABLE_SEP_ZONING_FALSE"},
        {"ATTR_NAME_CACHE_WRITE_POLICY", "writethroughnoload", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGHNOLOAD"},
        {"ATTR_NAME_SECTORS", "32", "32"},
        {"ATTR_NAME_RAID", "", ""},
    };
    const CMFacade facade;
    for (const Mapping& item : cases) {
        EXPECT_EQ(facade.mapParameterValue(item.name, item.value), item.mapped) << item.name << " " << item.value;
    }
}

TEST(ParameterNamesTest, AttributesAreNamedAsOnTheCommandLine)
{
    // Two cache ratio attributes share one parameter name, so the mapping cannot be reversed.
    // Lookup is case-sensitive, and names without an entry come back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ATTR_NAME_USEABLE_BLOCKS", "size"},
        {"ATTR_NAME_CACHE_RATIO", "cacheratio"},
        {"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "cacheratio"},
        {"ATTR_NAME_ARRAY_ACCELERATOR", "caching"},
        {"ATTR_NAME_EXPAND_TYPE", "modifyparitygroups"},
        {"ATTR_NAME_STRIPE_SIZE", "stripsize"},
        {"ATTR_NAME_INTERFACE", "drivetype"},
        {"ATTR_NAME_ACCELERATION_MODE", "ATTR_NAME_ACCELERATION_MODE"},
        {"attr_name_raid", "attr_name_raid"},
        {"", ""},
    };
    const CMFacade facade;
    for (const auto& [attribute, parameter] : cases) {
        EXPECT_EQ(facade.getParameterName(attribute), parameter) << attribute;
    }
}

class InvalidOptionTest : public TreeFixture {};

TEST_F(InvalidOptionTest, TheMessageNamesTheParameterTheValueAndTheDevice)
{
    const Machine machine(root);
    const CMFacade facade;
    // The attribute is shown under its command-line name and the value exactly as typed. The
    // message is only put together here; whether the value is really invalid is for the caller to
    // decide.
    EXPECT_EQ(facade.invalidOptionMessage(machine.arrayA, "ATTR_NAME_RAID", "7"),
              "\"raid=7\" is not a valid option for array A");
    EXPECT_EQ(facade.invalidOptionMessage(machine.b1, "ATTR_NAME_INTERFACE", "scsi"),
              "\"drivetype=scsi\" is not a valid option for physicaldrive 1I:1:3");
    // An empty value leaves nothing after the equals sign, and the message keeps its form.
    EXPECT_EQ(facade.invalidOptionMessage(machine.ld2, "ATTR_NAME_QUEUE_DEPTH", ""),
              "\"queuedepth=\" is not a valid option for logicaldrive 2");
}

} // namespace
