#include "common/TextEscaping.h"

#include <initializer_list>
#include <utility>

#include "common/TextReplacement.h"

namespace Common {

namespace {

using Replacement = std::pair<std::string_view, std::string_view>;

// Copy of the text with the replacements applied one after the other.
std::string replaced(const std::string& text, std::initializer_list<Replacement> replacements)
{
    std::string result = text;
    for (const auto& [from, to] : replacements) {
        replaceAll(result, from, to);
    }
    return result;
}

} // namespace

std::string newlinesToHtmlBreaks(const std::string& text)
{
    return replaced(text, {{LINE_FEED, HTML_BREAK_CLOSED}});
}

std::string htmlBreaksToText(const std::string& text)
{
    return replaced(text, {{HTML_BREAK, LINE_FEED}, {HTML_BREAK_CLOSED, LINE_FEED}, {HTML_NON_BREAKING_SPACE, BLANK}});
}

std::string escapeQuotedField(const std::string& text)
{
    return replaced(text, {{QUOTE, TWO_QUOTES},
                           {LINE_FEED, ESCAPED_LINE_FEED},
                           {CARRIAGE_RETURN, ESCAPED_CARRIAGE_RETURN},
                           {TAB, ESCAPED_TAB}});
}

std::string escapeBackslashQuoted(const std::string& text)
{
    return replaced(text, {{CARRIAGE_RETURN, ""}, {LINE_FEED, ESCAPED_LINE_FEED}, {QUOTE, ESCAPED_QUOTE}});
}

} // namespace Common
