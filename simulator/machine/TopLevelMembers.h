#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Simulator {

// The members of the JSON object that a text holds, each as its key and the text of its
// value, told apart without parsing the values: strings are passed over with their escapes,
// nested objects and arrays by their brackets. Nothing when the text is not an object whose
// members it can tell apart this way, or when a key stands twice (the whole parse then says
// what is wrong). The values' texts point into `text`.
std::optional<std::map<std::string, std::string_view>> topLevelMembers(std::string_view text);

} // namespace Simulator
