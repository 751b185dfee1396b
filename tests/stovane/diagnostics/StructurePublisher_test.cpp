#include "diagnostics/StructurePublisher.h"

#include "DumpTreeText.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "interface/DiagnosticRecordNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

struct TestMember {
    const char* name;
    std::uint32_t offset;
    std::uint32_t size;
    const char* typeName;
};

void addTestStructure(const char* name, std::uint32_t size, std::initializer_list<TestMember> members)
{
    addStructureInstance(name);
    for (const TestMember& member : members) {
        addMemberInstance(name, member.name, &member.offset, &member.size, member.typeName);
    }
    if (size != 0) {
        setStructureSize(name, &size);
    }
}

// The dictionary's own structures, and small ones of the shapes that the publisher must handle.
class StructurePublishing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
        if (structureDictionary().findStructure("DUMP_S") != StructureDictionary::NOT_FOUND) {
            return;
        }
        addTestStructure("DUMP_E", 2, {{"b", 0, 1, "VT_BYTE"}, {"c", 1, 1, "VT_BYTE"}});
        addTestStructure("DUMP_S", 8, {{"a", 0, 2, "VT_WORD"}, {"r", 2, 2, "VT_RESERVED []"}, {"e", 4, 4, "DUMP_E []"}});
        addTestStructure("DUMP_FIVE", 5, {{"e", 0, 5, "DUMP_E []"}});
        addTestStructure("DUMP_OUTER", 3, {{"x", 0, 1, "VT_BYTE"}, {"inner", 1, 2, "DUMP_E"}});
        addTestStructure("DUMP_MIXED", 16,
                         {{"u", 0, 3, "SCSI_DEVICE_INFO"},
                          {"z", 3, 0, "VT_BYTE []"},
                          {"k", 3, 4, "char []"},
                          {"d", 7, 4, "VT_DWORD"},
                          {"q", 11, 1, "VT_RESERVED"},
                          {"w", 12, 3, "VT_WORD []"}});
        addTestStructure("DUMP_ZERO", 0, {{"b", 0, 1, "VT_BYTE"}});
        addTestStructure("DUMP_HOLDS_ZERO", 5, {{"x", 0, 1, "VT_BYTE"}, {"z", 1, 4, "DUMP_ZERO []"}});
        addTestStructure("DUMP_SELF", 2, {{"me", 0, 2, "DUMP_SELF"}});
    }

    static DumpRecord publish(const char* structure, const Bytes& payload, std::uint32_t delivered)
    {
        const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        const DumpRecord record = Diagnostics::appendStructureRecord(parent, structure);
        Diagnostics::publishStructureMember(structure, payload.data(), delivered, record);
        return record;
    }

    static DumpRecord publish(const char* structure, const Bytes& payload)
    {
        return publish(structure, payload, static_cast<std::uint32_t>(payload.size()));
    }
};

struct PublishCase {
    const char* title;
    const char* structure;
    Bytes payload;
    std::uint32_t delivered;
    const char* tree;
};

void PrintTo(const PublishCase& c, std::ostream* out) { *out << c.title; }

class PublishedTree : public StructurePublishing, public ::testing::WithParamInterface<PublishCase> {};

