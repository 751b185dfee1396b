#pragma once

#include <semaphore.h>
#include <string>

namespace Common::Synchronization {

// The name of the program's application lock.
inline constexpr const char APPLICATION_LOCK_NAME[] = "qvzam.appLock";

// A system-wide lock: a named POSIX semaphore whose value is 1 while free and 0 while taken.
// Taking it never blocks. The name goes to the system unchanged. The object's flags belong
// to one thread. An object that created (or claimed) the semaphore unlinks the name when it
// is destroyed while open.
class GlobalLock {
public:
    explicit GlobalLock(const std::string& name);
    virtual ~GlobalLock();

    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;

    // Creates the semaphore (mode 0644), failing when one of the name exists; it starts
    // taken by this object when `initiallyHeld`. True when the object is open afterwards.
    bool create(bool initiallyHeld);
    // Opens an existing semaphore of the name. True when the object is open afterwards.
    bool open();
    // Takes the lock without waiting; `claim` makes this object the one that unlinks the
    // name. True when this object holds the lock afterwards.
    bool tryLock(bool claim);
    // Gives back a lock this object holds; `disown` gives up unlinking the name.
    void unlock(bool disown);
    // True when this object or any other holder has the lock.
    bool isLocked();
    // Gives back a held lock and closes the handle.
    void close();
    // Closes, then unlinks the name when this object created it or `force` is set.
    void remove(bool force);

private:
    std::string m_name;
    bool m_open = false;
    bool m_createdHere = false;
    bool m_held = false;
    sem_t* m_handle = SEM_FAILED;
};

} // namespace Common::Synchronization
