/*
 * Checks the text that lists which values an attribute can take, built from a capability node. An
 * open range is shown by its limits for some attributes, and otherwise each child of the node
 * becomes one line. The helpers build such nodes by hand, so the listing tests need no device
 * tree; the fixture tests at the end add one, to find the node through an operation and to turn
 * unique IDs into drive names. Expected texts include every line break and indent, so a change in
 * spacing fails here.
 */
#include "cli/facade/CMFacade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Capability.h"
#include "interface/MAVEModNames.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;
namespace Capability = Interface::MAVEMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Values = std::vector<std::pair<const char*, std::string>>;

// Publishes the pairs in the order given. An empty list yields a capability without attributes,
// which serves as a plain container or as a child with nothing to show.
CapabilityPtr node(const Values& attributes)
{
    CapabilityPtr capability(new Core::Capability());
    for (const auto& [name, value] : attributes) {
        capability->PublishAttribute(Core::Attribute(name, Core::AttributeValue(value.c_str())));
    }
    return capability;
}

// The limits are passed as text, the form in which capabilities carry their values, so large block
// counts need no integer type here.
CapabilityPtr openRange(const char* attribute, const std::string& minimum, const std::string& maximum)
{
    return node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, attribute},
                 {Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN},
                 {Capability::ATTR_NAME_MINIMUM_VALUE, minimum},
                 {Capability::ATTR_NAME_MAXIMUM_VALUE, maximum}});
}

// The children keep their order, and the listings follow it. The attribute name sits on the
// parent; the value to list sits on each child.
CapabilityPtr withChildren(const char* attribute, const std::vector<Values>& children)
{
    CapabilityPtr parent = node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, attribute}});
    for (const Values& child : children) {
        parent->PublishCapability(node(child));
    }
    return parent;
}

// Needs a std::string on one side when joined to a literal, hence the explicit conversions in the
// tests.
constexpr const char HEADING[] = "\nAvailable options are:";

TEST(OptionListingsTest, SizesAreListedInMegabytesMaximumFirst)
{
    const CMFacade facade;
    struct Case {
        const char* minimum;
        const char* maximum;
        std::string listing;
    };
    // Limits are in blocks, 2048 to the megabyte, and are rounded down: 2047 gives 0 and 4095
    // gives 1. The MaxMBR line appears once the maximum reaches 4294967296 blocks, which is
    // 2097152 MB; one block less gives 2097151 and no such line.
    const std::vector<Case> cases{
        {"2048", "8589934592",
         "\n   Max: 4194304 (Units in MB)\n   Min: 1 (Units in MB)\n"
         "   MaxMBR: Max. for MBR Partition Table (2097152 MB = 2 TB)\n"},
        {"2047", "4294967296",
         "\n   Max: 2097152 (Units in MB)\n   Min: 0 (Units in MB)\n"
         "   MaxMBR: Max. for MBR Partition Table (2097152 MB = 2 TB)\n"},
        {"4095", "4294967295", "\n   Max: 2097151 (Units in MB)\n   Min: 1 (Units in MB)\n"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(facade.getAvailableOptions(openRange("ATTR_NAME_USEABLE_BLOCKS", item.minimum, item.maximum),
                                             "ATTR_NAME_USEABLE_BLOCKS"),
                  HEADING + item.listing);
    }
    // Limits that are not published read as 0, and the listing is still printed.
    CapabilityPtr unbounded = node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, "ATTR_NAME_USEABLE_BLOCKS"},
                                    {Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN}});
    EXPECT_EQ(facade.getAvailableOptions(unbounded, "ATTR_NAME_USEABLE_BLOCKS"),
              std::string(HEADING) + "\n   Max: 0 (Units in MB)\n   Min: 0 (Units in MB)\n");
}

TEST(OptionListingsTest, CacheRatiosShowBothEndsAndTheStep)
{
    // Only the read share is stored. The write share is what remains to 100, so 10 gives "10% read
    // / 90% write".
    CapabilityPtr ratio = openRange("ATTR_NAME_CACHE_RATIO_READ_PERCENT", "10", "90");
    ratio->PublishAttribute(Core::Attribute("ATTR_NAME_CACHE_RATIO_INCREMENT", Core::AttributeValue("5")));
    EXPECT_EQ(CMFacade().getAvailableOptions(ratio, "ATTR_NAME_CACHE_RATIO_READ_PERCENT"),
              std::string(HEADING) +
                  "\n   10% read / 90% write\n   .\n   .\n   90% read / 10% write\n\n"
                  "   Values must be in increments of 5%\n");
}

TEST(OptionListingsTest, ThePromptTimeoutIsAPlainRangeAndOtherRangesAreListedByChild)
{
    const CMFacade facade;
    // The node and the argument name different attributes on purpose: the name on the node decides
    // that this is listed as a range.
    EXPECT_EQ(facade.getAvailableOptions(openRange("ATTR_NAME_POST_PROMPT_TIMEOUT", "0", "255"), "ATTR_NAME_MNP_DELAY"),
              std::string(HEADING) + "\n   Max: 255\n   Min: 0\n");
    // The limits of other open ranges are not shown. Lines come only from children, and this node
    // has none, which leaves the bare heading.
    EXPECT_EQ(facade.getAvailableOptions(openRange("ATTR_NAME_MNP_DELAY", "0", "1440"), "ATTR_NAME_MNP_DELAY"),
              std::string(HEADING) + "\n");
}

