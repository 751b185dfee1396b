#pragma once

#include <array>
#include <cstddef>

namespace Target {

// One operation that the shell makes available on one device type: both named by their
// texts, as the operation modules registered them.
struct OperationPair {
    const char* deviceType;
    const char* operation;
};

inline constexpr std::size_t SHELL_OPERATION_PAIR_COUNT = 150;
inline constexpr std::size_t EMBEDDED_OPERATION_PAIR_COUNT = 6;

// Every operation the shell offers, grouped by device type; within a type in the order the
// type's operation list receives them.
extern const std::array<OperationPair, SHELL_OPERATION_PAIR_COUNT> SHELL_OPERATION_PAIRS;
// The operations offered only in embedded mode, on top of the shell's own.
extern const std::array<OperationPair, EMBEDDED_OPERATION_PAIR_COUNT> EMBEDDED_OPERATION_PAIRS;

} // namespace Target
