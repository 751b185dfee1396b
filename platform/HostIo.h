#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <ctime>

#include <poll.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>

namespace Platform {

// Every call of the program and its libraries that touches the machine goes through
// this one interface, so that a test or the simulated platform can stand in for the
// real host.
//
// Error convention: each call returns what its C library namesake returns (-1, or a
// null pointer, on failure) and leaves the error number in errno, exactly as the C
// library does. Every implementation sets errno on every failure it reports.
//
// Paths are the paths the program means ("/dev/mem", "/dev/disk/by-id/"); an
// implementation that serves another file tree maps them itself.
class HostIo {
public:
    virtual ~HostIo() = default;

    // Descriptors and files.
    virtual int open(const char* path, int flags, mode_t mode = 0) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buffer, std::size_t count) = 0;
    virtual ssize_t write(int fd, const void* buffer, std::size_t count) = 0;
    virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
    virtual off_t lseek(int fd, off_t offset, int whence) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    // The management processor's channel is its device nodes: open, read and write whole
    // messages, ioctl requests, and poll for input.
    virtual int poll(pollfd* fds, nfds_t count, int timeoutMilliseconds) = 0;
    // The stream is closed with the C library's fclose.
    virtual std::FILE* fopen(const char* path, const char* mode) = 0;
    virtual int fstat(int fd, struct stat* result) = 0;
    // Advisory whole-file lock (LOCK_SH, LOCK_EX, LOCK_UN, optionally LOCK_NB).
    virtual int flock(int fd, int operation) = 0;

    // Paths.
    virtual int stat(const char* path, struct stat* result) = 0;
    // As stat, but a symbolic link is described itself, not followed.
    virtual int lstat(const char* path, struct stat* result) = 0;
    virtual int access(const char* path, int mode) = 0;
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size) = 0;
    virtual int mknod(const char* path, mode_t mode, dev_t device) = 0;
    virtual int unlink(const char* path) = 0;
    // As rename: the name `to` is replaced in one step, a link there is not followed.
    virtual int rename(const char* from, const char* to) = 0;
    virtual int mkdir(const char* path, mode_t mode) = 0;
    // Replaces `names` with every entry of the directory, "." and ".." included, in
    // the directory's own order; 0, or -1 when the directory cannot be read.
    virtual int listDirectory(const char* path, std::vector<std::string>& names) = 0;

    // System facts and the process.
    virtual int uname(struct utsname* result) = 0;
    virtual const char* getenv(const char* name) = 0;
    virtual uid_t geteuid() = 0;
    virtual long pageSize() = 0;
    // The clocks and sleeping: as clock_gettime and nanosleep.
    virtual int clock_gettime(clockid_t clock, struct timespec* result) = 0;
    virtual int nanosleep(const struct timespec* duration, struct timespec* remaining) = 0;

    // Physical memory and the system ROM. `fd` is a descriptor of "/dev/mem" opened
    // through open(); the mapping is shared. Returns the mapping, or a null pointer.
    virtual void* mapPhysicalMemory(int fd, std::size_t length, int protection, off_t offset) = 0;
    virtual int unmapMemory(void* address, std::size_t length) = 0;
    virtual int protectMemory(void* address, std::size_t length, int protection) = 0;
    virtual int iopl(int level) = 0;
    // Calls a 32-bit ROM service at `entry` with the 32-byte register block, which it
    // overwrites with the registers after the call; `mode` 1 interrupt-style, 3 through
    // the system-management port, any other a far call. 0, or -1 when no call was made.
    virtual int romCall(void* registers, void* entry, int mode) = 0;

    // Named semaphores, as sem_open (SEM_FAILED on failure; `mode` and `value` count only
    // with O_CREAT), sem_close and sem_unlink. The semaphore itself is used with the C
    // library's sem_wait, sem_trywait and sem_post.
    virtual sem_t* openSemaphore(const char* name, int flags, mode_t mode, unsigned value) = 0;
    virtual int closeSemaphore(sem_t* semaphore) = 0;
    virtual int unlinkSemaphore(const char* name) = 0;

    // Libraries loaded at run time.
    virtual void* dlopen(const char* file, int flags) = 0;
    virtual void* dlsym(void* library, const char* symbol) = 0;
    virtual int dlclose(void* library) = 0;
    virtual const char* dlerror() = 0;

    // Runs a helper program without a shell: `arguments[0]` is its absolute path, each
    // further element one argument word. With `discardOutput` its standard output and
    // error output go to /dev/null. Returns its exit status, or -1 when it could not be
    // started or did not exit normally.
    virtual int runProgram(const std::vector<std::string>& arguments, bool discardOutput) = 0;
    // Runs a helper program as runProgram does and collects its standard output into
    // `output`; its error output goes to /dev/null. Returns its exit status, or -1.
    virtual int readProgramOutput(const std::vector<std::string>& arguments, std::string& output) = 0;

    // The program's commands: a command runs from beginCommand to endCommand, and a host
    // may hold what the command changes until its end (the real host holds nothing and
    // answers 0). endCommand answers -1 with errno when what the command changed could not
    // be kept; the host has then told why.
    virtual int beginCommand() = 0;
    virtual int endCommand() = 0;

    // File systems.
    virtual int mount(const char* source, const char* target, const char* fileSystemType,
                      unsigned long flags, const void* data) = 0;
    virtual int umount(const char* target) = 0;
};

} // namespace Platform
