#pragma once

#include "transport/IMHandle.h"

#include <cstdint>

// Where the device-access objects send their requests: the command cache, which answers
// from its store or passes the call to the information manager. Results are the
// information manager's 32-bit result codes.
class CommandRouter {
public:
    // Cache-control flags of a control request; never passed on to the library.
    static constexpr std::uint32_t FLAG_BYPASS_CACHE = 1;
    static constexpr std::uint32_t FLAG_NO_STORE = 2;
    static constexpr std::uint32_t FLAG_UPDATE_CACHED = 4;

    virtual ~CommandRouter() = default;

    // The library works on the input record in place; the output buffer is null and its
    // size 0.
    virtual std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t direction,
                                                std::uint32_t flags, void* input, std::uint32_t* inputSize,
                                                void* output, std::uint32_t outputSize) = 0;
    virtual std::uint32_t cacheModGetObjectInfo(IMHandle handle, std::uint32_t infoCode, std::uint32_t subCode,
                                                void* buffer, std::uint32_t* bufferSize) = 0;
    virtual std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::uint32_t setCode, std::uint32_t subCode,
                                                void* buffer, std::uint32_t* bufferSize) = 0;
};

// The router in force: the installed one, else one that answers "not initialised"
// (0x80000003) to every call.
CommandRouter& commandRouter();

// Installs the router that serves from now on; null restores the default. The router must
// outlive its use.
void setCommandRouter(CommandRouter* router);
