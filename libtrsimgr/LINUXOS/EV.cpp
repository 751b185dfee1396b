#include "libtrsimgr/LINUXOS/EV.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "platform/Host.h"

namespace {

namespace Health = Kernel::Health;
using OperatingSystem::LogLine;

constexpr int valueLimit = static_cast<int>(Health::VALUE_SIZE);
constexpr std::size_t nameLimit = sizeof(Health::EV_IOCTL_STRUCT::name) - 1;
constexpr std::size_t linkLimit = 80;
constexpr int newInterfaceVersion = 3;

// The channel entry points are the process's, whichever EV bound them.
std::atomic<Health::OpenRequest> pfn_qvOpenRequest{nullptr};
std::atomic<Health::CloseRequest> pfn_qvCloseRequest{nullptr};

// A zeroed request record for a variable, with `fill` in the value area.
Health::EV_IOCTL_STRUCT requestFor(const char* name, int length, std::uint8_t fill = 0)
{
    Health::EV_IOCTL_STRUCT record{};
    std::memset(record.value, fill, sizeof record.value);
    std::strncpy(record.name, name, nameLimit);
    record.length = static_cast<std::uint32_t>(length);
    return record;
}

// The length a request asks for: the caller's from 1 to 256, else 256.
int requestedLength(int length) { return length >= 1 && length <= valueLimit ? length : valueLimit; }

// How many bytes may go into the caller's buffer of `length` bytes.
std::size_t roomFor(int length) { return static_cast<std::size_t>(std::clamp(length, 0, valueLimit)); }

// A request channel on the health driver's node, open for the life of the object.
class Channel {
public:
    Channel()
    {
        const Health::OpenRequest open = pfn_qvOpenRequest.load();
        m_handle = open != nullptr ? open(Health::NODE_PATH, Health::OPEN_MODE) : -1;
    }
    ~Channel()
    {
        const Health::CloseRequest close = pfn_qvCloseRequest.load();
        if (m_handle >= 0 && close != nullptr)
            close(static_cast<unsigned>(m_handle));
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool isOpen() const { return m_handle >= 0; }
    unsigned handle() const { return static_cast<unsigned>(m_handle); }

private:
    int m_handle;
};

} // namespace

EV::EV()
    : m_handle(nullptr), m_majorVersion(newInterfaceVersion), m_minorVersion(0), m_newRequest(nullptr),
      m_oldRequest(nullptr), m_bound(false)
{
}

EV::~EV()
{
    if (m_handle != nullptr)
        Platform::host().dlclose(m_handle);
}

bool EV::isSupported()
{
    std::lock_guard<std::mutex> lock(m_binding);
    if (m_handle != nullptr) {
        if (m_bound)
            LogLine(__LINE__) << "--- Health driver already available ---";
        return m_bound;
    }
    LogLine(__LINE__) << "Attempting dlopen on health driver";
    m_handle = Platform::host().dlopen(Health::LIBRARY_PATH, RTLD_NOW);
    LogLine(__LINE__) << "Attempt complete...  handle = " << m_handle;
    if (m_handle == nullptr) {
        LogLine(__LINE__) << "Bad Handle";
        return false;
    }
    m_bound = bind();
    return m_bound;
}

bool EV::bind()
{
    Platform::HostIo& host = Platform::host();
    LogLine(__LINE__) << "Determining which interface to use";
    char target[linkLimit + 1] = {};
    const ssize_t length = host.readlink(Health::LIBRARY_PATH, target, linkLimit);
    if (length <= 0)
        return false;
    target[length] = '\0';
    LogLine(__LINE__) << "Readlink -> " << target;
    int major = 0;
    int minor = 0;
    const int read = std::sscanf(target, Health::LIBRARY_TARGET_FORMAT, &major, &minor);
    if (read < 1) {
        LogLine(__LINE__) << "Interface is: undetermined. RadiVuraziz will continue\n"
                          << "to function but EV services will not be available.";
        return false;
    }
    m_majorVersion = major;
    if (read == 2)
        m_minorVersion = minor;
    const bool newInterface = m_majorVersion >= newInterfaceVersion;
    LogLine(__LINE__) << (newInterface ? "Interface is: New" : "Interface is: Old");
    LogLine(__LINE__) << "Assigning pointers to functions";
    void* request = host.dlsym(m_handle, Health::IOCTL_ENTRY);
    if (newInterface)
        m_newRequest = reinterpret_cast<Health::IoctlRequest>(request);
    else
        m_oldRequest = reinterpret_cast<Health::OldIoctlRequest>(request);
    pfn_qvOpenRequest = reinterpret_cast<Health::OpenRequest>(host.dlsym(m_handle, Health::OPEN_ENTRY));
    pfn_qvCloseRequest = reinterpret_cast<Health::CloseRequest>(host.dlsym(m_handle, Health::CLOSE_ENTRY));
    LogLine(__LINE__) << "Pointer assignment complete\n";
    return request != nullptr && pfn_qvOpenRequest.load() != nullptr && pfn_qvCloseRequest.load() != nullptr;
}

int EV::ioctl(unsigned int channel, unsigned int code, Health::EV_IOCTL_STRUCT* record)
{
    if (m_majorVersion < newInterfaceVersion) {
        const int result = m_oldRequest != nullptr ? m_oldRequest(channel, code, record) : -1;
        LogLine(__LINE__) << "Calling ioctl using old interface";
        return result;
    }
    const unsigned size = record != nullptr ? sizeof *record : 0;
    const int result = m_newRequest != nullptr ? m_newRequest(channel, code, record, size) : -1;
    LogLine(__LINE__) << "Calling ioctl using new interface";
    return result;
}

bool EV::readEVInfo(const char* name, char* buffer, int length)
{
    return readEVFromHardware(name, buffer, length);
}

bool EV::readEVFromHardware(const char* name, char* buffer, int length)
{
    if (name == nullptr)
        return false;
    const Channel channel;
    if (!channel.isOpen())
        return false;
    const int asked = requestedLength(length);
    const std::size_t room = roomFor(length);
    Health::EV_IOCTL_STRUCT first = requestFor(name, asked);
    if (ioctl(channel.handle(), Health::READ_VARIABLE, &first) != 0)
        return false;
    std::size_t valueLength = std::min<std::size_t>(first.length, static_cast<std::size_t>(asked));
    if (first.length == static_cast<std::uint32_t>(asked)) {
        // The driver reports the length asked for: the value's real length is where the answer
        // into a zeroed area and the answer into an area of 0xFF bytes part.
        Health::EV_IOCTL_STRUCT second = requestFor(name, asked, 0xFF);
        if (ioctl(channel.handle(), Health::READ_VARIABLE, &second) == 0)
            valueLength = static_cast<std::size_t>(
                std::mismatch(first.value, first.value + asked, second.value).first - first.value);
    }
    std::memcpy(buffer, first.value, std::min(valueLength, room));
    return true;
}

bool EV::writeEVToHardware(const char* name, const char* value, int length)
{
    if (name == nullptr)
        return false;
    const Channel channel;
    if (!channel.isOpen())
        return false;
    const std::size_t count = roomFor(length);
    Health::EV_IOCTL_STRUCT record = requestFor(name, static_cast<int>(count));
    if (count > 0)
        std::memcpy(record.value, value, count);
    return ioctl(channel.handle(), Health::WRITE_VARIABLE, &record) == 0;
}

void EV::convertHexText(const char* text, std::uint8_t* area, std::size_t size)
{
    std::size_t stored = 0;
    for (const char* pair = text + 2; *pair != '\0' && stored < size; pair += pair[1] == '\0' ? 1 : 2) {
        const char digits[3] = {pair[0], pair[1] == '\0' ? '\0' : pair[1], '\0'};
        const auto byte = static_cast<std::uint8_t>(std::strtoul(digits, nullptr, 16));
        if (byte != 0)
            area[stored++] = byte;
    }
}

bool EV::writeEVInfo(const char* name, const char* value, int length)
{
    char scratch[1];
    if (value == nullptr || !readEVInfo(name, scratch, 1))
        return false;
    if (std::strncmp(value, "0x", 2) != 0)
        return writeEVToHardware(name, value, length);
    std::uint8_t converted[Health::VALUE_SIZE] = {};
    convertHexText(value, converted, sizeof converted);
    return writeEVToHardware(name, reinterpret_cast<const char*>(converted), length);
}
