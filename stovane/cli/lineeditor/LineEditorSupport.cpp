/*
 * Sends the editor's output to stdout, where it may stay buffered until flush. write passes bytes
 * on unchanged, as control characters and messages need, while echo shows line text with one
 * character per byte.
 */
#include "cli/lineeditor/LineEditorSupport.h"

#include <cstdio>

namespace LineEditor {

void write(char c)
{
    std::fputc(static_cast<unsigned char>(c), stdout);
}

void write(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

namespace {

constexpr char STAND_IN = '?';

bool isShown(char c)
{
    // Unsigned, since bytes from 0x80 up could otherwise compare as negative.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f;
}

} // namespace

void echo(char c)
{
    write(isShown(c) ? c : STAND_IN);
}

void echo(std::string_view text)
{
    for (const char c : text) {
        echo(c);
    }
}

void writeRange(const std::string& line, std::int32_t from, std::int32_t to)
{
    if (from < to) {
        echo(std::string_view(line).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    }
}

void flush()
{
    std::fflush(stdout);
}

std::int32_t lengthOf(const std::string& line)
{
    return static_cast<std::int32_t>(line.size());
}

} // namespace LineEditor
