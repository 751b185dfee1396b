#include "simulator/machine/SizeText.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <regex>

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

std::optional<std::uint64_t> parseSize(const std::string& text)
{
    // Up to 20 digits, so that every size formatSize writes ("<n> B") reads back.
    static const std::regex form(R"(^([0-9]{1,20})(\.([0-9]{1,6}))? ?([KMGT]i?B|B)$)");
    std::smatch parts;
    if (!std::regex_match(text, parts, form))
        return std::nullopt;
    for (const Unit& unit : units) {
        if (parts[4] != unit.name)
            continue;
        const std::string digits = parts[1].str();
        std::uint64_t whole = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), whole).ec != std::errc())
            return std::nullopt;
        std::string fraction = parts[3].str();
        std::uint64_t scale = 1;
        for (std::size_t i = 0; i < fraction.size(); ++i)
            scale *= 10;
        const std::uint64_t part = fraction.empty() ? 0 : std::strtoull(fraction.c_str(), nullptr, 10);
        if (whole > UINT64_MAX / unit.bytes)
            return std::nullopt;
        const std::uint64_t wholeBytes = whole * unit.bytes;
        const std::uint64_t partBytes = (part * unit.bytes) / scale;
        if (partBytes > UINT64_MAX - wholeBytes)
            return std::nullopt;
        return wholeBytes + partBytes;
    }
    return std::nullopt;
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
