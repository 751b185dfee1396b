#include "common/Any.h"

#include <cinttypes>
#include <cstdio>

namespace Common::AnyDetail {

namespace {

// Longest number text of a held double; a longer one is cut.
constexpr int MaxFixedPointLength = 63;

}  // namespace

string decimalText(unsigned long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llu", value);
    return string(text);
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
