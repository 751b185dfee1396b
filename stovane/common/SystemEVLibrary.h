#pragma once

#include <cstdint>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"

namespace Common {

// The system environment variable request (control code ReveVad::ControlCode::systemEVRequest
// on the library's root, sub-code ReveVad::systemEVRead or ReveVad::systemEVWrite) is the
// library's ReveVad::REVEVAD_SYSTEM_EV_REQUEST. On a successful read the library may store
// the number of bytes it actually read in `valueLength`; a library that leaves it as it
// was is taken to have filled the whole buffer.

// What the system environment variable access needs of the run-time binding of the
// information-manager library. The transport layer implements it and installs it once
// the library is bound.
class SystemEVLibrary {
public:
    virtual ~SystemEVLibrary() = default;

    // Forwards the seven arguments, as the library's ReveVadControlObject takes them, to that
    // entry point and returns its result; ReveVad::Result::notSupported when it is not bound.
    virtual std::uint32_t callReveVadControlObject(void* object, std::int32_t controlCode,
                                                   std::uint32_t subCode, void* request,
                                                   std::uint32_t* requestSize, void* reply,
                                                   std::uint32_t replySize) = 0;
    // The library's ReveVadSupportsEVs answer; ReveVad::Result::notSupported when not bound.
    virtual std::uint32_t callReveVadSupportsEVs() = 0;
};

// The bound library, or a null pointer before the binding.
SystemEVLibrary* systemEVLibrary();
// Installs the bound library (a null pointer: none); returns the one it replaces.
SystemEVLibrary* setSystemEVLibrary(SystemEVLibrary* library);

} // namespace Common
