#pragma once

#include <cstdint>
#include <cstdio>

// The variables given with -s and their references (a name between two '%') in a script.
namespace Kelvat {

// The longest reference name a script may hold.
constexpr std::size_t maxVariableNameLength = 80;

// Splits "name=value,name=value" into the variable table; 0, or 1 when refused (var_count
// above 25 after the limit message, otherwise a malformed item and nothing printed).
int parse_substitutions(const char* list);

// Appends the next chunk of the script at buffer[count] with every reference replaced by its
// value, until count reaches limit, the stream ends or a value does not fit in the space left.
// 0 when the chunk is done; 1 after printing why the script cannot be read.
int read_script_with_substitution(char* buffer, std::FILE* stream, std::int32_t limit, std::uint16_t& count);

} // namespace Kelvat
