#pragma once

#include <string>

#include "platform/Host.h"
#include "platform/RealHostIo.h"
#include "support/TempDirectory.h"

namespace TestSupport {

// A lock folder of the test's own: while the object lives the host seam is the real host, but
// the files the program opens in the lock folder /var/lock lie in a scratch folder, so that the
// storage-system and controller locks of one test never meet those of a test running beside it.
class PrivateLockFolder : public Platform::RealHostIo {
public:
    PrivateLockFolder() : m_previous(Platform::setHost(this)) {}
    ~PrivateLockFolder() override { Platform::setHost(m_previous); }
    PrivateLockFolder(const PrivateLockFolder&) = delete;
    PrivateLockFolder& operator=(const PrivateLockFolder&) = delete;

    int open(const char* path, int flags, mode_t mode = 0) override
    {
        return RealHostIo::open(mapped(path).c_str(), flags, mode);
    }

    // Where the lock file of the program's path lies.
    std::string mapped(const std::string& path) const
    {
        static const std::string folder = "/var/lock/";
        return path.compare(0, folder.size(), folder) == 0 ? m_folder.file(path.substr(folder.size())) : path;
    }

private:
    TempDirectory m_folder{"stovane-locks"};
    Platform::HostIo* m_previous;
};

} // namespace TestSupport
