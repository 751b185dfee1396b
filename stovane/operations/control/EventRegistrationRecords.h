#pragma once

#include <cstdint>

// The records with which an event thread registers with the information manager's root
// (set code 0x6003) and removes its registration (0x6004). Packed and little-endian; the
// addresses take the native width, as the library reads them.
namespace Operations {

inline constexpr std::uint32_t SET_CODE_REGISTER_EVENT = 0x6003;
inline constexpr std::uint32_t SET_CODE_DEREGISTER_EVENT = 0x6004;

// Kinds of event the library reports.
inline constexpr std::uint32_t EVENT_KIND_TOPOLOGY_CHANGE = 1;
inline constexpr std::uint32_t EVENT_KIND_FIRMWARE_EVENT = 2;

// Called by the library on a thread of its own: (event kind, source, report, context).
using EventCallBack = std::uint32_t (*)(std::uint32_t kind, void* source, void* report, void* context);

#pragma pack(push, 1)
struct EventRegistrationRecord {
    std::uint32_t kind;
    std::uint32_t intervalSeconds;
    EventCallBack callback;
    void* context;
};

struct EventDeregistrationRecord {
    std::uint32_t kind;
    void* context;
};
#pragma pack(pop)

} // namespace Operations
