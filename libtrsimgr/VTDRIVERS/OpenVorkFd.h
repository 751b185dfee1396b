#pragma once

#include <cstdint>
#include <string>

#include "libtrsimgr/LINUXOS/DefaultLinux.h"

// The holders of one opened device node of an array controller. A holder is valid when a
// node was opened with a descriptor of 0 or more; a holder whose node was not found or did
// not open holds nothing. The holder owns the open node and closes it when it goes.
class OpenVorkFd {
public:
    // The controller node of the classic block driver for controller index N: only when the
    // driver lists the controller under /proc, then the first node of the appliance's nested
    // form, the hypervisor's form and the standard form that exists; read-only.
    explicit OpenVorkFd(std::uint32_t ctrlIndex);
    // A logical drive's node "/dev/tvork/<name>" (as in c0d1), read-only, retried.
    explicit OpenVorkFd(const std::string& name);
    // The caller's path, read-write, retried.
    OpenVorkFd(const std::string& path, bool readWrite);
    // The caller's path with the caller's flags, once: a node found before, opened again.
    OpenVorkFd(const std::string& path, int flags);
    virtual ~OpenVorkFd();
    OpenVorkFd(const OpenVorkFd&) = delete;
    OpenVorkFd& operator=(const OpenVorkFd&) = delete;

    bool isValid() const { return m_device != nullptr && m_device->descriptor() >= 0; }
    // -1 when nothing is open.
    int descriptor() const { return m_device != nullptr ? m_device->descriptor() : -1; }
    // The path opened, empty when nothing was, and the flags it was opened with.
    std::string path() const { return m_device != nullptr ? m_device->path() : std::string(); }
    int flags() const { return m_flags; }
    // Whether a mounted file system lies on the node or on one of its partitions: an entry of
    // /etc/mtab whose device name begins with the node's path and whose mount directory is
    // not empty.
    bool isMounted() const;

protected:
    OpenVorkFd() = default;
    // Opens `path` when it exists.
    void openExisting(const std::string& path, int flags);
    // Opens `path`; when the descriptor is not valid, waits 100 ms and tries again, at most
    // three more times.
    void openRetried(const std::string& path, int flags);

private:
    void open(const std::string& path, int flags);

    OperatingSystem::DefaultLinux::OpenLinuxDevice* m_device = nullptr;
    int m_flags = 0;
};

// The SCSI generic node "/dev/sg<N>" of a SCSI-attached controller, or the caller's path
// (retried); read-write.
class OpenNADRforLinux_Fd : public OpenVorkFd {
public:
    explicit OpenNADRforLinux_Fd(std::uint32_t index);
    explicit OpenNADRforLinux_Fd(const std::string& path);
};

// The hypervisor's per-controller node "/dev/nadr<N>", or the caller's path (retried);
// read-write.
class OpenNADRforESX_Fd : public OpenVorkFd {
public:
    explicit OpenNADRforESX_Fd(std::uint32_t index);
    explicit OpenNADRforESX_Fd(const std::string& path);
};

// The hypervisor's software-RAID node "/dev/ormel<N>", or the caller's path (retried);
// read-write.
class OpenORMELforESX_Fd : public OpenVorkFd {
public:
    explicit OpenORMELforESX_Fd(std::uint32_t index);
    explicit OpenORMELforESX_Fd(const std::string& path);
};
