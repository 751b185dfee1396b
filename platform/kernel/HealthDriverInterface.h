#pragma once

#include <cstddef>
#include <cstdint>

// The maker's health-driver interface library: where it lives, its entry points and the
// request record that passes through them to the health driver's node.
namespace Kernel::Health {

#pragma pack(push, 1)

struct EV_IOCTL_STRUCT {
    char name[256];       // zero-terminated
    std::uint32_t reserved;
    std::uint32_t length; // in: the length asked for or written; out: the length reported
    std::uint8_t value[256];
};

#pragma pack(pop)

static_assert(sizeof(EV_IOCTL_STRUCT) == 520);
static_assert(offsetof(EV_IOCTL_STRUCT, reserved) == 256);
static_assert(offsetof(EV_IOCTL_STRUCT, length) == 260);
static_assert(offsetof(EV_IOCTL_STRUCT, value) == 264);

inline constexpr unsigned READ_VARIABLE = 1;
inline constexpr unsigned WRITE_VARIABLE = 2;
inline constexpr std::size_t VALUE_SIZE = sizeof(EV_IOCTL_STRUCT::value);

inline constexpr char LIBRARY_PATH[] = "/usr/lib64/libqvsmonintrfc64.so";
// The library link's target names the interface version: "libqvsmonintrfc64.so.3.0".
inline constexpr char LIBRARY_TARGET_FORMAT[] = "libqvsmonintrfc64.so.%d.%d";
inline constexpr char NODE_PATH[] = "/dev/trshealth/crom";
inline constexpr int OPEN_MODE = 2;

inline constexpr char OPEN_ENTRY[] = "qvOpenRequest";
inline constexpr char IOCTL_ENTRY[] = "qvIoctlRequest";
inline constexpr char CLOSE_ENTRY[] = "qvCloseRequest";

using OpenRequest = int (*)(const char* path, int mode);
// Interface major version 2 and below.
using OldIoctlRequest = int (*)(unsigned channel, unsigned code, void* record);
// Interface major version 3 and above; size is the record's size, 0 without a record.
using IoctlRequest = int (*)(unsigned channel, unsigned code, void* record, unsigned size);
using CloseRequest = void (*)(unsigned channel);

} // namespace Kernel::Health
