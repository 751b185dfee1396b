#include "libtrsimgr/LINUXOS/RomCalls.h"

rominfo_t ri{};
std::atomic<bool> isRomInitialized{false};

std::mutex& romInitialization()
{
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

int romcall_init(rominfo_t*, std::uint32_t)
{
    return -1;
}
