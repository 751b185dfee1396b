#pragma once

#include <cstddef>
#include <string>

// The width every message, warning and note of the shell is wrapped to.
inline constexpr unsigned MESSAGE_WIDTH = 79;

// Lays the text out in lines of at most `width` characters: the first line starts with the
// prefix, every further line with as many blanks as the prefix is long. Words (runs between
// blanks) that do not fit move to the next line whole, unless they are longer than a line;
// an embedded newline ends the line. The prefix must be shorter than the width. The result
// does not end with a newline.
std::string wrapText(const std::string& text, const std::string& prefix, unsigned width);

namespace Output {

// Lays the text out as wrapText does, except that a newline also ends a word: each line of the
// text is laid out on its own, the first after the prefix and every further one after the
// indent, so no line of the result starts at the margin when the prefix is not empty.
std::string wrapTextByLine(const std::string& text, const std::string& prefix, unsigned width);

} // namespace Output

// The blank-delimited word that contains the position; when the position holds a blank, the
// word that starts after it. Empty when there is none.
std::string wordAtPosition(const std::string& text, std::size_t position);
