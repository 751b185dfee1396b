#include "simulator/machine/SizeText.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Simulator {

namespace {

struct Unit {
    const char* name;
    std::uint64_t bytes;
};

constexpr std::array<Unit, 9> units = {{{"TB", 1000000000000ULL},
                                        {"GB", 1000000000ULL},
                                        {"MB", 1000000ULL},
                                        {"KB", 1000ULL},
                                        {"B", 1ULL},
                                        {"TiB", 1ULL << 40},
                                        {"GiB", 1ULL << 30},
                                        {"MiB", 1ULL << 20},
                                        {"KiB", 1ULL << 10}}};

constexpr std::size_t decimalUnits = 5;

} // namespace

namespace {

constexpr std::size_t largestWholeDigits = 20;
constexpr std::size_t largestFractionDigits = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits from `at`, moving `at` past it.
std::string_view digitsAt(std::string_view text, std::size_t& at)
{
    const std::size_t first = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return text.substr(first, at - first);
}

const Unit* unitNamed(std::string_view name)
{
    for (const Unit& unit : units) {
        if (name == unit.name)
            return &unit;
    }
    return nullptr;
}

} // namespace

// Reads "<digits>[.<digits>][ ]<unit>": up to 20 whole digits, so that every size formatSize
// writes ("<n> B") reads back, and up to 6 after the point.
std::optional<std::uint64_t> parseSize(const std::string& text)
{
    const std::string_view written(text);
    std::size_t at = 0;
    const std::string_view digits = digitsAt(written, at);
    std::string_view fraction;
    if (at < written.size() && written[at] == '.') {
        ++at;
        fraction = digitsAt(written, at);
        if (fraction.empty())
            return std::nullopt;
    }
    if (at < written.size() && written[at] == ' ')
        ++at;
    const Unit* unit = unitNamed(written.substr(at));
    if (digits.empty() || digits.size() > largestWholeDigits || fraction.size() > largestFractionDigits || unit == nullptr)
        return std::nullopt;
    std::uint64_t whole = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), whole).ec != std::errc())
        return std::nullopt;
    std::uint64_t part = 0;
    std::uint64_t scale = 1;
    for (const char digit : fraction) {
        part = part * 10 + static_cast<std::uint64_t>(digit - '0');
        scale *= 10;
    }
    if (whole > UINT64_MAX / unit->bytes)
        return std::nullopt;
    const std::uint64_t wholeBytes = whole * unit->bytes;
    const std::uint64_t partBytes = (part * unit->bytes) / scale;
    if (partBytes > UINT64_MAX - wholeBytes)
        return std::nullopt;
    return wholeBytes + partBytes;
}

std::string formatSize(std::uint64_t bytes)
{
    for (std::size_t i = 0; i < decimalUnits; ++i) {
        if (bytes != 0 && bytes % units[i].bytes == 0)
            return std::to_string(bytes / units[i].bytes) + " " + units[i].name;
    }
    return "0 B";
}

} // namespace Simulator