TEST(OptionListingsTest, ChoicesAreTheKeywordsWithTheirMarks)
{
    // Marks are taken from each child separately, so two children can both be current, and the
    // current mark precedes the default one. A value without a keyword is put in lower case, and a
    // child without attributes still takes up a line.
    const std::vector<Values> children{
        {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
         {Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE}},
        {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
         {Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE},
         {Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE}},
        {{"ATTR_NAME_ELEVATOR_SORT", "Enabled Later"}},
        {},
    };
    EXPECT_EQ(CMFacade().getAvailableOptions(withChildren("ATTR_NAME_ELEVATOR_SORT", children), "ATTR_NAME_ELEVATOR_SORT"),
              std::string(HEADING) +
                  "\n   enable (current value)\n   disable (current value) (default value)\n   enabled later\n   \n");
}

struct KeywordCase {
    const char* attribute;
    const char* value;
    const char* offered;  // the word the command takes for the value
};

// A value whose display text is not the word the command takes is offered by that word.
TEST(OptionListingsTest, ValuesWithAKeywordAreOfferedByIt)
{
    // These are values as operations take them, turned back into command words, the reverse of
    // mapParameterValue. Some are numeric shifts: a stripe size of 128 is offered as 64, and slot
    // 0 as 1.
    const KeywordCase cases[] = {
        {"ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE", "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT",
         "manual"},
        {"ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE", "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT",
         "automatic"},
        {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", "autoreplace"},
        {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED", "dedicated"},
        {"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_LEGACY", "failure"},
        {"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD", "predictive"},
        {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_2", "zero"},
        {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_10", "1+0"},
        {"ATTR_NAME_STRIPE_SIZE", "128", "64"},
        {"ATTR_NAME_IO_SLOT", "0", "1"},
        {"ATTR_NAME_CACHE_FLAG", "ATTR_VALUE_CACHE_FLAG_DISABLE", "flushdisable"},
    };
    for (const KeywordCase& c : cases) {
        // A single unmarked child per case leaves just the heading and the offered word to
        // compare.
        const std::vector<Values> children{{{c.attribute, c.value}}};
        EXPECT_EQ(CMFacade().getAvailableOptions(withChildren(c.attribute, children), c.attribute),
                  std::string(HEADING) + "\n   " + c.offered + "\n")
            << c.value;
    }
}

TEST(OptionListingsTest, HostModesKeepTheirCase)
{
    // Host modes are the exception to the lower-casing seen with "Enabled Later" above.
    const std::vector<Values> children{{{"ATTR_NAME_HOST_MODE", "Windows"}}, {{"ATTR_NAME_HOST_MODE", "OpenVMS"}}};
    EXPECT_EQ(CMFacade().getAvailableOptions(withChildren("ATTR_NAME_HOST_MODE", children), "ATTR_NAME_HOST_MODE"),
              std::string(HEADING) + "\n   Windows\n   OpenVMS\n");
}

TEST(OptionListingsTest, WithoutANodeThereAreNoOptions)
{
    // A null node is accepted and gives a message of its own, without the heading.
    EXPECT_EQ(CMFacade().getAvailableOptions(CapabilityPtr(), "ATTR_NAME_RAID"),
              "\n   There are no options currently available.\n");
}

class OptionListingsTreeTest : public TreeFixture {};

TEST_F(OptionListingsTreeTest, TheOperationsNodeOfTheAttributeIsListed)
{
    const Machine machine(root);
    const Common::shared_ptr<Core::DeviceOperation> operation = action("OPERATION_WRITE_TEST");
    // The pointer is borrowed from operation, which must outlive it; the cast reaches the
    // capability member that the base type does not offer.
    auto* test = dynamic_cast<TestAction*>(operation.get());
    // The operation's own node is only a container. Its children are searched for the attribute,
    // so asking for one that has no child gives the message for no options.
    test->capability = node({});
    test->capability->PublishCapability(openRange("ATTR_NAME_POST_PROMPT_TIMEOUT", "0", "255"));
    const CMFacade facade;
    EXPECT_EQ(facade.printAvailableOptions(machine.c1, operation, "ATTR_NAME_POST_PROMPT_TIMEOUT"),
              std::string(HEADING) + "\n   Max: 255\n   Min: 0\n");
    EXPECT_EQ(facade.printAvailableOptions(machine.c1, operation, "ATTR_NAME_MNP_DELAY"),
              "\n   There are no options currently available.\n");
}

TEST_F(OptionListingsTreeTest, TheDrivesOfACapabilityAreListedByName)
{
    const Machine machine(root);
    const char* uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    // The ID in the middle matches no drive and is skipped without leaving a line, while the
    // drives around it keep their order.
    const std::vector<Values> children{{{uniqueId, std::string(machine.b1->GetUniqueID().c_str())}},
                                       {{uniqueId, "no such drive"}},
                                       {{uniqueId, std::string(machine.b2->GetUniqueID().c_str())}}};
    const CMFacade facade;
    EXPECT_EQ(facade.formatDriveList(machine.ld1, withChildren(uniqueId, children)),
              "   physicaldrive 1I:1:3\n   physicaldrive 1I:1:4\n");
    EXPECT_EQ(facade.formatDriveList(machine.ld1, node({})), "");
}

} // namespace
