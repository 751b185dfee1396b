#pragma once

#include <cstdint>
#include <string>

namespace Simulator {

// The largest machine file read: far above any machine of the largest benchmark, far below
// what would exhaust memory.
inline constexpr std::uint64_t largestMachineFileBytes = 64ULL * 1024 * 1024;

// Reads the whole machine file into `text`. Only a regular file of at most
// largestMachineFileBytes is read: a folder, a FIFO (which would wait for a writer) or a
// device (/dev/zero would never end) is refused, as is a larger file. False with `problem`,
// the reason without the file's name.
bool readMachineFileText(const std::string& path, std::string& text, std::string& problem);

} // namespace Simulator
