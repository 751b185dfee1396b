#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Simulator {

// The lines of a controller's two serial-output log files ("slot.N" and "slot.N.old" in the
// management agent's spool folder), each absent when the machine file does not give it. Each
// line ends with a line feed in the file.
struct SerialOutputLogsDescription {
    std::optional<std::vector<std::string>> current;
    std::optional<std::vector<std::string>> old;
    bool operator==(const SerialOutputLogsDescription&) const = default;
};

} // namespace Simulator
