// Enclosure-processor, expander and switch commands: version texts, conversions and polling.
#include "ScsiCommandTesting.h"
#include "commands/ChassisSerialNumberCommands.h"
#include "commands/EnclosureDiagnosticCommands.h"
#include "commands/ExpanderAndSwitchCommands.h"
#include "stovane/common/FakeSynchronizationClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::ScriptedReply;
using TestSupport::hexBytes;

std::string text(const Common::string& value)
{
    return std::string(value.c_str(), value.size());
}

// --- buffer 0xD0 ---

struct Subcomponent {
    std::uint8_t mark;
    std::uint8_t type;
    const char* version;
};

// The buffer of the descriptors, its header giving the length of those its marks list.
std::vector<std::uint8_t> subcomponentBuffer(const std::vector<Subcomponent>& descriptors)
{
    std::vector<std::uint8_t> buffer(ReadEnclosureSubcomponentVersions::DATA_LENGTH);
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
    return buffer;
}

std::array<std::string, 7> subcomponentVersions(const std::vector<Subcomponent>& descriptors)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(subcomponentBuffer(descriptors)));
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions::DATA_LENGTH);
    ReadEnclosureSubcomponentVersions command(reply.data());
    EXPECT_TRUE(command.execute(&device));
    EXPECT_TRUE(command.formatVersions());
    std::array<std::string, 7> versions;
    for (std::size_t i = 0; i < versions.size(); ++i)
        versions[i] = text(command.versions()[i]);
    return versions;
}

TEST(SubcomponentVersionsTest, CountsTheVersionsOfEachType)
{
    const auto versions = subcomponentVersions({{0x10, 1, "2.10"}, {0x10, 1, "    "}, {0x10, 3, "0.99"},
                                                 {0x10, 1, "2.12"}, {0x10, 7, "9.99"}, {0x10, 6, "6.66"}});
    EXPECT_EQ(versions[1], "(1) 2.10, (2) 2.12");
    EXPECT_EQ(versions[3], "(1) 0.99");
    EXPECT_EQ(versions[0], "");
    EXPECT_EQ(versions[6], "(1) 6.66") << "the last type";
}

TEST(SubcomponentVersionsTest, TheBufferHoldsTwentyDescriptors)
{
    const std::vector<Subcomponent> twenty(20, Subcomponent{0x10, 2, "1.00"});
    const std::string text = subcomponentVersions(twenty)[2];
    EXPECT_NE(text.find("(20) 1.00"), std::string::npos) << text;
    EXPECT_EQ(text.find("(21)"), std::string::npos) << text;
}

TEST(SubcomponentVersionsTest, StopsAtTheFirstUnmarkedDescriptor)
{
    EXPECT_EQ(subcomponentVersions({{0x11, 1, "2.10"}, {0x10, 1, "2.12"}})[1], "");
    EXPECT_EQ(subcomponentVersions({{0x10, 2, "1.00"}, {0x00, 2, "1.01"}, {0x10, 2, "1.02"}})[2], "(1) 1.00");
}

TEST(SubcomponentVersionsTest, LengthFieldIsInHostOrder)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(subcomponentBuffer({{0x10, 0, "1.00"}})));
    std::uint8_t reply[ReadEnclosureSubcomponentVersions::DATA_LENGTH] = {};
    ReadEnclosureSubcomponentVersions command(reply);
    ASSERT_TRUE(command.execute(&device));
    std::uint16_t length;
    std::memcpy(&length, reply + 2, 2);
    EXPECT_EQ(length, 0x0008);
}

// A buffer the device ended early, or one that does not hold together as the buffer, is not
// taken: the verdict says which; a send that failed before a reply came leaves it whole.
struct VersionsVerdictCase {
    const char* name;
    ScriptedReply reply;
    ReplyConsistency::Verdict verdict;
    bool taken;
};

