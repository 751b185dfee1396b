#include "simulator/machine/TopLevelMembers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using Members = std::map<std::string, std::string>;

std::optional<Members> membersOf(const std::string& text)
{
    const auto found = Simulator::topLevelMembers(text);
    if (!found)
        return std::nullopt;
    Members members;
    for (const auto& [key, value] : *found)
        members[key] = std::string(value);
    return members;
}

// Values are told apart by their brackets and strings, whatever they hold; keys are decoded.
TEST(TopLevelMembers, EachMemberIsItsKeyAndTheTextOfItsValue)
{
    const struct {
        const char* text;
        Members members;
    } cases[] = {
        {R"({})", {}},
        {R"( { "a" : 1 , "b":"x" } )", {{"a", "1"}, {"b", "\"x\""}}},
        {R"({"list": [1, {"x": "]}"}, [ ]], "user": {"name": "a\"}b"}})",
         {{"list", R"([1, {"x": "]}"}, [ ]])"}, {"user", R"({"name": "a\"}b"})"}}},
        {R"({"us\u0065r": true, "n": null})", {{"user", "true"}, {"n", "null"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(membersOf(c.text), c.members) << c.text;
}

// A text that is not an object of members it can tell apart, or with a key given twice, gives
// nothing, so that the whole parse reports it.
TEST(TopLevelMembers, WhatItCannotTellApartGivesNothing)
{
    for (const char* text : {"", "[]", R"({"a": 1)", R"({"a": [1})", R"({"a": {"b": 1]})", R"({"a": "open})",
                             R"({"a": 1} tail)", R"({"a": 1, "a": 2})", R"({a: 1})", R"({"a" 1})", R"({"a": 1,})"}) {
        EXPECT_EQ(membersOf(text), std::nullopt) << text;
    }
}

} // namespace
