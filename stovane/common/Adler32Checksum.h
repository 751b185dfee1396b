#pragma once

#include <cstddef>
#include <cstdint>

namespace Common::Compression {

// Adler-32 (RFC 1950) of `length` bytes, from the initial value 1; zero bytes give 1.
std::uint32_t checksum(const void* bytes, std::size_t length);

// Adler-32 of the whole file read in binary mode; 0 when the file cannot be read.
std::uint32_t fileChecksum(const char* path);

} // namespace Common::Compression
