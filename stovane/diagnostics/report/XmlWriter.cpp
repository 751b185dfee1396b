#include <string>
#include <string_view>

#include "diagnostics/report/Property.h"
#include "diagnostics/report/ReportOutput.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "diagnostics/report/Utf8Repair.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;
using ReportOutput::write;

constexpr unsigned XML_INDENT = 3;

// An attribute value in quotation marks: well-formed UTF-8, with the ampersand, the
// less-than sign and the quotation mark as entities.
std::string escapeXmlValue(const Common::string& value)
{
    const std::string text = repairUtf8(value.view());
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

void PropertyComposite::WriteXml(Common::OutputStream& out, int reportType, unsigned depth)
{
    const bool laidOut = reportType == Vocabulary::REPORT_XML;
    const std::string indentation(laidOut ? XML_INDENT * depth : 0, ' ');
    const std::string_view lineEnd = laidOut ? std::string_view(ReportOutput::LINE_END) : std::string_view();
    const bool structure = m_name == Vocabulary::NODE_STRUCTURE;
    const Common::string variation = GetMetaData(Common::string(Vocabulary::KEY_VARIATION));

    write(out, indentation);
    write(out, "<");
    write(out, m_name);
    for (const auto& [key, value] : m_metaData) {
        if (structure && key == Vocabulary::KEY_VARIATION) {
            continue;
        }
        write(out, " ");
        write(out, key);
        write(out, "=\"");
        write(out, escapeXmlValue(value));
        if (structure && key == Vocabulary::KEY_ID && !variation.empty()) {
            write(out, " (");
            write(out, escapeXmlValue(variation));
            write(out, ")");
        }
        write(out, "\"");
    }
    if (!HasChildren()) {
        write(out, "/>");
        write(out, lineEnd);
        return;
    }
    write(out, ">");
    write(out, lineEnd);
    for (auto child = BeginChild(); child != EndChild(); ++child) {
        const PropertyPtr node = *child;
        node->Render(out, reportType, depth + 1);
    }
    write(out, indentation);
    write(out, "</");
    write(out, m_name);
    write(out, ">");
    write(out, lineEnd);
}

} // namespace QVYUDCOMMON
