#pragma once

#include "common/SharedPtr.h"

namespace Core {

class Device;

// Holds Device::reenumMutex for the life of a block. The mutex itself is not re-entrant; the
// holder counts per thread, so a block inside a block of the same thread (an operation that
// refreshes its device while a re-enumeration or a perform holds the mutex) goes on instead
// of blocking for good. Re-enumerations and performs take it before any device lock, so the
// one lock order holds: the re-enumeration mutex, then device locks.
class ReenumerationLock {
public:
    ReenumerationLock();
    ~ReenumerationLock();
    ReenumerationLock(const ReenumerationLock&) = delete;
    ReenumerationLock& operator=(const ReenumerationLock&) = delete;

    static bool IsHeldByCurrentThread();

    // Writes the debug XML picture of the tree that holds the device once the outermost
    // holder of this thread has released its device locks, still under the mutex; at once
    // when this thread holds no ReenumerationLock. A later request replaces an earlier one.
    static void WriteDebugXMLOnRelease(const Common::shared_ptr<Device>& device);
};

}  // namespace Core
