#pragma once

#include "transport/IMHandle.h"

#include <cstdint>

// The held writes of the virtual state and the transactions of the command cache. Every
// function holds the transport lock; results are the information manager's codes.
namespace CacheMod {

// Writes 1 to the indicator when the device holds a write, else 0. 0x80000005 for a null
// indicator, 0x80000008 without a cache state, 0x80000004 while the virtual state is off.
std::uint32_t cacheModGetUnsavedCommandCount(IMHandle handle, std::uint16_t* indicator);

// Sends the held controller writes in ascending key order until one is refused, then empties
// the caches of the device and of its inheriting descendants whatever happened. Writes
// dropped after a refusal are named in the debug log. 0, or the first refusal's code.
std::uint32_t cacheModSaveVirtualState(IMHandle handle);

// Records a restore point for the device and every device below it whose cache is on.
// 0x80000008 without a cache state, 0x8000000E when the device's cache is off.
std::uint32_t cacheModBeginTransaction(IMHandle handle);
// Returns the device and the devices below it to their most recent restore point.
// 0x80000008 without a cache state, 0x8000000E without a restore point.
std::uint32_t cacheModRollbackTransaction(IMHandle handle);
// The transaction depth; 0x80000008 without a cache state.
std::uint32_t cacheModGetTransactionCount(IMHandle handle, std::uint32_t* count);

} // namespace CacheMod
