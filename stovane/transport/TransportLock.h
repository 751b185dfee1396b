#pragma once

#include <chrono>

// The one lock of the transport. The binding, the command cache and the device iterators are
// reached from the command thread and from a re-enumeration on an event thread; every entry
// point holds this lock for its whole call, a request to a device included. It is recursive
// because the entry points call one another.
class TransportLock {
public:
    TransportLock();
    ~TransportLock();
    TransportLock(const TransportLock&) = delete;
    TransportLock& operator=(const TransportLock&) = delete;

    // True when the transport is free for the calling thread, or becomes free within `wait`:
    // false while another thread's call, such as a request the device does not answer, holds
    // it longer. Takes nothing.
    static bool freeWithin(std::chrono::milliseconds wait);
};
