#pragma once

#include <cstdint>

// The codes CmdLineProcessor::Get_Key returns. A plain byte is returned as itself (0 to 255);
// the special keys have the negative codes below.
namespace LineEditor::KeyCode {

inline constexpr std::int32_t NONE = -1; // nothing to read: end of input or a failed read
// An escape sequence the decoder does not know; outside the byte range, so that the byte 255
// stays a byte.
inline constexpr std::int32_t UNRECOGNISED = -2;
inline constexpr std::int32_t NUL = 0;
inline constexpr std::int32_t CTRL_C = 3;
inline constexpr std::int32_t BACKSPACE = 8;
inline constexpr std::int32_t TAB = 9;
inline constexpr std::int32_t LINE_FEED = 10;
inline constexpr std::int32_t CARRIAGE_RETURN = 13;
inline constexpr std::int32_t CTRL_U = 21;
inline constexpr std::int32_t ESCAPE = 27;         // also the first of two escape pairs in a row
inline constexpr std::int32_t DEL = 127;

inline constexpr std::int32_t DOUBLE_ESCAPE = -5;  // an escape pair right after an escape pair
inline constexpr std::int32_t DOUBLE_TAB = -6;     // a TAB right after a TAB
inline constexpr std::int32_t INSERT = -10;
inline constexpr std::int32_t DELETE_KEY = -11;
inline constexpr std::int32_t HOME = -12;
inline constexpr std::int32_t END = -13;
inline constexpr std::int32_t PAGE_DOWN = -14;
inline constexpr std::int32_t PAGE_UP = -15;
inline constexpr std::int32_t DOWN = -20;
inline constexpr std::int32_t UP = -21;
inline constexpr std::int32_t LEFT = -22;
inline constexpr std::int32_t RIGHT = -23;
inline constexpr std::int32_t F1 = -101;           // F1 to F12 are -101 to -112
inline constexpr std::int32_t F3 = -103;

constexpr std::int32_t functionKey(int number)
{
    return F1 + 1 - number;
}

} // namespace LineEditor::KeyCode

inline constexpr char BELL = 7;
