#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A geometry change the controller carries out in the background, as the machine file keeps
// it: what kind of change, when it started on the machine's clock and how long it runs. The
// new layout stands in the configuration records from the start; the logical drive shows the
// change in its status and progress until it has run its time.
namespace Simulator {

struct TransformationDescription {
    // "expansion", "extension", "migration", "move", "shrink" or "rebuild".
    std::string kind;
    // Seconds since 1970 on the machine's clock when the change was asked for.
    std::uint64_t startedAt = 0;
    // How long the change runs once the controller has begun it.
    std::uint64_t seconds = 1;
    // Percent done at which the change is held (tests and demonstrations); none: it runs on.
    std::optional<unsigned> heldPercent;
    bool operator==(const TransformationDescription&) const = default;
};

// The controller's background activity (transformations, rebuilds): paused at a time of the
// machine's clock, or running.
struct BackgroundActivityDescription {
    std::optional<std::uint64_t> pausedAt;
    bool operator==(const BackgroundActivityDescription&) const = default;
};

} // namespace Simulator
