#pragma once

#include <set>
#include <string>

#include <semaphore.h>
#include <sys/types.h>

namespace Simulator {

// Named semaphores kept as files, one process-shared semaphore in each, mapped by every
// process that opens it: the simulated host's semaphores live in its own folder, shared by the
// processes on one machine file. A new semaphore is made whole in a file of its own and then
// given its name, so no process ever maps one half made.
class SemaphoreFiles {
public:
    SemaphoreFiles() = default;
    ~SemaphoreFiles();
    SemaphoreFiles(const SemaphoreFiles&) = delete;
    SemaphoreFiles& operator=(const SemaphoreFiles&) = delete;

    // As sem_open on the file at `path`: SEM_FAILED with errno on failure.
    sem_t* open(const std::string& path, int flags, mode_t mode, unsigned value);
    bool owns(sem_t* semaphore) const { return m_mapped.count(semaphore) != 0; }
    // As sem_close of a semaphore this object opened.
    int close(sem_t* semaphore);

private:
    sem_t* openExisting(const std::string& path);
    // Makes the semaphore under the name; EEXIST when one of the name is there.
    sem_t* create(const std::string& path, mode_t mode, unsigned value);
    sem_t* map(int fd);

    std::set<sem_t*> m_mapped;
};

} // namespace Simulator
