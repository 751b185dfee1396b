#pragma once

#include "platform/HostIo.h"

namespace Platform {

// The host seam on the real machine: every call goes straight to the C library.
class RealHostIo : public HostIo {
public:
    int open(const char* path, int flags, mode_t mode = 0) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, std::size_t count) override;
    ssize_t write(int fd, const void* buffer, std::size_t count) override;
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
    off_t lseek(int fd, off_t offset, int whence) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    int poll(pollfd* fds, nfds_t count, int timeoutMilliseconds) override;
    std::FILE* fopen(const char* path, const char* mode) override;
    int fstat(int fd, struct stat* result) override;
    int flock(int fd, int operation) override;

    int stat(const char* path, struct stat* result) override;
    int lstat(const char* path, struct stat* result) override;
    int access(const char* path, int mode) override;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
    int mknod(const char* path, mode_t mode, dev_t device) override;
    int unlink(const char* path) override;
    int rename(const char* from, const char* to) override;
    int mkdir(const char* path, mode_t mode) override;
    int listDirectory(const char* path, std::vector<std::string>& names) override;

    int uname(struct utsname* result) override;
    const char* getenv(const char* name) override;
    uid_t geteuid() override;
    long pageSize() override;
    int clock_gettime(clockid_t clock, struct timespec* result) override;
    int nanosleep(const struct timespec* duration, struct timespec* remaining) override;

    void* mapPhysicalMemory(int fd, std::size_t length, int protection, off_t offset) override;
    int unmapMemory(void* address, std::size_t length) override;
    int protectMemory(void* address, std::size_t length, int protection) override;
    int iopl(int level) override;
    int romCall(void* registers, void* entry, int mode) override;

    sem_t* openSemaphore(const char* name, int flags, mode_t mode, unsigned value) override;
    int closeSemaphore(sem_t* semaphore) override;
    int unlinkSemaphore(const char* name) override;

    void* dlopen(const char* file, int flags) override;
    void* dlsym(void* library, const char* symbol) override;
    int dlclose(void* library) override;
    const char* dlerror() override;

    int runProgram(const std::vector<std::string>& arguments, bool discardOutput) override;
    int readProgramOutput(const std::vector<std::string>& arguments, std::string& output) override;

    int beginCommand() override { return 0; }
    int endCommand() override { return 0; }

    int mount(const char* source, const char* target, const char* fileSystemType,
              unsigned long flags, const void* data) override;
    int umount(const char* target) override;
};

} // namespace Platform
