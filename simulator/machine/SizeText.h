#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Simulator {

// Sizes as administrators write them: a number and a unit, "300 GB", "1.2 TB", "256 KiB",
// "512 B". Decimal units are powers of 1000, binary units (KiB, MiB, ...) powers of 1024.
std::optional<std::uint64_t> parseSize(const std::string& text);
// The size in the largest decimal unit that holds it exactly ("300 GB", "4096 B").
std::string formatSize(std::uint64_t bytes);

} // namespace Simulator
