/*
 * Checks how the wear attributes published on a drive become the members of one dump structure.
 * Each parameterized case turns a list of name and text pairs into attributes of a plain test
 * drive, runs the dumper below a new parent record and compares the resulting tree with the
 * expected lines. The cases are derived from one full list by removing or replacing entries, which
 * shows the effect of a single attribute. Because the tree text hides the type in which a value is
 * held, a separate test reads the records directly.
 */
#include "diagnostics/DumpSSDWearGauge.h"

#include "DumpTreeText.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using Attributes = std::vector<std::pair<const char*, std::string>>;

// Every wear attribute as the solid-state information read leaves it on a drive that reports.
const Attributes FULL_WEAR{
    {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE},
    {Drive::ATTR_NAME_EXINFO_SUPPORTED, Drive::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
    {Drive::ATTR_NAME_EXINFO_LOG_FULL, Drive::ATTR_VALUE_EXINFO_LOG_FULL_FALSE},
    {Drive::ATTR_NAME_EXINFO_SSD_UTILIZATION, "12.340000"},
    {Drive::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "12345"},
    {Drive::ATTR_NAME_EXINFO_POWER_ON_HOURS, " 1000"},
    {"ATTR_NAME_EXINFO_POWER_CYCLES", "-3"},
    {Drive::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT, Drive::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE},
    {Drive::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Drive::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
    {Drive::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT},
};

// Takes the list by value, so the shared full list stays as it is and calls can be nested to
// remove several entries. Names are compared as strings because the keys are plain pointers, whose
// equality would depend on where the literals are stored.
Attributes without(Attributes attributes, const char* name)
{
    std::erase_if(attributes, [name](const auto& attribute) { return std::string(attribute.first) == name; });
    return attributes;
}

// Replaces the text of an entry that is already there and keeps its position. A name that the list
// does not hold is not added, so the result would equal the input.
Attributes with(Attributes attributes, const char* name, const char* value)
{
    for (auto& attribute : attributes) {
        if (std::string(attribute.first) == name) {
            attribute.second = value;
        }
    }
    return attributes;
}

// Runs the dumper on a drive that carries just the given attributes and returns the tree of the
// structure it publishes. An empty list is valid and stands for a drive that reports nothing.
std::string wearGauge(const Attributes& attributes)
{
    const auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>("drive");
    for (const auto& [name, value] : attributes) {
        drive->PublishAttribute(Core::Attribute(name, Common::string(value.c_str())));
    }
    const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Diagnostics::dumpSSDWearGauge(*drive, parent);
    // The text below comes from the first child alone, so a second structure would go unseen
    // without this count.
    EXPECT_EQ(TestSupport::childCount(parent), 1u);
    return TestSupport::treeText(*parent->BeginAttribute());
}

// The structure's line has a name and no size, and it is the same in each case, so the cases list
// just their member lines.
constexpr const char HEADER[] = "STRUCTURE NAME=VANTIS_SSD_WEAR_GAUGE\n";

// The members text holds the expected lines below the header, in the order in which the dumper has
// to publish them.
struct WearCase {
    const char* title;
    Attributes attributes;
    std::string members;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title for a parameter
// instead of its raw bytes.
void PrintTo(const WearCase& c, std::ostream* out)
{
    *out << c.title;
}

class WearGauge : public ::testing::TestWithParam<WearCase> {};

TEST_P(WearGauge, CopiesTheWearAttributesInTheirOrder)
{
    // The comparison covers the whole tree, so a surplus member, a changed order or a wrong size
    // fails as much as a wrong text.
    EXPECT_EQ(wearGauge(GetParam().attributes), HEADER + GetParam().members) << GetParam().title;
}

// Coded texts lose their prefix and SIZE is the length of what remains, without a terminator:
// PREDICTIVE_FAILURE gives 18 and 2PERCENT gives 8. Numeric texts are copied unchanged, including
// the leading blank of " 1000". Support decides how much follows: unless it says exactly TRUE,
// just the status and the support member are published, and a missing support attribute is shown
// as FALSE. The tests are named by index because the titles contain blanks, which test names may
// not.
INSTANTIATE_TEST_SUITE_P(
    Drives, WearGauge,
    ::testing::Values(
        WearCase{"every attribute", FULL_WEAR,
                 "  MEMBER NAME=Status SIZE=18 TYPE=char [] VALUE=PREDICTIVE_FAILURE\n"
                 "  MEMBER NAME=Supported SIZE=4 TYPE=char [] VALUE=TRUE\n"
                 "  MEMBER NAME=LogFull SIZE=5 TYPE=char [] VALUE=FALSE\n"
                 "  MEMBER NAME=Utilization SIZE=9 TYPE=char [] VALUE=12.340000\n"
                 "  MEMBER NAME=RemainingDaysUntilWearout SIZE=5 TYPE=char [] VALUE=12345\n"
                 "  MEMBER NAME=PowerOnHours SIZE=5 TYPE=char [] VALUE= 1000\n"
                 "  MEMBER NAME=PowerCycles SIZE=2 TYPE=char [] VALUE=-3\n"
                 "  MEMBER NAME=HasReravTripSSDWearout SIZE=4 TYPE=char [] VALUE=TRUE\n"
                 "  MEMBER NAME=Has56DayWarning SIZE=5 TYPE=char [] VALUE=FALSE\n"
                 "  MEMBER NAME=HasUtilizationWarning SIZE=8 TYPE=char [] VALUE=2PERCENT\n"},
        WearCase{"no attribute", {}, "  MEMBER NAME=Supported SIZE=5 TYPE=char [] VALUE=FALSE\n"},
        WearCase{"not supported", with(FULL_WEAR, Drive::ATTR_NAME_EXINFO_SUPPORTED, Drive::ATTR_VALUE_EXINFO_SUPPORTED_FALSE),
                 "  MEMBER NAME=Status SIZE=18 TYPE=char [] VALUE=PREDICTIVE_FAILURE\n"
                 "  MEMBER NAME=Supported SIZE=5 TYPE=char [] VALUE=FALSE\n"},
        WearCase{"support unknown", without(FULL_WEAR, Drive::ATTR_NAME_EXINFO_SUPPORTED),
                 "  MEMBER NAME=Status SIZE=18 TYPE=char [] VALUE=PREDICTIVE_FAILURE\n"
                 "  MEMBER NAME=Supported SIZE=5 TYPE=char [] VALUE=FALSE\n"},
        WearCase{"a missing attribute leaves its member out",
                 without(without(without(FULL_WEAR, Drive::ATTR_NAME_EXINFO_LOG_FULL), Drive::ATTR_NAME_STATUS),
                         Drive::ATTR_NAME_EXINFO_SSD_UTILIZATION),
                 "  MEMBER NAME=Supported SIZE=4 TYPE=char [] VALUE=TRUE\n"
                 "  MEMBER NAME=RemainingDaysUntilWearout SIZE=5 TYPE=char [] VALUE=12345\n"
                 "  MEMBER NAME=PowerOnHours SIZE=5 TYPE=char [] VALUE= 1000\n"
                 "  MEMBER NAME=PowerCycles SIZE=2 TYPE=char [] VALUE=-3\n"
                 "  MEMBER NAME=HasReravTripSSDWearout SIZE=4 TYPE=char [] VALUE=TRUE\n"
                 "  MEMBER NAME=Has56DayWarning SIZE=5 TYPE=char [] VALUE=FALSE\n"
                 "  MEMBER NAME=HasUtilizationWarning SIZE=8 TYPE=char [] VALUE=2PERCENT\n"},
        // A support text that only nearly says TRUE does not count.
        WearCase{"support text other than TRUE", with(FULL_WEAR, Drive::ATTR_NAME_EXINFO_SUPPORTED, "ATTR_VALUE_EXINFO_SUPPORTED_TRUEX"),
                 "  MEMBER NAME=Status SIZE=18 TYPE=char [] VALUE=PREDICTIVE_FAILURE\n"
                 "  MEMBER NAME=Supported SIZE=5 TYPE=char [] VALUE=TRUEX\n"},
        // Texts no longer than the prefix to cut leave an empty member, read nothing past them.
        WearCase{"texts shorter than their prefix",
                 {{Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_"}, {Drive::ATTR_NAME_EXINFO_SUPPORTED, "TRUE"}},
                 "  MEMBER NAME=Status SIZE=0 TYPE=char [] VALUE=\n"
                 "  MEMBER NAME=Supported SIZE=0 TYPE=char [] VALUE=\n"}),
    [](const ::testing::TestParamInfo<WearCase>& info) { return "case" + std::to_string(info.index); });

TEST(WearGaugeRecords, HoldTheirValuesAsTheReportReadsThem)
{
    // A drive without attributes is enough here, since the support member is published even then
    // and becomes the first child of the structure.
    const auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>("drive");
    const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Diagnostics::dumpSSDWearGauge(*drive, parent);

    const DumpRecord structure = *parent->BeginAttribute();
    // The structure's map holds its name and nothing else.
    EXPECT_EQ(Diagnostics::recordMap(*structure).size(), 1u);
    const AttributeMap member = Diagnostics::recordMap(**structure->BeginAttribute());
    EXPECT_EQ(member.size(), 4u) << "no offset";
    // GetAs gives a null pointer when the value is held in another type, so these checks pin the
    // types: name and type as C strings, size as an unsigned integer, the value as a library
    // string. The text form of the tree would look the same for a name held as either kind of
    // string.
    EXPECT_NE(member.find(Names::ATTR_NAME_NAME)->second.GetAs<const char*>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_TYPE)->second.GetAs<const char*>(), nullptr);
    const unsigned int* size = member.find(Names::ATTR_NAME_SIZE)->second.GetAs<unsigned int>();
    // Stops the test before the pointer is dereferenced. The expected size of 5 is the length of
    // FALSE.
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(*size, 5u);
    EXPECT_NE(member.find(Names::ATTR_NAME_VALUE)->second.GetAs<Common::string>(), nullptr);
}

} // namespace
