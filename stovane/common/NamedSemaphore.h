#pragma once

#include <semaphore.h>
#include <sys/types.h>

// Named POSIX semaphores addressed by name alone. A name without a leading "/" gets one for
// the open and create calls. Semaphores made here have access mode 0644 and the value 0;
// they outlive the process until their name is unlinked. Every call opens the semaphore for
// itself and closes its handle again before returning, except `open` and `openOrCreate`,
// whose handle is the caller's to close.
namespace Common::Synchronization::NamedSemaphore {

using Handle = sem_t*;

// Access mode of the semaphores made here and of the application lock.
inline constexpr mode_t SEMAPHORE_MODE = 0644;

// Creates the semaphore when no semaphore of the name exists. True when it existed already,
// and also when the creation failed for any other reason.
bool createIfAbsent(const char* name);

// The open semaphore, created when absent; SEM_FAILED when it cannot be opened.
Handle open(const char* name);

// As `open`; `existed` tells whether the semaphore was there before the call.
Handle openOrCreate(const char* name, bool& existed);

// Unlinks the name (the semaphore lives on for those that still have it open). Always true.
bool remove(const char* name);

// Adds 1 to the value. Nothing when the semaphore cannot be opened.
void post(const char* name);

// Waits until the value is above 0, then takes 1. Nothing when the semaphore cannot be
// opened.
void wait(const char* name);

// Takes the value down to 0, then waits as `wait`, so it returns only after a later post.
// Nothing when the semaphore cannot be opened.
void drainAndWait(const char* name);

} // namespace Common::Synchronization::NamedSemaphore
