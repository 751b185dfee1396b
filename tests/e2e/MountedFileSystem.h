#pragma once

#include <string>

#include <sys/mount.h>

namespace E2E {

// A tmpfs mounted at a folder for a test, unmounted when it goes; only root may mount one.
class Mounted {
public:
    Mounted(const std::string& point, const char* options, unsigned long flags = 0)
        : m_point(point), m_mounted(::mount("tmpfs", point.c_str(), "tmpfs", flags, options) == 0)
    {
    }
    ~Mounted()
    {
        if (m_mounted)
            ::umount(m_point.c_str());
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_point;
    bool m_mounted;
};

} // namespace E2E
