#pragma once

#include <cstddef>
#include <cstdint>

namespace Common {

// The request handed to the information-manager library to read or write one system
// environment variable. On a successful read the library stores the number of bytes it
// actually read in `length`; a library that leaves `length` as it was is taken to have
// filled the whole buffer.
struct SystemEVRequestStruct {
    const char* name;   // NUL-terminated variable name, e.g. "TQHORD"
    void* buffer;       // destination of a read, source of a write
    std::uint32_t length; // bytes to read at most, or bytes to write
};
static_assert(offsetof(SystemEVRequestStruct, name) == 0);
static_assert(offsetof(SystemEVRequestStruct, buffer) == sizeof(void*));
static_assert(offsetof(SystemEVRequestStruct, length) == 2 * sizeof(void*));

// Control code of the system environment variable request on the library's root
// object, its two sub-codes, and the library's "not supported" result.
inline constexpr std::uint32_t systemEVControlCode = 0x8003;
inline constexpr std::uint32_t systemEVReadSubCode = 1;
inline constexpr std::uint32_t systemEVWriteSubCode = 2;
inline constexpr std::uint32_t reveVadNotSupported = 0x80000004;

// What the system environment variable access needs of the run-time binding of the
// information-manager library. The transport layer implements it and installs it once
// the library is bound.
class SystemEVLibrary {
public:
    virtual ~SystemEVLibrary() = default;

    // Forwards the seven arguments to the library's ReveVadControlObject entry point and
    // returns its result; reveVadNotSupported when the entry point is not bound.
    virtual std::uint32_t callReveVadControlObject(void* object, std::uint32_t controlCode,
                                                   std::uint32_t subCode, void* request,
                                                   std::uint32_t* requestSize, void* extra,
                                                   void* extraSize) = 0;
    // The library's ReveVadSupportsEVs answer; reveVadNotSupported when not bound.
    virtual std::uint32_t callReveVadSupportsEVs() = 0;
};

// The bound library, or a null pointer before the binding.
SystemEVLibrary* systemEVLibrary();
// Installs the bound library (a null pointer: none); returns the one it replaces.
SystemEVLibrary* setSystemEVLibrary(SystemEVLibrary* library);

} // namespace Common
