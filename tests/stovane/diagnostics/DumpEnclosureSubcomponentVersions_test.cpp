#include "diagnostics/DumpEnclosureSubcomponentVersions.h"

#include "DumpTreeText.h"
#include "diagnostics/EnclosureModuleStatusNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/StorageEnclosureDiagnosticNames.h"
#include "tests/stovane/commands/ScriptedDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Enclosure = Interface::DiagnosticMod::StorageEnclosure;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;

constexpr std::size_t VERSION_BUFFER = 164;
constexpr std::size_t PAGE_BUFFER = 1032;

DumpRecord diagnosticData()
{
    return Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
}

std::string childrenText(const DumpRecord& parent)
{
    std::string text;
    for (auto child = parent->BeginAttribute(); child != parent->EndAttribute(); ++child) {
        text += TestSupport::treeText(*child);
    }
    return text;
}

bool allZero(const Bytes& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

Bytes firstBytes(Bytes bytes, std::size_t count)
{
    bytes.resize(count);
    return bytes;
}

// --- first layout: buffer 0xD0 ---

struct Descriptor {
    std::uint8_t mark;
    std::uint8_t type;
    const char* version;
};

// The buffer of the descriptors, its header giving the length of those its marks list.
Bytes versionBuffer(const std::vector<Descriptor>& descriptors, std::size_t delivered = VERSION_BUFFER)
{
    Bytes buffer(VERSION_BUFFER);
    std::size_t listed = 0;
    while (listed < descriptors.size() && descriptors[listed].mark == 0x10)
        ++listed;
    buffer[3] = static_cast<std::uint8_t>(8 * listed);
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        std::uint8_t* descriptor = buffer.data() + 4 + 8 * i;
        descriptor[0] = descriptors[i].mark;
        descriptor[2] = descriptors[i].type;
        std::memcpy(descriptor + 4, descriptors[i].version, 4);
    }
    return firstBytes(buffer, delivered);
}

Bytes withLength(Bytes buffer, std::uint16_t length)
{
    buffer[2] = static_cast<std::uint8_t>(length >> 8);
    buffer[3] = static_cast<std::uint8_t>(length);
    return buffer;
}

