/*
 * Changes ASCII letter case by the fixed offset between the two alphabets; the string forms
 * rewrite their own by-value copy through the character forms.
 */
#include "cli/grammar/TextCase.h"

namespace Grammar {

char toLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char toUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string toLowerAscii(std::string text)
{
    for (char& c : text) {
        c = toLowerAscii(c);
    }
    return text;
}

std::string toUpperAscii(std::string text)
{
    for (char& c : text) {
        c = toUpperAscii(c);
    }
    return text;
}

} // namespace Grammar
