/*
 * Opens, creates and closes semaphores that live in files. SemaphoreFiles::open tries an existing
 * file first and creates one when the name is missing, going round again when another process
 * takes the name between the two steps. Both ways end in map, which records the address in
 * m_mapped; close and the destructor unmap what is recorded there.
 */
#include "simulator/host/SemaphoreFiles.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulator/machine/FileReplacement.h"

namespace Simulator {

namespace {

// A name taken over and over between a failed open and a failed create is given up on.
constexpr int OPEN_ATTEMPTS = 16;
constexpr char TEMPORARY_SUFFIX[] = ".XXXXXX";

sem_t* failed(int error)
{
    errno = error;
    return SEM_FAILED;
}

} // namespace

SemaphoreFiles::~SemaphoreFiles()
{
    for (sem_t* semaphore : m_mapped)
        ::munmap(semaphore, sizeof(sem_t));
}

sem_t* SemaphoreFiles::open(const std::string& path, int flags, mode_t mode, unsigned value)
{
    if ((flags & O_CREAT) == 0)
        return openExisting(path);
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        if ((flags & O_EXCL) == 0) {
            sem_t* existing = openExisting(path);
            if (existing != SEM_FAILED || errno != ENOENT)
                return existing;
        }
        sem_t* made = create(path, mode, value);
        // Without O_EXCL, EEXIST means the name appeared after openExisting missed it, so the next
        // round opens that file. With O_EXCL it is the answer itself.
        if (made != SEM_FAILED || errno != EEXIST || (flags & O_EXCL) != 0)
            return made;
    }
    return failed(EAGAIN);
}

int SemaphoreFiles::close(sem_t* semaphore)
{
    if (m_mapped.erase(semaphore) == 0) {
        errno = EINVAL;
        return -1;
    }
    return ::munmap(semaphore, sizeof(sem_t));
}

sem_t* SemaphoreFiles::openExisting(const std::string& path)
{
    const Descriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return SEM_FAILED;
    struct stat status {};
    // A shorter file cannot hold a semaphore, and touching the mapping of an empty one would raise
    // SIGBUS.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < static_cast<off_t>(sizeof(sem_t)))
        return failed(EINVAL);
    return map(file.get());
}

sem_t* SemaphoreFiles::create(const std::string& path, mode_t mode, unsigned value)
{
    std::string temporary = path + TEMPORARY_SUFFIX;
    const Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return SEM_FAILED;
    sem_t* semaphore = SEM_FAILED;
    if (::fchmod(file.get(), mode & 0777) == 0 && ::ftruncate(file.get(), sizeof(sem_t)) == 0)
        semaphore = map(file.get());
    // link fails with EEXIST when the name is taken, where a rename would replace a file others
    // have mapped.
    if (semaphore != SEM_FAILED && (::sem_init(semaphore, 1, value) != 0 || ::link(temporary.c_str(), path.c_str()) != 0)) {
        const int error = errno;
        close(semaphore);
        semaphore = failed(error);
    }
    // unlink may change errno, which the caller reads.
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return semaphore;
}

sem_t* SemaphoreFiles::map(int fd)
{
    void* mapping = ::mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED)
        return SEM_FAILED;
    auto* semaphore = static_cast<sem_t*>(mapping);
    m_mapped.insert(semaphore);
    return semaphore;
}

} // namespace Simulator
