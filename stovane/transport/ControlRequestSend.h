#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CommandRouter.h"
#include "transport/IMHandle.h"

#include <cstdint>

// The cache-control flags of a request, from its three cache bytes.
template <class Request>
std::uint32_t cacheControlFlags(const Request& request)
{
    std::uint32_t flags = 0;
    if (request.noCacheStore)
        flags |= CommandRouter::FLAG_NO_STORE;
    if (request.bypassCacheLookup)
        flags |= CommandRouter::FLAG_BYPASS_CACHE;
    if (request.cacheFlag4)
        flags |= CommandRouter::FLAG_UPDATE_CACHED;
    return flags;
}

// Sends the control record, which the library works on in place, through the command
// router. A non-zero result lands in the request's low-level status and the send fails;
// the caller copies the reply fields back only when this answers true.
template <class Record, class Request>
bool sendControlRecord(IMHandle handle, std::uint32_t controlCode, std::uint32_t direction, Record& record,
                       Request& request)
{
    std::uint32_t inputSize = sizeof(Record);
    const std::uint32_t result = commandRouter().cacheModControlObject(
        handle, controlCode, direction, cacheControlFlags(request), &record, &inputSize, nullptr, 0);
    if (result != ReveVad::Result::success) {
        request.lowLevelStatus = result;
        return false;
    }
    return true;
}
