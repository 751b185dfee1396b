#pragma once

#include <string>
#include <string_view>

namespace Simulator {

// Text from a machine file or an argument made safe for a terminal: every byte outside
// printable ASCII (control characters, the escape that starts a terminal sequence, bytes
// of other encodings) becomes "\xNN", so a message never carries them raw.
std::string printable(const std::string& text);

// Whether the text holds a control character: below 0x20, 0x7F, or U+0080 to U+009F in UTF-8.
bool hasControlCharacter(std::string_view text);

} // namespace Simulator
