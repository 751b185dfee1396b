#include "diagnostics/DumpDecorations.h"

#include "DumpTreeText.h"
#include "interface/DiagnosticRecordNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

constexpr Diagnostics::FlagBit BITS[] = {
    {0x01, "ATTR_NAME_A", "ATTR_VALUE_ZERO", Names::ATTR_VALUE_STATUS_CRITICAL},
    {0x02, "ATTR_NAME_A", "ATTR_VALUE_ONE"},
    {0x04, "ATTR_NAME_A", "ATTR_VALUE_TWO", Names::ATTR_VALUE_STATUS_INFORMATIONAL},
};

// A structure record with one generic member, "bFlags".
class Decorations : public ::testing::Test {
protected:
    void SetUp() override
    {
        AttributeMap member;
        member[Names::ATTR_NAME_NAME] = Diagnostics::constantText("bFlags");
        member[Names::ATTR_NAME_VALUE] = Core::AttributeValue(Common::string("0x05"));
        Diagnostics::appendRecord(structure, Names::ATTR_NAME_MEMBER, member);
    }

    DumpRecord structure = Diagnostics::appendStructureRecord(DumpRecord(), "TEST");
};

TEST_F(Decorations, SetBitsInTableOrderEachWithItsSeverity)
{
    Diagnostics::attachFlagBits(structure, "bFlags", 0x0D, BITS);
    EXPECT_EQ(TestSupport::treeText(structure),
              "STRUCTURE NAME=TEST\n"
              "  MEMBER NAME=bFlags VALUE=0x05\n"
              "    BIT_POSITION META_VALUE=A>ATTR_VALUE_ZERO STATUS=ATTR_VALUE_STATUS_CRITICAL VALUE=0\n"
              "    BIT_POSITION META_VALUE=A>ATTR_VALUE_TWO STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=2\n");
}

TEST_F(Decorations, MetaValueKeepsTheMembersKeys)
{
    Diagnostics::decorateMetaValue(structure, "bFlags", Diagnostics::metaValue("ATTR_NAME_B", "text"),
                                  Names::ATTR_VALUE_STATUS_WARNING);
    EXPECT_EQ(TestSupport::treeText(structure), "STRUCTURE NAME=TEST\n"
                                                "  MEMBER META_VALUE=B>text NAME=bFlags STATUS=ATTR_VALUE_STATUS_WARNING "
                                                "VALUE=0x05\n");
}

// Entries meant for a member the structure does not hold leave no trace.
TEST_F(Decorations, AMissingMemberLosesItsDecorations)
{
    const std::string before = TestSupport::treeText(structure);
    Diagnostics::attachFlagBits(structure, "bOther", 0xFF, BITS);
    Diagnostics::decorateMetaValue(structure, "bOther", Diagnostics::metaValue("ATTR_NAME_B", "text"));
    Diagnostics::attachIndexEntry(structure, "bOther", 3, nullptr);
    EXPECT_EQ(TestSupport::treeText(structure), before);
}

TEST_F(Decorations, ExplicitMemberIsFoundLikeAGenericOne)
{
    Diagnostics::appendExplicitMember(structure, "BYTE []", 2, Core::AttributeValue(std::uint16_t{300}), "bExtra",
                                     Common::string("0x01 0x00"));
    const Diagnostics::MetaValue meaning = Diagnostics::metaValue("ATTR_NAME_C", "x");
    Diagnostics::attachIndexEntry(structure, "bExtra", 0, nullptr, &meaning);
    EXPECT_EQ(TestSupport::treeText(structure),
              "STRUCTURE NAME=TEST\n"
              "  MEMBER NAME=bFlags VALUE=0x05\n"
              "  MEMBER NAME=bExtra OFFSET=300 SIZE=2 TYPE=BYTE [] VALUE=0x01 0x00\n"
              "    INDEX META_VALUE=C>x VALUE=0\n");
}

} // namespace
