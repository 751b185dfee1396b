#pragma once

#include <cstdint>

namespace Common {

// Copies *length bytes of physical memory at *address into the buffer through
// "/dev/mem": a range wholly inside the ROM area below 1 MiB is read, any other range
// is mapped. True when all the bytes were copied.
bool readPhysicalMemory(const std::uint64_t* address, void* buffer, const std::uint32_t* length);

} // namespace Common
