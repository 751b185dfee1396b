/*
 * Translates between a drive's sanitize method names, the request codes of an erase and the
 * pattern numbers kept for it, with SANITIZE_METHODS as the single table behind each direction. A
 * drive without a method list supports nothing, while one with an empty list still reports the
 * general support bit.
 */
#include "simulator/devices/controllers/DriveSanitize.h"

#include <algorithm>

namespace Simulator {

namespace {

constexpr std::uint8_t SANITIZE_SUPPORTED = 0x01;
constexpr unsigned PATTERN_SHIFT = 5;

bool has(const std::vector<std::string>& methods, const char* name)
{
    return std::find(methods.begin(), methods.end(), name) != methods.end();
}

} // namespace

std::uint8_t sanitizeSupportByte(const std::optional<std::vector<std::string>>& methods)
{
    if (!methods)
        return 0;
    std::uint8_t support = SANITIZE_SUPPORTED;
    for (const SanitizeMethod& method : SANITIZE_METHODS) {
        if (has(*methods, method.name))
            support |= method.supportBit;
    }
    return support;
}

std::optional<unsigned> sanitizePatternOf(std::uint16_t code, const std::optional<std::vector<std::string>>& methods)
{
    if (!methods)
        return std::nullopt;
    for (const SanitizeMethod& method : SANITIZE_METHODS) {
        if (method.requestCode == code && has(*methods, method.name))
            return method.pattern;
    }
    return std::nullopt;
}

// A pattern found in the table gives back its request code. Others are encoded by position from
// bit 5 up: pattern 1 gives 0, pattern 3 gives 0x40.
std::uint16_t erasePatternBits(unsigned pattern)
{
    for (const SanitizeMethod& method : SANITIZE_METHODS) {
        if (method.pattern == pattern)
            return method.requestCode;
    }
    return static_cast<std::uint16_t>((pattern - 1) << PATTERN_SHIFT);
}

} // namespace Simulator
