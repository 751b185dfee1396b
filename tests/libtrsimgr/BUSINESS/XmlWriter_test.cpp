#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/BUSINESS/AppendXmlContent.h"
#include "libtrsimgr/BUSINESS/XmlWriter.h"

TEST(XmlWriter, TextsWithMarkupCharactersAreWrappedInCData)
{
    struct Case {
        const char* text;
        const char* stored;
    };
    for (const Case& c : {Case{"plain text", "plain text"}, Case{"a & b", "<![CDATA[a & b]]>"},
                          Case{"<x>", "<![CDATA[<x>]]>"}, Case{"it's", "<![CDATA[it's]]>"},
                          Case{"say \"hi\"", "<![CDATA[say \"hi\"]]>"},
                          Case{"end]]>here", "<![CDATA[end]]]]><![CDATA[>here]]>"},
                          Case{"bell\a tab\t", "bell  tab\t"}, Case{"", ""}}) {
        EXPECT_EQ(ConvertIlligalChars(c.text), c.stored) << c.text;
    }
}

TEST(XmlWriter, WritesLeavesOnOneLineAndParentsAroundTheirChildren)
{
    XmlElement root("Report");
    XmlElement parent("Root", "0x1 0x00");
    parent.AddChild(XmlElement("Leaf"));
    parent.AddChild(XmlElement("open attr='1'", "x & y", "open"));
    root.AddChild(parent);
    XmlDoc document("version='1.0' encoding='UTF-8'", root);
    document.AddProcessingInstruction(XmlProcessingInstruction("xml-stylesheet href='a.xsl'"));
    std::ostringstream out;
    document.writeTo(out);
    const std::string expected = "<?xml version='1.0' encoding='UTF-8'?>\n"
                                 "<?xml-stylesheet href='a.xsl'?>\n"
                                 "<Report>\n"
                                 "   <Root>\n"
                                 "      <Leaf></Leaf>\n"
                                 "      <open attr='1'><![CDATA[x & y]]></open>\n"
                                 "   0x1 0x00\n"
                                 "   </Root>\n"
                                 "</Report>\n";
    EXPECT_EQ(out.str(), expected + std::string(1, '\0') + "\n");
}

TEST(XmlWriter, ElementNamesAreValidForEveryObjectType)
{
    const TopologyConfiguration topology;
    EXPECT_EQ(AppendXmlContent::elementName(topology, 0x800E), "CSMI_Device");
    EXPECT_EQ(AppendXmlContent::elementName(topology, 5), "Type_0x5");
    EXPECT_EQ(AppendXmlContent::elementName(topology, 0xFFFFFFFF), "Type_0xFFFFFFFF");
    EXPECT_EQ(AppendXmlContent::elementName(topology, 0x8000), "HostController");
}