// A reply that went through but is not taken: the error record of its command status.
std::string unreadRecord(const char* commandStatus)
{
    return std::string("STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                       "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=") +
           commandStatus +
           "\n"
           "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
           "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
           "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
           "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n";
}

ScriptedReply checkCondition()
{
    return ScriptedReply::checkCondition(0x05, 0x24, 0x00);
}

constexpr const char CHECK_CONDITION_RECORD[] = "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                                                "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                                                "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                                                "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                                                "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
                                                "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n";

struct FirstLayoutCase {
    const char* title;
    ScriptedReply reply;
    std::string records;
};

void PrintTo(const FirstLayoutCase& c, std::ostream* out)
{
    *out << c.title;
}

class FirstLayoutDump : public ::testing::TestWithParam<FirstLayoutCase> {};

TEST_P(FirstLayoutDump, PublishesTheVersionsOfEachKindInSlotOrder)
{
    const FirstLayoutCase& c = GetParam();
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(c.reply);
    const DumpRecord parent = diagnosticData();
    Diagnostics::dumpEnclosureSubcomponentVersions(device, parent);

    EXPECT_EQ(childrenText(parent), c.records) << c.title;
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].cdb, (Bytes{0x3C, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4, 0x00}));
    EXPECT_EQ(device.sent[0].request.dataLength, VERSION_BUFFER);
    EXPECT_EQ(device.sent[0].request.direction, ScsiRequest::DIRECTION_FROM_DEVICE);
    EXPECT_TRUE(allZero(device.sent[0].data)) << "the reply buffer is cleared before the send";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FirstLayoutDump,
    ::testing::Values(
        FirstLayoutCase{"kinds out of order",
                        ScriptedReply::withData(versionBuffer({{0x10, 6, "1.60"}, {0x10, 0, "2.00"}, {0x10, 6, "1.62"}})),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.00\n"
                        "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.60, (2) 1.62\n"},
        FirstLayoutCase{"every kind",
                        ScriptedReply::withData(versionBuffer({{0x10, 5, "5.00"}, {0x10, 4, "4.00"}, {0x10, 3, "3.00"},
                                                               {0x10, 2, "2.00"}, {0x10, 1, "1.00"}})),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  MEMBER NAME=BackplaneModule(BPM) SIZE=1 TYPE=BYTE VALUE=(1) 1.00\n"
                        "  MEMBER NAME=FanControlModule(FCM) SIZE=1 TYPE=BYTE VALUE=(1) 2.00\n"
                        "  MEMBER NAME=HealthMonitorModule(HMM) SIZE=1 TYPE=BYTE VALUE=(1) 3.00\n"
                        "  MEMBER NAME=SevenSegmentLEDDisplay SIZE=1 TYPE=BYTE VALUE=(1) 4.00\n"
                        "  MEMBER NAME=DOVRIC(BladeEnclosureSwitchModule) SIZE=1 TYPE=BYTE VALUE=(1) 5.00\n"},
        FirstLayoutCase{"first descriptor unmarked", ScriptedReply::withData(versionBuffer({{0x11, 0, "2.00"}, {0x10, 0, "2.01"}})),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"},
        FirstLayoutCase{"a version without digits is not counted",
                        ScriptedReply::withData(versionBuffer({{0x10, 6, "    "}, {0x10, 6, "1.62"}})),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.62\n"},
        FirstLayoutCase{"unknown kinds are skipped",
                        ScriptedReply::withData(versionBuffer({{0x10, 7, "7.00"}, {0x10, 0xFF, "9.99"}, {0x10, 0, "0.10"}})),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 0.10\n"},
        // The reply stops inside the second descriptor: the rest of the cleared buffer holds
        // no descriptor.
        FirstLayoutCase{"short reply",
                        ScriptedReply::withData(versionBuffer({{0x10, 0, "2.00"}, {0x10, 0, "2.01"}}, 14)),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.00\n"},
        // A buffer the device ended early, or one that does not hold together as the buffer,
        // is not taken for the versions.
        FirstLayoutCase{"cut short by the device",
                        ScriptedReply::withData(versionBuffer({{0x10, 0, "2.00"}}, 12)).withCommandStatus(2),
                        unreadRecord("0x0002")},
        FirstLayoutCase{"a length that lists fewer descriptors than the marks",
                        ScriptedReply::withData(withLength(versionBuffer({{0x10, 0, "2.00"}, {0x10, 6, "1.60"}}), 8)),
                        unreadRecord("0x0000")},
        FirstLayoutCase{"a length beyond the buffer",
                        ScriptedReply::withData(withLength(versionBuffer({{0x10, 0, "2.00"}}), 168)), unreadRecord("0x0000")},
        FirstLayoutCase{"check condition", checkCondition(), CHECK_CONDITION_RECORD},
        FirstLayoutCase{"transport failure", ScriptedReply::transportFailure(0x80000001),
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x80000001\n"}),
    [](const ::testing::TestParamInfo<FirstLayoutCase>& info) { return "case" + std::to_string(info.index); });

// A buffer whose every byte marks a descriptor and whose length claims all it holds: the dump
// reads twenty descriptors and no more.
TEST(FirstLayoutDumpLimits, ReadsNoMoreThanTwentyDescriptors)
{
    Bytes buffer(VERSION_BUFFER, 0x10);
    buffer[2] = 0x00;
    buffer[3] = 160;
    for (std::size_t i = 0; i < 20; ++i) {
        std::uint8_t* descriptor = buffer.data() + 4 + 8 * i;
        descriptor[2] = 6;
        std::memcpy(descriptor + 4, "1.00", 4);
    }
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(buffer));
    const DumpRecord parent = diagnosticData();
    Diagnostics::dumpEnclosureSubcomponentVersions(device, parent);

    const std::string text = childrenText(parent);
    EXPECT_NE(text.find("(20) 1.00\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("(21)"), std::string::npos) << text;
}

TEST(SubcomponentVersionRecords, HoldTheirValuesAsTheReportReadsThem)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(versionBuffer({{0x10, 0, "2.00"}})));
    const DumpRecord parent = diagnosticData();
    Diagnostics::dumpEnclosureSubcomponentVersions(device, parent);

    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord structure = *parent->BeginAttribute();
    EXPECT_NE(Diagnostics::recordMap(*structure).find(Names::ATTR_NAME_NAME)->second.GetAs<const char*>(), nullptr);
    ASSERT_EQ(TestSupport::childCount(structure), 1u);
    const AttributeMap member = Diagnostics::recordMap(**structure->BeginAttribute());
    EXPECT_EQ(member.size(), 4u) << "no offset";
    EXPECT_NE(member.find(Names::ATTR_NAME_NAME)->second.GetAs<Common::string>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_TYPE)->second.GetAs<const char*>(), nullptr);
    const unsigned char* size = member.find(Names::ATTR_NAME_SIZE)->second.GetAs<unsigned char>();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(*size, 1u);
    EXPECT_NE(member.find(Names::ATTR_NAME_VALUE)->second.GetAs<Common::string>(), nullptr);
}

// --- second layout: configuration and element descriptor pages ---

constexpr std::size_t ENCLOSURE_DESCRIPTOR_LENGTH = 36;

// A configuration page of the processor's revision whose type headers list the element
// counts of the slots from slot 0.
Bytes configurationPage(const char* revision, const std::vector<std::uint8_t>& counts,
                        std::uint8_t enclosureLength = ENCLOSURE_DESCRIPTOR_LENGTH)
{
    Bytes page(PAGE_BUFFER);
    page[0] = 0x01;
    page[10] = 22;
    page[11] = enclosureLength;
    std::memcpy(page.data() + 44, revision, 4);
    for (std::size_t slot = 0; slot < counts.size(); ++slot) {
        page[12 + enclosureLength + 4 * slot + 1] = counts[slot];
    }
    return page;
}

// The element descriptor page: for each slot its overall descriptor and then its element
// descriptors, each a 4-byte header (reserved bytes, then the text length) and its text.
class ElementPage {
public:
    ElementPage() : m_bytes(8) { m_bytes[0] = 0x07; }
    ElementPage& descriptor(const std::string& text, const std::string& reserved = std::string(3, '\0'))
    {
        m_bytes.insert(m_bytes.end(), reserved.begin(), reserved.end());
        m_bytes.push_back(static_cast<std::uint8_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    ElementPage& empty(std::size_t count = 1)
    {
        for (std::size_t i = 0; i < count; ++i) {
            descriptor("");
        }
        return *this;
    }
    Bytes bytes() const
    {
        Bytes bytes = m_bytes;
        bytes.resize(PAGE_BUFFER, 0);
        return bytes;
    }

private:
    Bytes m_bytes;
};

struct SecondLayoutRun {
    std::string records;
    std::vector<TestSupport::ScriptedSCSIDevice::Sent> sent;
};

SecondLayoutRun dumpSecondLayout(const ScriptedReply& configuration, const ScriptedReply& elements)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(configuration);
    device.script.add(elements);
    const DumpRecord parent = diagnosticData();
    Diagnostics::dumpEnclosureSubcomponentVersions2(device, parent);
    return {childrenText(parent), device.sent};
}

TEST(SecondLayoutDump, SendsBothPagesIntoClearedBuffers)
{
    const SecondLayoutRun run = dumpSecondLayout(ScriptedReply::withData(configurationPage("0150", {})),
                                                 ScriptedReply::withData(ElementPage().bytes()));
    ASSERT_EQ(run.sent.size(), 2u);
    EXPECT_EQ(run.sent[0].cdb, (Bytes{0x1C, 0x01, 0x01, 0x04, 0x0C, 0x00}));
    EXPECT_EQ(run.sent[0].request.dataLength, 1032u) << "the transfer is shorter than the allocation length";
    EXPECT_EQ(run.sent[1].cdb, (Bytes{0x1C, 0x01, 0x07, 0x04, 0x08, 0x00}));
    EXPECT_EQ(run.sent[1].request.dataLength, 1032u);
    for (const auto& sent : run.sent) {
        EXPECT_EQ(sent.request.direction, ScsiRequest::DIRECTION_FROM_DEVICE);
        EXPECT_TRUE(allZero(sent.data));
    }
}

struct SecondLayoutCase {
    const char* title;
    ScriptedReply configuration;
    ScriptedReply elements;
    std::string records;
    std::size_t sends;
};

void PrintTo(const SecondLayoutCase& c, std::ostream* out)
{
    *out << c.title;
}

class SecondLayoutReplies : public ::testing::TestWithParam<SecondLayoutCase> {};

TEST_P(SecondLayoutReplies, PublishTheProcessorFirstAndThenTheSlots)
{
    const SecondLayoutCase& c = GetParam();
    const SecondLayoutRun run = dumpSecondLayout(c.configuration, c.elements);
    EXPECT_EQ(run.records, c.records) << c.title;
    EXPECT_EQ(run.sent.size(), c.sends) << c.title;
}

// Slots 0 to 2 with one element each and no version, then three power supplies (slot 3) whose
// element descriptors carry the versions, and a fan module (slot 4) whose overall descriptor
// carries the one version.
ElementPage powerAndFans()
{
    ElementPage page;
    page.empty(6);
    page.empty().descriptor("1.60").descriptor("1.62").descriptor("    ");
    page.descriptor("3.05 fan firmware").descriptor("x.yz");
    return page;
}

// Only the link module of port B (slot 12) reports; port A's takes its text.
ElementPage linkModuleB()
{
    ElementPage page;
    page.empty(12);
    page.empty().descriptor("0.52");
    return page;
}

// A text shorter than a version field is followed by bytes of the next descriptor's header
// that look like digits: the version ends with the text.
ElementPage shortTexts()
{
    ElementPage page;
    page.empty(3);
    page.descriptor("1.").descriptor("", "70.");
    return page;
}

const std::vector<std::uint8_t> POWER_AND_FANS_COUNTS{1, 1, 1, 3, 1};

INSTANTIATE_TEST_SUITE_P(
    Replies, SecondLayoutReplies,
    ::testing::Values(
        SecondLayoutCase{"element and overall versions",
                         ScriptedReply::withData(configurationPage("2.10", POWER_AND_FANS_COUNTS)),
                         ScriptedReply::withData(powerAndFans().bytes()),
                         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                         "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.10\n"
                         "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.60, (2) 1.62\n"
                         "  MEMBER NAME=FanModule1 SIZE=1 TYPE=BYTE VALUE=(1) 3.05\n",
                         2},
        SecondLayoutCase{"one link module fills both",
                         ScriptedReply::withData(configurationPage("0150", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})),
                         ScriptedReply::withData(linkModuleB().bytes()),
                         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                         "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 0150\n"
                         "  MEMBER NAME=PortAEnclosureLinkModule SIZE=1 TYPE=BYTE VALUE=(1) 0.52\n"
                         "  MEMBER NAME=PortBEnclosureLinkModule SIZE=1 TYPE=BYTE VALUE=(1) 0.52\n",
                         2},
        SecondLayoutCase{"revision without digits",
                         ScriptedReply::withData(configurationPage("    ", {})), ScriptedReply::withData(ElementPage().bytes()),
                         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                         "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) \n",
                         2},
        SecondLayoutCase{"texts are read within their descriptors",
                         ScriptedReply::withData(configurationPage("0100", {0, 0, 0, 1})),
                         ScriptedReply::withData(shortTexts().bytes()),
                         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                         "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 0100\n"
                         "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.\n",
                         2},
        // The element page stops after the power supplies' first descriptor; the cleared
        // buffer ends the walk there.
        SecondLayoutCase{"short element page",
                         ScriptedReply::withData(configurationPage("2.10", POWER_AND_FANS_COUNTS)),
                         ScriptedReply::withData(firstBytes(powerAndFans().bytes(), 44)),
                         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                         "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.10\n"
                         "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.60\n",
                         2},
        SecondLayoutCase{"configuration page fails", checkCondition(), ScriptedReply::withData(ElementPage().bytes()),
                         CHECK_CONDITION_RECORD, 1},
        SecondLayoutCase{"element page fails", ScriptedReply::withData(configurationPage("2.10", POWER_AND_FANS_COUNTS)),
                         checkCondition(),
                         std::string("STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                                     "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.10\n") +
                             CHECK_CONDITION_RECORD,
                         2}),
    [](const ::testing::TestParamInfo<SecondLayoutCase>& info) { return "case" + std::to_string(info.index); });

// Every count and length at its largest: the walk stays within both pages.
TEST(SecondLayoutDumpLimits, LargestCountsAndLengthsStayWithinThePages)
{
    const Bytes configuration = configurationPage("9.99", std::vector<std::uint8_t>(22, 0xFF), 0xFF);
    Bytes elements(PAGE_BUFFER, '7');
    const SecondLayoutRun run =
        dumpSecondLayout(ScriptedReply::withData(configuration), ScriptedReply::withData(elements));
    EXPECT_EQ(run.records.rfind("STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                                "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 9.99\n",
                                0),
              0u)
        << run.records;
}

// --- fan module and power supply status names ---

TEST(EnclosureModuleStatusNames, TakeTheTwoLowBitsOnly)
{
    struct Case {
        std::uint8_t status;
        const char* fan;
        const char* powerSupply;
    };
    const Case cases[] = {
        {0x00, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_OK, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK},
        {0x01, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED},
        {0x06, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_FAILED, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED},
        {0xFF, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_MISSING, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING},
        {0x04, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_OK, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Diagnostics::fanModuleStatusName(c.status), c.fan) << int(c.status);
        EXPECT_STREQ(Diagnostics::powerSupplyModuleStatusName(c.status), c.powerSupply) << int(c.status);
    }
    EXPECT_STREQ(Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_OK, "ATTR_VALUE_FAN_MODULE_STATUS_OK");
}

} // namespace
