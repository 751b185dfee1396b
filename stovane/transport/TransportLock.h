#pragma once

// The one lock of the transport. The binding, the command cache and the device iterators are
// reached from the command thread and from a re-enumeration on an event thread; every entry
// point holds this lock for its whole call. It is recursive because the entry points call
// one another.
class TransportLock {
public:
    TransportLock();
    ~TransportLock();
    TransportLock(const TransportLock&) = delete;
    TransportLock& operator=(const TransportLock&) = delete;
};
