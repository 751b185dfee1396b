#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Simulator {

// The block of the host's block layer, of the controllers' drives and logical drives, and a
// disk's block unless it is given another length.
inline constexpr std::uint32_t BLOCK_BYTES = 512;

// The sparse contents of a disk or logical drive: its blocks by block number; an absent block
// reads as zeros.
using BlockStore = std::map<std::uint64_t, std::string>;

} // namespace Simulator
