#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Output of the line editor: straight to standard output, unbuffered by the program's printer.
namespace LineEditor {

void write(char c);
void write(std::string_view text);
// The characters of the line from `from` up to (not including) `to`.
void writeRange(const std::string& line, std::int32_t from, std::int32_t to);
void flush();

// The line's length as an editor position.
std::int32_t lengthOf(const std::string& line);

} // namespace LineEditor
