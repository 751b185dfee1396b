#pragma once

#include <string>
#include <vector>

// The bytes that the shell's readers must not take as text, NUL and every byte above 127, each
// alone and inside a word ("hi<byte>gh", which would be "high" once the byte were dropped). A
// reader keeps them in the line as typed, so that the command refuses such a value whole; the
// line editor echoes each of them as one "?".
namespace TestSupport {

inline std::vector<std::string> textsWithNonTextBytes()
{
    std::vector<unsigned char> bytes{0};
    for (unsigned byte = 0x80; byte <= 0xff; ++byte) {
        bytes.push_back(static_cast<unsigned char>(byte));
    }
    std::vector<std::string> texts;
    for (const unsigned char byte : bytes) {
        const std::string alone(1, static_cast<char>(byte));
        texts.push_back(alone);
        texts.push_back("hi" + alone + "gh");
    }
    return texts;
}

// The text as the line editor echoes it: a byte it cannot show takes one column as "?".
inline std::string echoedByTheLineEditor(const std::string& text)
{
    std::string shown = text;
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        c = byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    return shown;
}

} // namespace TestSupport
