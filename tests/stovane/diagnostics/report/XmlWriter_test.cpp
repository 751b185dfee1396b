#include <string>

#include <gtest/gtest.h>

#include "ReportTreeFixtures.h"
#include "diagnostics/report/Utf8Repair.h"

namespace {

using namespace ReportTest;

TEST(XmlWriter, ElementLayout)
{
    struct Case {
        const char* label;
        int reportType;
        unsigned depth;
        std::string expected;
    };
    const PropertyPtr parent = node("Device", {{"marketingName", "D"}, {"id", "1"}, {"deviceType", "T"}});
    node("MetaProperty", {{"id", "x"}}, parent);
    const Case cases[] = {
        {"indented at depth 2", 2, 2,
         "      <Device deviceType=\"T\" id=\"1\" marketingName=\"D\">\r\n"
         "         <MetaProperty id=\"x\"/>\r\n"
         "      </Device>\r\n"},
        {"compact", 1, 2, "<Device deviceType=\"T\" id=\"1\" marketingName=\"D\"><MetaProperty id=\"x\"/></Device>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render(parent, c.reportType, c.depth), c.expected) << c.label;
    }
    EXPECT_EQ(render(node("Device"), 2, 1), "   <Device/>\r\n");
}

TEST(XmlWriter, StructureVariationJoinsTheId)
{
    struct Case {
        const char* name;
        const char* id;
        const char* variation;
        const char* expected;
    };
    const Case cases[] = {
        {"MetaStructure", "Status", "Cached", "<MetaStructure id=\"Status (Cached)\"/>"},
        {"MetaStructure", "Status", "", "<MetaStructure id=\"Status\"/>"},
        {"MetaStructure", "A&B", "C&D", "<MetaStructure id=\"A&amp;B (C&amp;D)\"/>"},
        {"MetaProperty", "Status", "Cached", "<MetaProperty id=\"Status\" variation=\"Cached\"/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render(node(c.name, {{"id", c.id}, {"variation", c.variation}}), 1), c.expected) << c.expected;
    }
    EXPECT_EQ(render(node("MetaStructure", {{"variation", "Cached"}}), 1), "<MetaStructure/>");
}

TEST(XmlWriter, ValuesAreEscapedOnce)
{
    struct Case {
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"a&b", "a&amp;b"}, {"&amp;", "&amp;amp;"}, {"<x>", "&lt;x>"}, {"say \"hi\" it's", "say &quot;hi&quot; it's"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render(node("MetaProperty", {{"value", c.value}}), 1), "<MetaProperty value=\"" + c.written + "\"/>")
            << c.value;
    }
}

TEST(XmlWriter, ValuesAreWellFormedUtf8)
{
    struct Case {
        const char* label;
        std::string raw;
        std::string repaired;
    };
    const Case cases[] = {
        {"Windows apostrophe", "couldn\x92t", "couldn\xE2\x80\x99t"},
        {"valid sequences kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"stray byte", "a\xFFz", "a\xEF\xBF\xBDz"},
        {"truncated sequence", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"non-character", "\xEF\xBF\xBE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"control characters", std::string("a\x01\x1F\x00z", 5), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"tab, line feed and carriage return kept", "a\tb\nc\rd", "a\tb\nc\rd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QVYUDCOMMON::repairUtf8(c.raw), c.repaired) << c.label;
    }
    const PropertyPtr item(new QVYUDCOMMON::PropertyComposite(Common::string("MetaProperty")));
    item->SetMetaData(Common::string("value"), Common::string(std::string_view("x\x92<")));
    EXPECT_EQ(render(item, 1), "<MetaProperty value=\"x\xE2\x80\x99&lt;\"/>");
}

} // namespace
