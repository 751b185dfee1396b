#pragma once

#include "transport/IMHandle.h"

#include <cstdint>

// The control surface of the command cache: the process-wide switches (the module, the
// virtual state, the device-cache default of newly enumerated handles, inheritance), the
// per-device switch and report, the creation of a handle's state and the invalidation.
// Every function holds the transport lock.
namespace CacheMod {

// The one-byte codes of both settings records: 0 asks (the answer is written back), 2 on,
// any other value off.
namespace SettingCode {
inline constexpr std::uint8_t ASK = 0;
inline constexpr std::uint8_t OFF = 1;
inline constexpr std::uint8_t ON = 2;
} // namespace SettingCode

// The contents field of the device record.
namespace ContentsCode {
inline constexpr std::uint8_t ASK = 0;
inline constexpr std::uint8_t EMPTY = 1;
inline constexpr std::uint8_t HOLDS_ENTRIES = 2;
inline constexpr std::uint8_t CLEAR = 3;
inline constexpr std::uint8_t CLEAR_WITH_INHERITORS = 4;
} // namespace ContentsCode

struct _CACHEMOD_SETTINGS {
    std::uint8_t cacheMod = SettingCode::ASK;
    std::uint8_t virtualState = SettingCode::ASK;
    std::uint8_t deviceCacheDefault = SettingCode::ASK;
    std::uint8_t inheritance = SettingCode::ASK;
};

struct _CACHEMOD_DEVICE_SETTINGS {
    IMHandle handle = 0;
    std::uint8_t deviceCache = SettingCode::ASK;
    // Answer only: set to 2 when the device follows its parent, else 1, when 0 on entry.
    std::uint8_t inherited = SettingCode::ASK;
    std::uint8_t contents = ContentsCode::ASK;
};

// 0, or 0x80000005 for a null record.
std::uint32_t cacheModModuleSettings(_CACHEMOD_SETTINGS* settings);
// 0; 0x80000005 for a null record; 0x80000008 when the handle has no cache state.
std::uint32_t cacheModDeviceSettings(_CACHEMOD_DEVICE_SETTINGS* settings);

// Gives a handle that an enumeration returned for the first time its state: the device-cache
// default, or with inheritance on the setting of its listed parent.
void cacheModAddDeviceState(IMHandle handle);
// Forgets the rescanned object types, then empties the handle's caches (and with inheritors
// those of every descendant that inherits its setting).
void cacheModInvalidateDevice(IMHandle handle, bool withInheritors);
void cacheModClearDeviceCaches(IMHandle handle, bool withInheritors);
// Switches the device cache of a handle with a state and passes it down to the inheriting
// descendants; switching off empties the caches first.
void cacheModSetDeviceEnabled(IMHandle handle, bool enabled);

// The library's option 1, rescan during discovery; a library without options counts as on.
bool isRescanDuringDiscoveryEnabled();
bool setRescanDuringDiscovery(bool enabled);

// The switches as they stand.
bool isCacheModEnabled();
bool isVirtualStateEnabled();

} // namespace CacheMod