void PrintTo(const VersionsVerdictCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::uint8_t> withLengthByte(std::vector<std::uint8_t> buffer, std::uint8_t length)
{
    buffer[3] = length;
    return buffer;
}

const std::vector<std::uint8_t> ONE_VERSION = subcomponentBuffer({{0x10, 0, "0150"}});

const VersionsVerdictCase VERSIONS_VERDICT_CASES[] = {
    {"Whole", ScriptedReply::withData(ONE_VERSION), ReplyConsistency::Verdict::WHOLE, true},
    {"CutShort", ScriptedReply::withData(ONE_VERSION).withCommandStatus(2), ReplyConsistency::Verdict::CUT_SHORT, false},
    {"LengthAgainstItsMarks", ScriptedReply::withData(withLengthByte(ONE_VERSION, 16)), ReplyConsistency::Verdict::NOT_VALID,
     false},
    {"Refused", ScriptedReply::checkCondition(0x05, 0x24), ReplyConsistency::Verdict::WHOLE, false},
    {"TransportFailure", ScriptedReply::transportFailure(0x80000006), ReplyConsistency::Verdict::WHOLE, false},
};

class SubcomponentVersionsVerdict : public ::testing::TestWithParam<VersionsVerdictCase> {};

TEST_P(SubcomponentVersionsVerdict, TakesOnlyAWholeBuffer)
{
    const VersionsVerdictCase& c = GetParam();
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(c.reply);
    std::uint8_t reply[ReadEnclosureSubcomponentVersions::DATA_LENGTH] = {};
    ReadEnclosureSubcomponentVersions command(reply);
    const bool sent = command.execute(&device);
    EXPECT_EQ(command.verdict(), c.verdict);
    EXPECT_EQ(sent && command.verdict() == ReplyConsistency::Verdict::WHOLE, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Replies, SubcomponentVersionsVerdict, ::testing::ValuesIn(VERSIONS_VERDICT_CASES),
                         [](const ::testing::TestParamInfo<VersionsVerdictCase>& info) { return std::string(info.param.name); });

// --- element descriptor page ---

// A configuration page whose enclosure descriptor has the given length and whose type headers
// list the element counts.
std::vector<std::uint8_t> configurationPage(std::uint8_t enclosureLength, const std::vector<std::uint8_t>& counts)
{
    std::vector<std::uint8_t> page(1032);
    page[11] = enclosureLength;
    std::memcpy(page.data() + 44, "3.14", 4);
    for (std::size_t t = 0; t < counts.size(); ++t)
        page[12 + enclosureLength + 4 * t + 1] = counts[t];
    return page;
}

// Builds the element descriptor page: per position an overall descriptor and its element
// descriptors, each { 0, 0, length } followed by its text.
class ElementPage {
public:
    ElementPage() : m_bytes(8) {}
    ElementPage& descriptor(const std::string& body)
    {
        m_bytes.insert(m_bytes.end(), {0, 0, 0, static_cast<std::uint8_t>(body.size())});
        m_bytes.insert(m_bytes.end(), body.begin(), body.end());
        return *this;
    }
    ElementPage& empty(std::size_t count = 1)
    {
        for (std::size_t i = 0; i < count; ++i)
            descriptor("");
        return *this;
    }
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> bytes = m_bytes;
        bytes.resize(1032, 0);
        return bytes;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::array<std::string, 22> elementVersions(const std::vector<std::uint8_t>& configuration, const ElementPage& page)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(page.bytes()));
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions2::DATA_LENGTH);
    ReadEnclosureSubcomponentVersions2 command(reply.data());
    EXPECT_TRUE(command.execute(&device));
    EXPECT_TRUE(command.formatVersions(configuration.data()));
    std::array<std::string, 22> versions;
    for (std::size_t i = 0; i < versions.size(); ++i)
        versions[i] = text(command.versions()[i]);
    return versions;
}

TEST(ElementVersionsTest, OverallDescriptorWithTextGivesOneVersion)
{
    // Positions 0-2 without versions (one element each), position 3 with three elements.
    ElementPage page;
    page.empty(6).descriptor("1.50xx").descriptor("2.00").descriptor("2.01").descriptor("2.02");
    const auto versions = elementVersions(configurationPage(36, {1, 1, 1, 3}), page);
    EXPECT_EQ(versions[3], "(1) 1.50");
}

TEST(ElementVersionsTest, ElementDescriptorsGiveOneVersionEach)
{
    ElementPage page;
    page.empty(6).empty().descriptor("1.20").descriptor("1.22");
    const auto versions = elementVersions(configurationPage(36, {1, 1, 1, 2}), page);
    EXPECT_EQ(versions[3], "(1) 1.20, (2) 1.22");
}

TEST(ElementVersionsTest, PositionsWithoutAVersionOffsetTakeNone)
{
    ElementPage page;
    page.descriptor("9.99").descriptor("9.98");
    const auto versions = elementVersions(configurationPage(36, {1}), page);
    EXPECT_EQ(versions[0], "");
}

TEST(ElementVersionsTest, PositionsSixAndTwelveShareTheirText)
{
    // Positions 0-5 with no elements, then position 6 with one element carrying a version.
    ElementPage page;
    page.empty(6).empty().descriptor("1.50");
    const auto versions = elementVersions(configurationPage(36, {0, 0, 0, 0, 0, 0, 1}), page);
    EXPECT_EQ(versions[6], "(1) 1.50");
    EXPECT_EQ(versions[12], "(1) 1.50");

    const auto none = elementVersions(configurationPage(36, {}), ElementPage());
    EXPECT_EQ(none[6], "");
    EXPECT_EQ(none[12], "");
}

TEST(ElementVersionsTest, LengthsLeadingPastTheReplyStopTheWalk)
{
    // Position 3 announces 255 elements of 255 bytes: the walk ends at the buffer's end and
    // keeps the versions found before.
    ElementPage page;
    page.empty(6).empty().descriptor(std::string(255, '7'));
    std::string first = "4.44";
    first.resize(255, ' ');
    page.descriptor(first);
    const auto versions = elementVersions(configurationPage(0, {1, 1, 1, 255, 255}), page);
    EXPECT_EQ(versions[3], "(1) 7777, (2) 4.44");
    EXPECT_EQ(versions[4], "");
}

