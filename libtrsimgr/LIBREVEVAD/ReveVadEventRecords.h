#pragma once

#include <cstddef>
#include <cstdint>

#include "libtrsimgr/LIBREVEVAD/ReveVadLayout.h"

// Records of event registration and delivery and of the XML report (info code 10).
// Packed, little-endian; pointer fields take the native width (see ReveVadLayout.h).
namespace ReveVad {

// Kinds of event.
namespace EventKind {
inline constexpr std::uint32_t topologyChange = 1;
inline constexpr std::uint32_t firmwareEvent = 2;
} // namespace EventKind

// An event callback: (kind, source handle, report, context). Its result is ignored.
using EventCallback = std::uint32_t (*)(std::uint32_t kind, void* source, void* report, void* context);

// The caller's formatter of one object's element text in the XML report: writes a
// NUL-terminated text of at most 1023 characters into a zeroed 1024-byte buffer.
using XmlTextFormatter = void (*)(void* handle, char* text);

#pragma pack(push, 1)

// Set 0x6003 on the root. Kind and context together identify a registration.
struct REVEVAD_REG_EVENT {
    std::uint32_t kind;
    std::uint32_t intervalSeconds; // seconds between checks for this registration
    EventCallback callback;
    void* context;
};

// Set 0x6004 on the root.
struct REVEVAD_DEREG_EVENT {
    std::uint32_t kind;
    void* context;
};

// A time stamp of the operating-system time service, from the local time.
struct REVEVAD_TIME {
    std::uint16_t yearsSince1900;
    std::uint16_t month; // 0 to 11
    std::uint16_t day;   // 1 to 31
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::int32_t secondsSinceEpoch; // what elapsed-time computations use
};

// Report of kind 1; belongs to the library and lives only while the callback runs.
struct REVEVAD_EVENT_TOPOLOGY_CHANGE {
    REVEVAD_TIME time;
    void* closestObject; // handle nearest to the change; null when none is found
};

// Report of kind 2; it and its data block live only while the callback runs.
struct REVEVAD_EVENT_FIRMWARE_EVENT {
    REVEVAD_TIME time;
    void* closestObject;
    std::uint32_t value;
    void* data; // may be null
};

// Info code 10: the XML report of an object's subtree.
struct REVEVAD_XML_REPORT_INFO {
    XmlTextFormatter formatter; // null for the default text
    char* text;                 // the caller's buffer that receives the document
};

#pragma pack(pop)

static_assert(sizeof(REVEVAD_REG_EVENT) == nativeOffset(16, 2));
static_assert(offsetof(REVEVAD_REG_EVENT, intervalSeconds) == 4);
static_assert(offsetof(REVEVAD_REG_EVENT, callback) == 8);
static_assert(offsetof(REVEVAD_REG_EVENT, context) == nativeOffset(12, 1));

static_assert(sizeof(REVEVAD_DEREG_EVENT) == nativeOffset(8, 1));
static_assert(offsetof(REVEVAD_DEREG_EVENT, context) == 4);

static_assert(sizeof(REVEVAD_TIME) == 16);
static_assert(offsetof(REVEVAD_TIME, second) == 10);
static_assert(offsetof(REVEVAD_TIME, secondsSinceEpoch) == 12);

static_assert(sizeof(REVEVAD_EVENT_TOPOLOGY_CHANGE) == nativeOffset(20, 1));
static_assert(offsetof(REVEVAD_EVENT_TOPOLOGY_CHANGE, closestObject) == 16);

static_assert(sizeof(REVEVAD_EVENT_FIRMWARE_EVENT) == nativeOffset(28, 2));
static_assert(offsetof(REVEVAD_EVENT_FIRMWARE_EVENT, value) == nativeOffset(20, 1));
static_assert(offsetof(REVEVAD_EVENT_FIRMWARE_EVENT, data) == nativeOffset(24, 1));

static_assert(sizeof(REVEVAD_XML_REPORT_INFO) == nativeOffset(8, 2));
static_assert(offsetof(REVEVAD_XML_REPORT_INFO, text) == nativeOffset(4, 1));

} // namespace ReveVad
