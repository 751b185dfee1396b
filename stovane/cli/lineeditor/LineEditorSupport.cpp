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

void writeRange(const std::string& line, std::int32_t from, std::int32_t to)
{
    if (from < to) {
        write(std::string_view(line).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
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
