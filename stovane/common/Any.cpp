#include "common/Any.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>

namespace Common::AnyDetail {

namespace {

// Longest number text of a held double; a longer one is cut.
constexpr int MaxFixedPointLength = 63;

}  // namespace

string decimalText(unsigned long long value)
{
    char text[std::numeric_limits<unsigned long long>::digits10 + 1];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return string(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

string fixedPointText(double value)
{
    char text[MaxFixedPointLength + 1];
    std::snprintf(text, sizeof text, "%f", value);
    return string(text);
}

string sharedObjectText(const void* object, std::uint32_t useCount)
{
    char text[48];
    std::snprintf(text, sizeof text, "%" PRIxPTR ":%" PRIx32, reinterpret_cast<std::uintptr_t>(object),
                  useCount);
    return string(text);
}

}  // namespace Common::AnyDetail