TEST_P(PublishedTree, ShowsEveryMemberWithinTheDeliveredBytes)
{
    const PublishCase& c = GetParam();
    EXPECT_EQ(TestSupport::treeText(publish(c.structure, c.payload, c.delivered)), c.tree) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    Structures, PublishedTree,
    ::testing::Values(
        PublishCase{"nested array, reserved member left out", "DUMP_S",
                    Bytes{0x34, 0x12, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}, 8,
                    "STRUCTURE NAME=DUMP_S SIZE=8\n"
                    "  MEMBER NAME=a OFFSET=0 SIZE=2 TYPE=WORD VALUE=0x1234\n"
                    "  MEMBER_STRUCTURE NAME=e OFFSET=4 SIZE=4 TYPE=DUMP_E []\n"
                    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0 SIZE=2\n"
                    "      MEMBER NAME=b OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x01\n"
                    "      MEMBER NAME=c OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x02\n"
                    "    MEMBER_STRUCTURE_INSTANCE OFFSET=2 SIZE=2\n"
                    "      MEMBER NAME=b OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x03\n"
                    "      MEMBER NAME=c OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x04\n"},
        PublishCase{"bytes past the last whole element", "DUMP_FIVE", Bytes{1, 2, 3, 4, 5}, 5,
                    "STRUCTURE NAME=DUMP_FIVE SIZE=5\n"
                    "  MEMBER_STRUCTURE NAME=e OFFSET=0 SIZE=5 TYPE=DUMP_E []\n"
                    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0 SIZE=2\n"
                    "      MEMBER NAME=b OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x01\n"
                    "      MEMBER NAME=c OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x02\n"
                    "    MEMBER_STRUCTURE_INSTANCE OFFSET=2 SIZE=2\n"
                    "      MEMBER NAME=b OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x03\n"
                    "      MEMBER NAME=c OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x04\n"},
        PublishCase{"a structure member that is no array", "DUMP_OUTER", Bytes{9, 8, 7}, 3,
                    "STRUCTURE NAME=DUMP_OUTER SIZE=3\n"
                    "  MEMBER NAME=x OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x09\n"
                    "  MEMBER_STRUCTURE NAME=inner OFFSET=1 SIZE=2 TYPE=DUMP_E\n"
                    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0 SIZE=2\n"
                    "      MEMBER NAME=b OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x08\n"
                    "      MEMBER NAME=c OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x07\n"},
        PublishCase{"unknown type, empty array, characters, partial word array", "DUMP_MIXED",
                    Bytes{0xAB, 0x00, 0x7F, 'a', 'b', 'c', 0x00, 0x78, 0x56, 0x34, 0x12, 0xEE, 0x01, 0x00, 0xFF, 0},
                    16,
                    "STRUCTURE NAME=DUMP_MIXED SIZE=16\n"
                    "  MEMBER NAME=u OFFSET=0 SIZE=3 TYPE=[unknown] VALUE=0xAB 0x00 0x7F\n"
                    "  MEMBER NAME=z OFFSET=3 SIZE=0 TYPE=BYTE [] VALUE=\n"
                    "  MEMBER NAME=k OFFSET=3 SIZE=4 TYPE=char [] VALUE=abc\\0\n"
                    "  MEMBER NAME=d OFFSET=7 SIZE=4 TYPE=DWORD VALUE=0x12345678\n"
                    "  MEMBER NAME=w OFFSET=12 SIZE=3 TYPE=WORD [] VALUE=0x0001\n"},
        PublishCase{"a short reply keeps to the bytes delivered", "DUMP_S",
                    Bytes{0x34, 0x12, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}, 5,
                    "STRUCTURE NAME=DUMP_S SIZE=8\n"
                    "  MEMBER NAME=a OFFSET=0 SIZE=2 TYPE=WORD VALUE=0x1234\n"},
        PublishCase{"an element cut by the end of the reply", "DUMP_OUTER", Bytes{9, 8, 7}, 2,
                    "STRUCTURE NAME=DUMP_OUTER SIZE=3\n"
                    "  MEMBER NAME=x OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x09\n"},
        PublishCase{"nothing delivered", "DUMP_S", Bytes{}, 0, "STRUCTURE NAME=DUMP_S SIZE=8\n"},
        PublishCase{"a structure the dictionary does not hold", "NO_SUCH_STRUCTURE", Bytes{1, 2, 3}, 3,
                    "STRUCTURE NAME=NO_SUCH_STRUCTURE SIZE=3\n"
                    "  MEMBER NAME=NO_SUCH_STRUCTURE OFFSET=0 SIZE=3 TYPE=[unknown] VALUE=0x01 0x02 0x03\n"},
        PublishCase{"a structure of size 0", "DUMP_ZERO", Bytes{0xC0, 0xDE}, 2,
                    "STRUCTURE NAME=DUMP_ZERO SIZE=2\n"
                    "  MEMBER NAME=DUMP_ZERO OFFSET=0 SIZE=2 TYPE=[unknown] VALUE=0xC0 0xDE\n"},
        PublishCase{"elements of size 0", "DUMP_HOLDS_ZERO", Bytes{1, 0xA0, 0xA1, 0xA2, 0xA3}, 5,
                    "STRUCTURE NAME=DUMP_HOLDS_ZERO SIZE=5\n"
                    "  MEMBER NAME=x OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x01\n"
                    "  MEMBER NAME=z OFFSET=1 SIZE=4 TYPE=[unknown] VALUE=0xA0 0xA1 0xA2 0xA3\n"}),
    [](const ::testing::TestParamInfo<PublishCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(StructurePublishing, StopsAStructureThatContainsItselfAfterAFewLevels)
{
    const DumpRecord record = publish("DUMP_SELF", Bytes{0x5A, 0xA5});
    DumpRecord level = record;
    unsigned depth = 0;
    while (TestSupport::childCount(level) == 1 && (*level->BeginAttribute())->first == Names::ATTR_NAME_MEMBER_STRUCTURE) {
        level = *(*level->BeginAttribute())->BeginAttribute();
        ++depth;
    }
    EXPECT_GE(depth, 2u);
    EXPECT_LE(depth, 16u);
    const DumpRecord innermost = *level->BeginAttribute();
    EXPECT_EQ(TestSupport::treeText(innermost), "MEMBER NAME=me OFFSET=0 SIZE=2 TYPE=[unknown] VALUE=0x5A 0xA5\n");
}

TEST_F(StructurePublishing, HoldsNamesAsDictionaryTextsAndNumbersAsUnsigned)
{
    const DumpRecord record = publish("DUMP_S", Bytes(8, 0));
    const AttributeMap structure = Diagnostics::recordMap(*record);
    ASSERT_NE(structure.find(Names::ATTR_NAME_SIZE)->second.GetAs<unsigned int>(), nullptr);
    EXPECT_EQ(*structure.find(Names::ATTR_NAME_SIZE)->second.GetAs<unsigned int>(), 8u);

    const AttributeMap member = Diagnostics::recordMap(*Diagnostics::findStructureMember(record, "a"));
    const char* const* name = member.find(Names::ATTR_NAME_NAME)->second.GetAs<const char*>();
    ASSERT_NE(name, nullptr);
    const StructureDictionary& dictionary = structureDictionary();
    EXPECT_EQ(*name, dictionary.member(dictionary.findMember(dictionary.findStructure("DUMP_S"), "a")).name);
    EXPECT_NE(member.find(Names::ATTR_NAME_OFFSET)->second.GetAs<unsigned int>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_TYPE)->second.GetAs<Common::string>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_VALUE)->second.GetAs<Common::string>(), nullptr);
}

