#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Simulator {

// Reads or writes one system environment variable of the machine, for the ROM's variable
// functions and the health-driver library's stand-in; a read answers nothing for a variable
// that does not exist, a write answers success.
struct VariableAccess {
    std::function<std::optional<std::string>(const std::string&)> read;
    std::function<bool(const std::string&, const std::string&)> write;
};

} // namespace Simulator
