#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Output of the line editor: straight to standard output, unbuffered by the program's printer.
namespace LineEditor {

void write(char c);
void write(std::string_view text);
// Characters of the line being edited, one column each: a byte the terminal cannot be given
// as it is (NUL, or any byte above 127, which may be no UTF-8 at all) is shown as "?". The
// line itself keeps the byte.
void echo(char c);
void echo(std::string_view text);
// The characters of the line from `from` up to (not including) `to`, echoed.
void writeRange(const std::string& line, std::int32_t from, std::int32_t to);
void flush();

// The line's length as an editor position.
std::int32_t lengthOf(const std::string& line);

} // namespace LineEditor
