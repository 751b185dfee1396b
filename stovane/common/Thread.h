#pragma once

#include <memory>
#include <thread>

namespace Common::Synchronization {

// The body of a thread started by `Thread`.
class Threadable {
public:
    virtual ~Threadable() = default;

    // The thread's work.
    virtual void operator()() = 0;
    // Runs on the thread after the body returns.
    virtual void afterRun() {}
};

// The handle of a thread that runs a `Threadable`. The thread starts at construction. The
// handle does not own the body, which must outlive the thread. Destroying a handle that was
// not joined detaches the thread, which runs on to its end unobserved. One thread manages a
// handle.
class Thread {
public:
    explicit Thread(Threadable& body);
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Waits for the thread to end and empties the handle; does nothing on an empty handle.
    void join();

    // True when both handles are attached to the same thread.
    bool operator==(const Thread& other) const;

private:
    static void threadEntry(Threadable& body);

    // Empty when the start failed or once the thread was joined.
    std::unique_ptr<std::thread> m_thread;
};

} // namespace Common::Synchronization
