#include "mpconfig/RunMark.h"

#include <charconv>

namespace Kelvat {

namespace {

constexpr char separator = '/';

bool plainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('\n') == std::string_view::npos;
}

// Reads a decimal number up to the next blank, and moves past the blank.
template <typename Number>
bool takeNumber(std::string_view& text, Number& number)
{
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return false;
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + blank, value);
    if (error != std::errc() || end != text.data() + blank)
        return false;
    number = static_cast<Number>(value);
    text.remove_prefix(blank + 1);
    return static_cast<unsigned long long>(number) == value;
}

} // namespace

std::string run_mark_line(const RunMarkEntry& entry)
{
    std::string line = entry.folder ? "d " : "f ";
    line += std::to_string(static_cast<unsigned long long>(entry.device)) + " " +
            std::to_string(static_cast<unsigned long long>(entry.inode)) + " " + entry.name;
    for (const std::string& member : entry.members)
        line += separator + member;
    return line + "\n";
}

std::optional<RunMarkEntry> parse_run_mark_line(std::string_view line)
{
    if (line.size() < 2 || (line[0] != 'f' && line[0] != 'd') || line[1] != ' ')
        return std::nullopt;
    RunMarkEntry entry;
    entry.folder = line[0] == 'd';
    line.remove_prefix(2);
    if (!takeNumber(line, entry.device) || !takeNumber(line, entry.inode))
        return std::nullopt;
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        const std::string_view name = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (!plainName(name))
            return std::nullopt;
        names.emplace_back(name);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!entry.folder && names.size() > 1)
        return std::nullopt;
    entry.name = names.front();
    entry.members.assign(names.begin() + 1, names.end());
    return entry;
}

} // namespace Kelvat
