#include "simulator/devices/standins/HealthLibraryStandIn.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/kernel/HealthDriverInterface.h"

namespace Simulator {

namespace {

namespace Health = Kernel::Health;

constexpr int channelOpened = 3;
constexpr int requestFailed = 5;

std::atomic<const VariableAccess*>& connected()
{
    static std::atomic<const VariableAccess*> variables{nullptr};
    return variables;
}

int handleMarker;

int standInOpen(const char* path, int mode)
{
    if (connected().load() == nullptr || path == nullptr || std::strcmp(path, Health::NODE_PATH) != 0 ||
        mode != Health::OPEN_MODE)
        return -1;
    return channelOpened;
}

int request(unsigned channel, unsigned code, void* record)
{
    const VariableAccess* variables = connected().load();
    if (variables == nullptr || static_cast<int>(channel) != channelOpened || record == nullptr)
        return requestFailed;
    auto& ioctl = *static_cast<Health::EV_IOCTL_STRUCT*>(record);
    const std::string name(ioctl.name, strnlen(ioctl.name, sizeof ioctl.name));
    const std::size_t length = std::min<std::size_t>(ioctl.length, Health::VALUE_SIZE);
    if (code == Health::WRITE_VARIABLE)
        return variables->write(name, std::string(reinterpret_cast<const char*>(ioctl.value), length)) ? 0 : requestFailed;
    if (code != Health::READ_VARIABLE)
        return requestFailed;
    const std::optional<std::string> value = variables->read(name);
    if (!value)
        return requestFailed;
    std::memcpy(ioctl.value, value->data(), std::min(length, value->size()));
    ioctl.length = static_cast<std::uint32_t>(std::min(length, value->size()));
    return 0;
}

int standInOldIoctl(unsigned channel, unsigned code, void* record) { return request(channel, code, record); }

int standInIoctl(unsigned channel, unsigned code, void* record, unsigned size)
{
    if (record != nullptr && size != sizeof(Health::EV_IOCTL_STRUCT))
        return requestFailed;
    return request(channel, code, record);
}

void standInClose(unsigned) {}

} // namespace

void* HealthLibraryStandIn::handle() { return &handleMarker; }

void* HealthLibraryStandIn::entry(const std::string& name, int majorVersion)
{
    if (name == Health::OPEN_ENTRY)
        return reinterpret_cast<void*>(&standInOpen);
    if (name == Health::CLOSE_ENTRY)
        return reinterpret_cast<void*>(&standInClose);
    if (name != Health::IOCTL_ENTRY)
        return nullptr;
    return majorVersion >= 3 ? reinterpret_cast<void*>(&standInIoctl) : reinterpret_cast<void*>(&standInOldIoctl);
}

void HealthLibraryStandIn::connect(const VariableAccess* variables) { connected().store(variables); }

} // namespace Simulator
