#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/kernel/HealthDriverInterface.h"

// The server's system environment variables through the maker's health-driver interface
// library, loaded at run time. One EV object serves the process; every read or write opens
// and closes a request channel of its own on the health driver's node.
class EV {
public:
    EV();
    // Unloads the library when it was loaded.
    ~EV();
    EV(const EV&) = delete;
    EV& operator=(const EV&) = delete;

    // Loads and binds the library on the first call: true when its three entry points are
    // bound. Binding is made once and kept; a library that could not be loaded is tried
    // again by the next call.
    bool isSupported();
    // Reads a variable into `buffer`, which holds `length` bytes: at most `length` bytes and
    // at most 256 are written (none for a length below 1). True when the driver answered.
    bool readEVInfo(const char* name, char* buffer, int length);
    // Writes a variable that exists (a one-byte read of it must succeed). A value beginning
    // with "0x" is hexadecimal text, written as the bytes it spells (0 bytes dropped)
    // followed by zero bytes up to `length` (at most 256); any other value is written as it
    // is.
    bool writeEVInfo(const char* name, const char* value, int length);
    // "0x" followed by hexadecimal text: the bytes it spells, two characters at a time (a last
    // single character alone), zero bytes left out, into the zero-filled area of `size` bytes,
    // which the conversion never passes.
    static void convertHexText(const char* text, std::uint8_t* area, std::size_t size);
    bool readEVFromHardware(const char* name, char* buffer, int length);
    bool writeEVToHardware(const char* name, const char* value, int length);
    // One request through the interface of the detected version: the library's answer (0
    // success).
    int ioctl(unsigned int channel, unsigned int code, Kernel::Health::EV_IOCTL_STRUCT* record);

private:
    // Reads the interface version from the library link's target and binds the entry points.
    bool bind();

    void* m_handle;
    int m_majorVersion;
    int m_minorVersion;
    Kernel::Health::IoctlRequest m_newRequest;
    Kernel::Health::OldIoctlRequest m_oldRequest;
    std::mutex m_binding;
    bool m_bound;
};
