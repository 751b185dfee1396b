#pragma once

#include "transport/IMHandle.h"

#include <cstdint>

// Reading points of the command cache: stretches of a command in which the hardware can change
// only through what this process sends. A point starts when the program starts a command and
// when it takes a lock that other processes respect (another process may have changed a
// controller before the lock was had), and again whenever something that may change a device
// is sent. The controller replies a device stored in the point in force are as the hardware
// holds them now, so the re-enumeration of that device keeps them instead of reading them
// again. Until the first point starts, every re-enumeration empties the device's replies.
namespace CacheMod {

// A new point: replies stored before it are read again at the next re-enumeration.
void cacheModStartReadingPoint();

// Something that may change a device is about to be sent; a new point starts when one is in
// force.
void cacheModNoteChangeSent();

// The point in force; 0 before the first.
std::uint64_t cacheModReadingPoint();

// What a re-enumeration of the device empties (the contents code of its device settings):
// nothing when the device and every descendant that inherits its setting stored all they hold
// in the point in force, their replies otherwise.
std::uint8_t cacheModContentsBeforeReenumerate(IMHandle handle);

} // namespace CacheMod
