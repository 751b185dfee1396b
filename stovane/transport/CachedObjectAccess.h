#pragma once

#include "transport/IMHandle.h"

#include <cstdint>

// The front of the command cache for the object functions: the only road of the program to
// opening, enumerating, reading and writing information-manager objects. With the cache
// module off each is a pass-through. With it on, a class rescan reaches the library once per
// object type until the rescanned types are forgotten, every successful enumeration is
// recorded in the handle tree (and a newly seen handle gets its cache state), and
// information reads are answered from the device's stored records. Every function holds
// the transport lock.
namespace CacheMod {

std::uint32_t cacheModOpenObject(IMHandle handle, std::uint32_t objectType, IMHandle* opened, void* buffer,
                                 std::uint32_t* bufferSize);
std::uint32_t cacheModEnumObject(IMHandle handle, std::uint32_t objectType, std::int32_t index, IMHandle* found,
                                 void* buffer, std::uint32_t* bufferSize);
std::uint32_t cacheModGetObjectInfo(IMHandle handle, std::int32_t infoCode, std::int32_t subCode, void* buffer,
                                    std::uint32_t* bufferSize);
// Always passed straight on; stored records are neither changed nor discarded.
std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::int32_t setCode, std::int32_t subCode, void* buffer,
                                    std::uint32_t* bufferSize);

} // namespace CacheMod
