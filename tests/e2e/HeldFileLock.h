#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace E2E {

// An exclusive advisory lock on a file, made with its folders when missing, held for the
// object's lifetime as another process that uses the file would hold it.
class HeldFileLock {
public:
    explicit HeldFileLock(const std::filesystem::path& file)
    {
        std::filesystem::create_directories(file.parent_path());
        m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << file;
    }
    ~HeldFileLock() { release(); }
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

} // namespace E2E