// Twenty element descriptors of 52 bytes after 28 bytes put the last version in the last four
// bytes of the page; one byte more before them puts it one byte past the end.
TEST(ElementVersionsTest, AVersionEndingAtTheEndOfThePageIsRead)
{
    struct Case {
        std::string firstElement;
        const char* lastVersion;
    };
    for (const Case& c : {Case{"", "(20) 2.00"}, Case{"x", "(19) 2.00"}}) {
        SCOPED_TRACE(c.lastVersion);
        ElementPage page;
        page.empty().descriptor(c.firstElement).empty(4).empty();
        for (int k = 0; k < 20; ++k)
            page.descriptor("2.00" + std::string(44, ' '));
        const std::string text = elementVersions(configurationPage(0, {1, 1, 1, 20}), page)[3];
        EXPECT_EQ(text.substr(text.size() - std::string(c.lastVersion).size()), c.lastVersion);
    }
}

TEST(ConfigurationPageTest, RevisionAndHostOrderHeader)
{
    TestSupport::ScriptedSCSIDevice device;
    std::vector<std::uint8_t> page = configurationPage(36, {});
    page[2] = 0x01, page[3] = 0x02;
    page[4] = 0x0A, page[5] = 0x0B, page[6] = 0x0C, page[7] = 0x0D;
    device.script.add(ScriptedReply::withData(page));
    std::vector<std::uint8_t> reply(ReadEnclosureConfigurationDiagnosticPage::DATA_LENGTH);
    ReadEnclosureConfigurationDiagnosticPage command(reply.data());
    ASSERT_TRUE(command.execute(&device));
    EXPECT_EQ(text(command.getRevision()), "3.14");
    std::uint16_t length;
    std::uint32_t generation;
    std::memcpy(&length, reply.data() + 2, 2);
    std::memcpy(&generation, reply.data() + 4, 4);
    EXPECT_EQ(length, 0x0102);
    EXPECT_EQ(generation, 0x0A0B0C0Du);
}

// --- expander and switch ---

TEST(ExpanderAsicRevisionTest, RevisionWordInHostOrder)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(TestSupport::replyBytes(24, 20, hexBytes("01 02 03 04"))));
    std::uint8_t reply[24] = {};
    ReadExpanderAsicRevision command(reply);
    ASSERT_TRUE(command.execute(&device));
    std::uint32_t revision;
    std::memcpy(&revision, reply + 20, 4);
    EXPECT_EQ(revision, 0x01020304u);
}

class PollingTest : public testing::Test {
protected:
    FakeSynchronizationClock clock;
    TestSupport::ScriptedSCSIDevice device;
};

TEST_F(PollingTest, SwitchConfigurationGoesInWireOrderAndPollsUntilReady)
{
    std::uint8_t record[352] = {};
    const std::uint16_t first = 0x0102;
    const std::uint16_t second = 0x0304;
    std::memcpy(record + 2, &first, 2);
    std::memcpy(record + 16, &second, 2);
    record[100] = 0x77;
    device.script.add(ScriptedReply{});
    device.script.add(ScriptedReply::checkCondition(2, 0x04, 0x01));
    device.script.add(ScriptedReply{});
    WriteSwitchConfiguration command(record);
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 3u);
    const std::vector<std::uint8_t> data = device.sent[0].data;
    EXPECT_EQ(data[2], 0x01);
    EXPECT_EQ(data[3], 0x02);
    EXPECT_EQ(data[16], 0x03);
    EXPECT_EQ(data[17], 0x04);
    EXPECT_EQ(data[100], 0x77);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>{2000000});
    EXPECT_EQ(device.sent[2].cdb, hexBytes("00 00 00 00 00 00"));

    // A second send of the same object carries the same bytes.
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent[3].data, data);
}

TEST_F(PollingTest, ChassisSerialNumberOnAReadyDevicePausesTwice)
{
    std::array<std::uint32_t, 8> record{0x11223344};
    WriteChassisSerialNumber command(record);
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].data[0], 0x44);
    EXPECT_EQ(clock.sleeps, (std::vector<std::uint64_t>{500000, 500000}));
}

TEST_F(PollingTest, ChassisSerialNumberGivesUpWaitingButReportsTheWrite)
{
    device.script.add(ScriptedReply{});
    device.script.add(ScriptedReply::checkCondition(2, 0x04));
    std::array<std::uint32_t, 8> record{};
    WriteChassisSerialNumber command(record);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u + 59u);
    EXPECT_EQ(clock.sleeps.size(), 60u);
    EXPECT_EQ(command.getSCSIStatus(), 0u);
}

TEST_F(PollingTest, FailedWriteDoesNotPoll)
{
    device.script.add(ScriptedReply::checkCondition(5, 0x24));
    std::array<std::uint32_t, 8> record{};
    WriteChassisSerialNumber command(record);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(command.getSenseKey(), 5u);
}

} // namespace
