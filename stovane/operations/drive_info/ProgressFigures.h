#pragma once

#include <cstdint>
#include <optional>

#include "common/String.h"
#include "core/AttributeSource.h"
#include "operations/framework/ReplyFields.h"

namespace Operations {

// The blocks a rebuild or expansion has left, from a logical-drive status reply: the 32-bit
// count, or the 64-bit one when the 32-bit count is all ones and the 64-bit one is not 0.
std::uint64_t blocksLeftOf(const ReplyFields& status);

// The part of the blocks done, in percent; none when there are no blocks or more blocks left
// than there are.
std::optional<double> percentComplete(std::uint64_t blocks, std::uint64_t left);

// "%f": six decimals.
Common::string percentText(double percent);

// A count attribute of the device as a number; 0 when it is absent or not a number.
std::uint64_t countOf(const Core::AttributeSource& device, const char* name);

} // namespace Operations
