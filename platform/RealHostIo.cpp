#include "platform/RealHostIo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/io.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {

namespace {

// Helper programs run as root get a fixed, minimal environment rather than the
// caller's, so nothing the user set (PATH, loader variables) reaches them.
char safePath[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
char* safeEnvironment[] = {safePath, nullptr};

constexpr char nullDevice[] = "/dev/null";

std::vector<char*> argumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> words;
    words.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        words.push_back(const_cast<char*>(argument.c_str()));
    words.push_back(nullptr);
    return words;
}

int addOutputDiscard(posix_spawn_file_actions_t& actions)
{
    int result = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, nullDevice, O_WRONLY, 0);
    if (result != 0)
        return result;
    return posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, nullDevice, O_WRONLY, 0);
}

// Starts the program with its descriptors set up by `redirect`; the child, or -1 with the
// error number in `error`.
pid_t spawnProgram(const std::vector<std::string>& arguments,
                   const std::function<int(posix_spawn_file_actions_t&)>& redirect, int& error)
{
    posix_spawn_file_actions_t actions;
    error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return -1;
    pid_t child = -1;
    error = redirect(actions);
    if (error == 0) {
        std::vector<char*> words = argumentVector(arguments);
        error = posix_spawn(&child, words[0], &actions, nullptr, words.data(), safeEnvironment);
    }
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

bool isAbsoluteProgram(const std::vector<std::string>& arguments)
{
    if (!arguments.empty() && !arguments[0].empty() && arguments[0][0] == '/')
        return true;
    errno = EINVAL;
    return false;
}

int waitForExit(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status)) {
        errno = ECHILD;
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

int RealHostIo::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealHostIo::close(int fd) { return ::close(fd); }
ssize_t RealHostIo::read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }

ssize_t RealHostIo::write(int fd, const void* buffer, std::size_t count)
{
    return ::write(fd, buffer, count);
}

ssize_t RealHostIo::pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    return ::pread(fd, buffer, count, offset);
}

off_t RealHostIo::lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

int RealHostIo::ioctl(int fd, unsigned long request, void* argument)
{
    return ::ioctl(fd, request, argument);
}

int RealHostIo::poll(pollfd* fds, nfds_t count, int timeoutMilliseconds)
{
    return ::poll(fds, count, timeoutMilliseconds);
}

std::FILE* RealHostIo::fopen(const char* path, const char* mode) { return std::fopen(path, mode); }
int RealHostIo::fstat(int fd, struct stat* result) { return ::fstat(fd, result); }
int RealHostIo::flock(int fd, int operation) { return ::flock(fd, operation); }

int RealHostIo::stat(const char* path, struct stat* result) { return ::stat(path, result); }

int RealHostIo::lstat(const char* path, struct stat* result) { return ::lstat(path, result); }
int RealHostIo::access(const char* path, int mode) { return ::access(path, mode); }

ssize_t RealHostIo::readlink(const char* path, char* buffer, std::size_t size)
{
    return ::readlink(path, buffer, size);
}

int RealHostIo::mknod(const char* path, mode_t mode, dev_t device) { return ::mknod(path, mode, device); }
int RealHostIo::unlink(const char* path) { return ::unlink(path); }
int RealHostIo::rename(const char* from, const char* to) { return ::rename(from, to); }
int RealHostIo::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

int RealHostIo::listDirectory(const char* path, std::vector<std::string>& names)
{
    DIR* directory = ::opendir(path);
    if (directory == nullptr)
        return -1;
    names.clear();
    errno = 0;
    while (const dirent* entry = ::readdir(directory))
        names.emplace_back(entry->d_name);
    const int readError = errno;
    ::closedir(directory);
    if (readError != 0) {
        errno = readError;
        return -1;
    }
    return 0;
}

int RealHostIo::uname(struct utsname* result) { return ::uname(result); }
const char* RealHostIo::getenv(const char* name) { return std::getenv(name); }
uid_t RealHostIo::geteuid() { return ::geteuid(); }
long RealHostIo::pageSize() { return ::sysconf(_SC_PAGESIZE); }

int RealHostIo::clock_gettime(clockid_t clock, struct timespec* result) { return ::clock_gettime(clock, result); }

int RealHostIo::nanosleep(const struct timespec* duration, struct timespec* remaining)
{
    return ::nanosleep(duration, remaining);
}

void* RealHostIo::mapPhysicalMemory(int fd, std::size_t length, int protection, off_t offset)
{
    void* mapping = ::mmap(nullptr, length, protection, MAP_SHARED, fd, offset);
    return mapping == MAP_FAILED ? nullptr : mapping;
}

int RealHostIo::unmapMemory(void* address, std::size_t length) { return ::munmap(address, length); }

int RealHostIo::protectMemory(void* address, std::size_t length, int protection)
{
    return ::mprotect(address, length, protection);
}

int RealHostIo::iopl(int level) { return ::iopl(level); }

// The ROM services are 32-bit protected-mode code, which a 64-bit process cannot
// enter; the call is refused rather than jumping into code of the wrong mode.
int RealHostIo::romCall(void*, void*, int)
{
    errno = ENOSYS;
    return -1;
}

sem_t* RealHostIo::openSemaphore(const char* name, int flags, mode_t mode, unsigned value)
{
    return ::sem_open(name, flags, mode, value);
}

int RealHostIo::closeSemaphore(sem_t* semaphore) { return ::sem_close(semaphore); }
int RealHostIo::unlinkSemaphore(const char* name) { return ::sem_unlink(name); }

void* RealHostIo::dlopen(const char* file, int flags) { return ::dlopen(file, flags); }
void* RealHostIo::dlsym(void* library, const char* symbol) { return ::dlsym(library, symbol); }
int RealHostIo::dlclose(void* library) { return ::dlclose(library); }
const char* RealHostIo::dlerror() { return ::dlerror(); }

int RealHostIo::runProgram(const std::vector<std::string>& arguments, bool discardOutput)
{
    if (!isAbsoluteProgram(arguments))
        return -1;
    // A program that writes where this process writes comes after what this process wrote.
    if (!discardOutput)
        std::fflush(stdout);
    int error = 0;
    const pid_t child = spawnProgram(
        arguments, [&](posix_spawn_file_actions_t& actions) { return discardOutput ? addOutputDiscard(actions) : 0; }, error);
    if (child < 0) {
        errno = error;
        return -1;
    }
    return waitForExit(child);
}

int RealHostIo::readProgramOutput(const std::vector<std::string>& arguments, std::string& output)
{
    output.clear();
    int ends[2] = {-1, -1};
    if (!isAbsoluteProgram(arguments) || ::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    int error = 0;
    const pid_t child = spawnProgram(
        arguments,
        [&](posix_spawn_file_actions_t& actions) {
            const int result = addOutputDiscard(actions);
            return result != 0 ? result : posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        },
        error);
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        errno = error;
        return -1;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) != 0) {
        if (got > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(ends[0]);
    return waitForExit(child);
}

int RealHostIo::mount(const char* source, const char* target, const char* fileSystemType,
                      unsigned long flags, const void* data)
{
    return ::mount(source, target, fileSystemType, flags, data);
}

int RealHostIo::umount(const char* target) { return ::umount(target); }

} // namespace Platform