TEST_F(StructurePublishing, KeepsTheRecordsOwnKeysAndReplacesAValueThatIsNoMap)
{
    const DumpRecord record = publish("DUMP_E", Bytes{1, 2});
    EXPECT_EQ(Diagnostics::recordMap(*record).size(), 2u);

    const DumpRecord plain(new Core::AttributeComposite(Common::string(Names::ATTR_NAME_STRUCTURE),
                                                       Core::AttributeValue("not a map")));
    const Bytes payload{1, 2};
    Diagnostics::publishStructureMember("DUMP_E", payload.data(), 2, plain);
    EXPECT_EQ(TestSupport::treeText(plain),
              "STRUCTURE SIZE=2\n"
              "  MEMBER NAME=b OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x01\n"
              "  MEMBER NAME=c OFFSET=1 SIZE=1 TYPE=BYTE VALUE=0x02\n");
}

TEST_F(StructurePublishing, ANullPayloadPublishesNoMember)
{
    const DumpRecord record = Diagnostics::makeRecord(Names::ATTR_NAME_STRUCTURE, AttributeMap());
    Diagnostics::publishStructureMember("DUMP_S", nullptr, 8, record);
    EXPECT_EQ(TestSupport::treeText(record), "STRUCTURE SIZE=8\n");
}

