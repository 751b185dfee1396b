/*
 * Turns report text into HTML in one pass over its characters; for script arguments a backslash
 * pass runs first.
 */
#include "diagnostics/report/HtmlEscaping.h"

namespace QVYUDCOMMON {

namespace {

std::string escapeHtmlView(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // Only the source text is scanned, so the ampersand of a reference just written is not escaped
    // again.
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string escapeHtml(const Common::string& text)
{
    return escapeHtmlView(text.view());
}

std::string escapeHtmlScriptArgument(const Common::string& text)
{
    std::string quoted;
    quoted.reserve(text.size());
    for (const char c : text.view()) {
        if (c == '\\' || c == '\'') {
            quoted += '\\';
        }
        quoted += c;
    }
    // The HTML step comes last because a browser resolves the references before it runs the
    // script, which then still finds its backslashes.
    return escapeHtmlView(quoted);
}

} // namespace QVYUDCOMMON
