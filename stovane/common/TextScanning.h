#pragma once

#include "common/String.h"

namespace Common {

// Position moves over runs of characters of a text. A position may be anything from 0 to
// the text's size; a scan never moves past either end, and the character at the text's size
// reads as NUL. Every scan stops at a character of code 255.

// Moves the position over blanks and tabs (forward: up, else down) and returns the
// character at the final position.
char skipBlanks(const Common::string& text, Common::size_type& position, bool forward);

// Moves start forward over blanks and tabs, then end (the position of the last character
// of the range) backward.
void trimBlanks(const Common::string& text, Common::size_type& start, Common::size_type& end);

// Moves the position over at most maximum consecutive characters equal to c and returns the
// character at the final position.
char skipRun(const Common::string& text, Common::size_type& position, char c, bool forward,
             Common::size_type maximum);

} // namespace Common
