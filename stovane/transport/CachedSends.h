#pragma once

#include "transport/CacheKeys.h"
#include "transport/IMHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The routing of every control request of the device-access objects. With the command cache
// on, controller (0x8001) and SCSI (0x8002) requests go through the cache: a read whose
// reply is stored is answered from memory, a fresh reply is stored, a command that may
// change the device empties the stored replies of the device and of those that inherit its
// cache, and in the virtual state controller writes are held instead of sent. Everything
// else, and everything while the module is off, goes straight to the library. Every function
// holds the transport lock.
namespace CacheMod {

std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t direction,
                                    std::uint32_t flags, void* input, std::uint32_t* inputSize, void* output,
                                    std::uint32_t outputSize);
std::uint32_t cacheModTolkControlObject(IMHandle handle, std::uint32_t direction, std::uint32_t flags, void* input,
                                        std::uint32_t* inputSize, void* output, std::uint32_t outputSize);
std::uint32_t cacheModScsiControlObject(IMHandle handle, std::uint32_t direction, std::uint32_t flags, void* input,
                                        std::uint32_t* inputSize, void* output, std::uint32_t outputSize);

// The handle whose cache settings govern this one: up the handle tree while the handles
// inherit.
IMHandle resolveCacheHandle(IMHandle handle);

// Refreshes a stored controller reply from a fresh one, by the key's opcode; a field is
// copied only when both replies hold it.
void refreshCachedTolkReply(TolkCacheKey key, std::string& stored, const std::uint8_t* fresh,
                            std::size_t freshSize);

} // namespace CacheMod
