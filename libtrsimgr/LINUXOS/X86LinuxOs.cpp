#include "libtrsimgr/LINUXOS/X86LinuxOs.h"

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/LINUXOS/RomCalls.h"

namespace OperatingSystem {

X86LinuxOs::X86LinuxOs(bool& ok) : DefaultLinux(ok)
{
    if (!ok)
        return;
    std::lock_guard<std::mutex> lock(romInitialization());
    if (isRomInitialized)
        return;
    romcall_init(&ri, RomSkip::evsService);
    LogLine(__LINE__) << "32-bit lib in-use: " << "ROM initialized";
    isRomInitialized = true;
}

X86LinuxOs::~X86LinuxOs() = default;

} // namespace OperatingSystem