TEST_F(StructurePublishing, WithholdsTheConfigurationUtilityPassword)
{
    Bytes payload(512, 0);
    const char secret[] = "K3y!";
    std::memcpy(payload.data() + 136, secret, 4);
    const DumpRecord record = publish("CONTROLLER_PARAMETERS", payload);

    EXPECT_EQ(TestSupport::treeText(Diagnostics::findStructureMember(record, "sPEMBAPassword")),
              "MEMBER NAME=sPEMBAPassword OFFSET=136 SIZE=4 TYPE=char [] VALUE=\n");
    EXPECT_EQ(TestSupport::treeText(record).find("K3y!"), std::string::npos);
}

TEST_F(StructurePublishing, PublishesTheDictionaryStructuresOfTheDump)
{
    const Bytes payload(2048, 0x11);
    for (const char* structure : {"CONTROLLER_PARAMETERS", "IDENTIFY_CONTROLLER", "SENSE_BUS_PARAMETERS",
                                  "PHYSICAL_DRIVE_STATUS", "SUBSYSTEM_PARAMETERS"}) {
        const DumpRecord record = publish(structure, payload);
        const StructureDictionary& dictionary = structureDictionary();
        const std::uint32_t index = dictionary.findStructure(structure);
        ASSERT_NE(index, StructureDictionary::NOT_FOUND) << structure;
        EXPECT_EQ(Diagnostics::recordMap(*record).find(Names::ATTR_NAME_SIZE)->second.toString(),
                  Common::string(std::to_string(dictionary.structure(index).size).c_str()))
            << structure;
        EXPECT_GT(TestSupport::childCount(record), 3u) << structure;
        for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
            const Common::string& kind = (*child)->first;
            EXPECT_TRUE(kind == Names::ATTR_NAME_MEMBER || kind == Names::ATTR_NAME_MEMBER_STRUCTURE) << structure;
        }
    }
}

TEST_F(StructurePublishing, FindsTheFirstMemberOfAName)
{
    const DumpRecord record = Diagnostics::makeRecord(Names::ATTR_NAME_STRUCTURE, AttributeMap());
    AttributeMap first;
    first[Names::ATTR_NAME_NAME] = Diagnostics::constantText("twice");
    first[Names::ATTR_NAME_VALUE] = Core::AttributeValue("first");
    AttributeMap second = first;
    second[Names::ATTR_NAME_VALUE] = Core::AttributeValue("second");
    AttributeMap longer;
    longer[Names::ATTR_NAME_NAME] = Diagnostics::constantText("twice more");
    Diagnostics::appendRecord(record, Names::ATTR_NAME_MEMBER, longer);
    Diagnostics::appendRecord(record, Names::ATTR_NAME_MEMBER, first);
    Diagnostics::appendRecord(record, Names::ATTR_NAME_MEMBER, second);

    EXPECT_EQ(TestSupport::treeText(Diagnostics::findStructureMember(record, "twice")),
              "MEMBER NAME=twice VALUE=first\n");
}

TEST_F(StructurePublishing, AnswersANameNoChildCarriesWithARecordOutsideTheTree)
{
    const DumpRecord record = publish("DUMP_E", Bytes{1, 2});
    const DumpRecord missing = Diagnostics::findStructureMember(record, "nothing");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->first.empty());
    EXPECT_EQ(TestSupport::childCount(missing), 0u);
    EXPECT_EQ(TestSupport::childCount(record), 2u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_NE(child->get(), missing.get());
    }
}

TEST_F(StructurePublishing, AFailedDumpsEmptyRecordIsSafeToSearchAndFill)
{
    const Bytes payload{1, 2};
    Diagnostics::publishStructureMember("DUMP_E", payload.data(), 2, DumpRecord());
    const DumpRecord missing = Diagnostics::findStructureMember(DumpRecord(), "b");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->first.empty());
}

} // namespace
