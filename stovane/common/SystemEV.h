#pragma once

#include <cstdint>

namespace Common {

// True when the information-manager library is bound and offers system environment
// variable access.
bool isEVAccessSupported();

// Reads the named variable into the buffer, at most *length bytes; on success *length
// becomes the number of bytes actually read. False when access is not supported or the
// read failed (then *length is unchanged).
bool readEV(const char* name, void* buffer, std::uint32_t* length);

// Writes *length bytes from the buffer as the named variable's new value.
bool writeEV(const char* name, const void* buffer, std::uint32_t* length);

} // namespace Common
