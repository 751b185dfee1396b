#pragma once

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/AttributeSource.h"
#include "tests/stovane/operations/ControllerStub.h"

namespace ReadsTest {

// The text an attribute is expected to hold, by name; ABSENT: the attribute is expected to be
// missing.
using Expected = std::map<std::string, std::optional<std::string>>;
inline const std::optional<std::string> ABSENT = std::nullopt;

inline void expectAttributes(const Core::AttributeSource& device, const Expected& expected)
{
    for (const auto& [name, value] : expected)
        EXPECT_EQ(textOf(device, name.c_str()), value) << name;
}

// The defaults, with the expectations of a case in their place.
inline Expected overriding(Expected defaults, const Expected& overrides)
{
    for (const auto& [name, value] : overrides)
        defaults[name] = value;
    return defaults;
}

// A value of a case table: null stands for an absent attribute.
inline std::optional<std::string> textOrAbsent(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : ABSENT;
}

} // namespace ReadsTest
