#pragma once

#include <string>
#include <string_view>

// Line breaks and quotes between plain text, HTML fragments and escaped one-line forms.

namespace Common {

inline constexpr std::string_view HTML_BREAK = "<BR>";
inline constexpr std::string_view HTML_BREAK_CLOSED = "<BR/>";
inline constexpr std::string_view HTML_NON_BREAKING_SPACE = "&nbsp;";
inline constexpr std::string_view LINE_FEED = "\n";
inline constexpr std::string_view CARRIAGE_RETURN = "\r";
inline constexpr std::string_view TAB = "\t";
inline constexpr std::string_view BLANK = " ";
inline constexpr std::string_view QUOTE = "\"";
inline constexpr std::string_view TWO_QUOTES = "\"\"";
inline constexpr std::string_view ESCAPED_LINE_FEED = "\\n";
inline constexpr std::string_view ESCAPED_CARRIAGE_RETURN = "\\r";
inline constexpr std::string_view ESCAPED_TAB = "\\t";
inline constexpr std::string_view ESCAPED_QUOTE = "\\\"";

// Copy with every line feed replaced by "<BR/>".
std::string newlinesToHtmlBreaks(const std::string& text);

// Copy with every "<BR>" and then every "<BR/>" replaced by a line feed, then every "&nbsp;"
// by a blank.
std::string htmlBreaksToText(const std::string& text);

// Copy with every quote doubled, then line feeds, carriage returns and tabs written as
// backslash-n, backslash-r and backslash-t.
std::string escapeQuotedField(const std::string& text);

// Copy with carriage returns removed, then line feeds written as backslash-n and quotes as
// backslash-quote.
std::string escapeBackslashQuoted(const std::string& text);

} // namespace Common
