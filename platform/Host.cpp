#include "platform/Host.h"

#include <atomic>

#include "platform/RealHostIo.h"

namespace Platform {

namespace {

RealHostIo& realHost()
{
    static RealHostIo instance;
    return instance;
}

std::atomic<HostIo*>& current()
{
    static std::atomic<HostIo*> installed{&realHost()};
    return installed;
}

} // namespace

HostIo& host() { return *current().load(); }

HostIo* setHost(HostIo* io)
{
    return current().exchange(io != nullptr ? io : &realHost());
}

} // namespace Platform
