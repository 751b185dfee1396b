/*
 * Renders two fixed report trees, a diagnostic report and a wear report, in the report types 1 to
 * 6 and checks the text that comes out. RENDERING_CASES pairs a type number with a check; one test
 * builds both trees, renders them in that type and hands both texts to the check, which may ignore
 * one of them. XML is judged by parsing it with libxml2 and JSON with nlohmann, while the text
 * forms are matched line by line. Two further tests cover type numbers outside the range and
 * rendering a node below the root.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <nlohmann/json.hpp>

#include "ReportTreeFixtures.h"

namespace {

using namespace ReportTest;

// The renderings start with their root element, so the helpers put this declaration in front
// before they parse.
constexpr char XML_DECLARATION[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// True when the text, behind the declaration the report builder writes, is a well-formed
// UTF-8 XML document.
bool isWellFormedXml(const std::string& rendering)
{
    const std::string document = XML_DECLARATION + rendering;
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "report.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Without the recover option libxml2 returns null for a document that is not well-formed, so
    // the pointer alone answers the question. xmlFreeDoc accepts null as well.
    const bool wellFormed = parsed != nullptr;
    xmlFreeDoc(parsed);
    return wellFormed;
}

// The text of the first attribute of that name on an element of that name.
std::string xmlAttribute(const std::string& rendering, const char* element, const char* attribute)
{
    const std::string document = XML_DECLARATION + rendering;
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "report.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::string found;
    // The lambda has to call itself, hence the named std::function. The walk goes depth first in
    // document order and stops once found holds text; an attribute that is present but empty does
    // not end it.
    std::function<void(xmlNodePtr)> visit = [&](xmlNodePtr current) {
        for (; current != nullptr && found.empty(); current = current->next) {
            if (current->type == XML_ELEMENT_NODE && xmlStrEqual(current->name, BAD_CAST element)) {
                // Returns a newly allocated copy, or null when the element lacks the attribute;
                // the copy has to be released with xmlFree.
                xmlChar* value = xmlGetProp(current, BAD_CAST attribute);
                if (value != nullptr) {
                    found = reinterpret_cast<const char*>(value);
                    xmlFree(value);
                }
            }
            visit(current->children);
        }
    };
    if (parsed != nullptr) {
        visit(xmlDocGetRootElement(parsed));
    }
    xmlFreeDoc(parsed);
    return found;
}

bool hasLine(const std::string& text, const std::string& line)
{
    // Anchored at the line end only: text in front of the line is not looked at, so leading spaces
    // in the argument set a minimum indentation.
    return text.find(line + "\r\n") != std::string::npos;
}

// One report type and what its output must look like; check receives the diagnostic text first and
// the wear text second.
struct RenderingCase {
    const char* label;
    int reportType;
    std::function<void(const std::string& diagnostic, const std::string& wear)> check;
};

const RenderingCase RENDERING_CASES[] = {
    {"compact XML", 1,
     [](const std::string& diagnostic, const std::string& wear) {
         EXPECT_TRUE(isWellFormedXml(diagnostic));
         EXPECT_TRUE(isWellFormedXml(wear));
         EXPECT_EQ(diagnostic.find("\r\n"), std::string::npos);
         EXPECT_EQ(diagnostic.rfind("<YORReport>", 0), 0u);
     }},
    {"XML", 2,
     [](const std::string& diagnostic, const std::string& wear) {
         EXPECT_TRUE(isWellFormedXml(diagnostic));
         EXPECT_TRUE(isWellFormedXml(wear));
         EXPECT_EQ(diagnostic.rfind("<YORReport>\r\n", 0), 0u);
         // Three spaces per level: the root is at depth 0, the controller at 1 and this structure
         // at 2, which gives six. The title joins the id with the variation in parentheses.
         EXPECT_TRUE(hasLine(diagnostic, "      <MetaStructure id=\"Controller Status (Cached)\">"));
         EXPECT_EQ(xmlAttribute(diagnostic, "MetaStructure", "id"), "Controller Status (Cached)");
         EXPECT_EQ(xmlAttribute(diagnostic, "MetaProperty", "value"), "8.0.4");
         // The Windows-1252 apostrophe becomes U+2019 and the control byte the replacement.
         EXPECT_NE(diagnostic.find("A&amp;B &lt;x> &quot;q&quot; couldn\xE2\x80\x99t\xEF\xBF\xBD\""),
                   std::string::npos);
         // 14 is the 12 characters of the closing tag plus carriage return and line feed.
         EXPECT_EQ(diagnostic.substr(diagnostic.size() - 14), "</YORReport>\r\n");
     }},
    {"HTML fragment", 3,
     [](const std::string& diagnostic, const std::string&) {
         EXPECT_EQ(diagnostic.rfind("<table id=\"YORReportTop\"", 0), 0u);
         EXPECT_NE(diagnostic.find("<caption>Diagnostic Report Information</caption>"), std::string::npos);
         EXPECT_NE(diagnostic.find("Consolidated Error Report"), std::string::npos);
         EXPECT_NE(diagnostic.find("<table id=\"ctl1\""), std::string::npos);
         EXPECT_NE(diagnostic.find("<table id=\"sys1\""), std::string::npos);
         EXPECT_NE(diagnostic.find("A&amp;B &lt;x&gt; &quot;q&quot;"), std::string::npos);
         htmlDocPtr parsed = htmlReadMemory(diagnostic.data(), static_cast<int>(diagnostic.size()), "report.htm",
                                            "UTF-8", HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
         EXPECT_NE(parsed, nullptr);
         xmlFreeDoc(parsed);
     }},
    {"diagnostic text", 4,
     [](const std::string& diagnostic, const std::string&) {
         // The label is 25 characters long and 15 spaces follow, so the value starts at column 40,
         // counted from 0.
         EXPECT_TRUE(hasLine(diagnostic, "Diagnostic Module Version" + std::string(15, ' ') + "8.0.4"));
         EXPECT_TRUE(hasLine(diagnostic, "Device Summary:"));
         EXPECT_TRUE(hasLine(diagnostic, "   Vantis P400 in slot 1"));
         EXPECT_TRUE(hasLine(diagnostic, "Consolidated Error Report:"));
         EXPECT_TRUE(hasLine(diagnostic, "       Device: Physical Drive (300 GB SAS) 1I:1:1"));
         EXPECT_TRUE(hasLine(diagnostic, "Report for Vantis P400 in slot 1"));
         EXPECT_TRUE(hasLine(diagnostic, "Vantis P400 in slot 1 : Controller Status (Cached)"));
         EXPECT_TRUE(hasLine(diagnostic, "Vantis P400 in slot 1 : Device Error Report"));
     }},
    {"wear text", 5,
     [](const std::string& diagnostic, const std::string& wear) {
         EXPECT_TRUE(hasLine(wear, "Device Summary:"));
         EXPECT_TRUE(hasLine(wear, "Vantis P400 in slot 1 : Physical Drive (200 GB Solid State SAS) 1I:1:1 : "
                                   "VantisSSD Wear Gauge"));
         // The indentation counts towards the label column: 18 characters and 22 spaces again put
         // the value at column 40. The metaValue leads and the value follows in parentheses.
         EXPECT_TRUE(hasLine(wear, "   Usage Remaining" + std::string(22, ' ') + "Good (98%)"));
         // The diagnostic tree does hold an Errors node; this type leaves it out.
         EXPECT_EQ(diagnostic.find("Consolidated Error Report:"), std::string::npos);
         EXPECT_EQ(diagnostic.find("Device Error Report"), std::string::npos);
     }},
    {"JSON", 6,
     [](const std::string&, const std::string& wear) {
         const nlohmann::json parsed = nlohmann::json::parse(wear);
         // Section keys are the ids with the blanks removed, such as IdentifyController for
         // "Identify Controller". at() throws on a missing key, which fails the test.
         const auto& report = parsed.at("VantisSSDWearGaugeReport");
         EXPECT_EQ(report.at("MetaPropertyList").at(0).at("value"), "8.0.4");
         const auto& controller = report.at("DeviceList").at(0);
         EXPECT_EQ(controller.at("deviceType"), "ArrayController");
         EXPECT_EQ(controller.at("IdentifyController").at(0).at("value"), "5.\\02");
         const auto& drive = controller.at("DeviceList").at(0);
         EXPECT_EQ(drive.at("VantisSSDWearGauge").at(0).at("metaValue"), "Good");
         EXPECT_EQ(drive.at("PhysicalDriveInfo").at(0).at("value"), "QV \"200\"\nSSD");
         EXPECT_EQ(wear.back(), '}');
     }},
};

TEST(ReportRenderings, EveryReportTypeOfTheSameTrees)
{
    for (const RenderingCase& rendering : RENDERING_CASES) {
        SCOPED_TRACE(rendering.label);
        std::string diagnosticText;
        {
            // This tree lives only inside the block, so it is gone before the wear tree is built;
            // the rendered text is a separate string and survives.
            DiagnosticReportTree diagnostic;
            diagnosticText = render(diagnostic.root, rendering.reportType);
        }
        WearReportTree wear;
        rendering.check(diagnosticText, render(wear.root, rendering.reportType));
    }
}

TEST(ReportRenderings, UnknownReportTypesWriteNothing)
{
    DiagnosticReportTree diagnostic;
    for (const int reportType : {0, 7, -1}) {
        EXPECT_EQ(render(diagnostic.root, reportType), "") << reportType;
    }
}

TEST(ReportRenderings, ChildrenRenderAtTheirDepth)
{
    DiagnosticReportTree diagnostic;
    // Depth comes from the caller and not from the node's place in the tree: this node is three
    // levels below the root, yet 2 gives six spaces. The compact form ignores the depth.
    EXPECT_EQ(render(diagnostic.statusItem, 2, 2), "      <MetaProperty id=\"Status\" value=\"OK\"/>\r\n");
    EXPECT_EQ(render(diagnostic.statusItem, 1, 2), "<MetaProperty id=\"Status\" value=\"OK\"/>");
}

} // namespace
