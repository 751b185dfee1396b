#include "libtrsimgr/LINUXOS/X86LinuxOs.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/RomBuffer.h"
#include "libtrsimgr/LINUXOS/RomCalls.h"
#include "libtrsimgr/LINUXOS/SlotAndCtlrDetails.h"
#include "platform/kernel/SystemRomInterface.h"

namespace OperatingSystem {

using namespace ReveVad;

ReveVadThreadSafeSharedPtr<EV>& m_spEV()
{
    static auto* const healthDriver = new ReveVadThreadSafeSharedPtr<EV>(new EV);
    return *healthDriver;
}

namespace {

namespace Rom = Kernel::Rom;

constexpr std::size_t nameLimit = 255;
constexpr std::uint32_t romLengthLimit = 0xFFFF; // CX carries the length

int lengthOf(const REVEVAD_SYSTEM_EV_REQUEST& request)
{
    return static_cast<int>(std::min<std::uint32_t>(request.valueLength, INT_MAX));
}

} // namespace

X86LinuxOs::X86LinuxOs(bool& ok) : DefaultLinux(ok), m_useHealthDriver(false)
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

X86LinuxOs::~X86LinuxOs()
{
    std::lock_guard<std::mutex> lock(romInitialization());
    if (!isRomInitialized)
        return;
    romcall_fini(&ri);
    isRomInitialized = false;
}

std::uint32_t X86LinuxOs::read(LinuxOsPciAddress* address, REVEVAD_HOST_DEVICE_INFO* record)
{
    record->pciDomain = address->domain;
    record->pciBus = address->bus;
    record->pciDevice = static_cast<std::uint8_t>(address->devfn >> 3);
    record->pciFunction = static_cast<std::uint8_t>(address->devfn & 7);
    record->slotKind = 1;
    LogLine(__LINE__) << "Entering... x86(x64)LinuxOS::read";
    LogLine(__LINE__) << "    Slot # before GetSlotAndCtlrDetails() = " << record->slotNumber;
    CtlrDetails_t details{};
    // The identity is read in the controller's own domain: read in domain 0, a controller of
    // another domain would take the identity of whatever sits at its bus and device there.
    if (GetSlotAndCtlrDetails(address->domain, address->bus, address->devfn, &details) == 0) {
        record->slotNumber = static_cast<std::uint16_t>(details.slot);
        LogLine(__LINE__) << "    GetSlotAndCtlrDetails() found slot info.";
    }
    LogLine(__LINE__) << "    Slot # after GetSlotAndCtlrDetails()  = " << record->slotNumber;
    record->vendorId = details.vendorId;
    record->deviceId = details.deviceId;
    record->classCode = details.classCode;
    record->boardId = std::uint32_t{details.subsystemVendorId} << 16 | details.subsystemId;
    return Result::success;
}

std::uint32_t X86LinuxOs::write(void*, SystemEVRequestStruct* request)
{
    if (request == nullptr || request->request == nullptr || request->request->variableName == nullptr)
        return Result::notSupported;
    const bool writing = request->operation == systemEVWrite;
    return m_useHealthDriver ? healthDriverRequest(writing, *request->request) : romRequest(writing, *request->request);
}

std::uint32_t X86LinuxOs::healthDriverRequest(bool writing, REVEVAD_SYSTEM_EV_REQUEST& request)
{
    EV& ev = *m_spEV();
    if (!ev.isSupported()) {
        LogLine(__LINE__) << "The health driver isn't present.";
        return Result::notSupported;
    }
    auto* value = static_cast<char*>(request.valueBuffer);
    bool done = false;
    if (writing) {
        LogLine(__LINE__) << "Attempting EV write for: " << request.variableName;
        done = ev.writeEVInfo(request.variableName, value, lengthOf(request));
    } else {
        LogLine(__LINE__) << "Attempting EV read for: " << request.variableName;
        done = ev.readEVInfo(request.variableName, value, lengthOf(request));
    }
    if (!done) {
        LogLine(__LINE__) << request.variableName
                          << " --> Error: EV does not exist or error occurred with call to health driver.";
        return Result::notSupported;
    }
    LogLine(__LINE__) << "...Successful";
    return Result::success;
}

// The name and the value travel in memory that the ROM's 32-bit registers reach; a value
// read comes back into the caller's buffer only when the call succeeded.
std::uint32_t X86LinuxOs::romRequest(bool writing, REVEVAD_SYSTEM_EV_REQUEST& request)
{
    if (!isRomInitialized || ri.int15Entry == nullptr)
        return Result::notSupported;
    LogLine(__LINE__) << "Attempting EV command via ROM call";
    const std::uint32_t length = std::min(request.valueLength, romLengthLimit);
    const std::size_t nameLength = strnlen(request.variableName, nameLimit);
    RomBuffer name(nameLength + 1);
    RomBuffer value(length);
    if (name.data() == nullptr || value.data() == nullptr || (length > 0 && request.valueBuffer == nullptr))
        return Result::notSupported;
    std::memcpy(name.data(), request.variableName, nameLength);
    if (writing && length > 0)
        std::memcpy(value.data(), request.valueBuffer, length);
    Rom::Registers registers{};
    registers.eax = writing ? Rom::WRITE_VARIABLE : Rom::READ_VARIABLE;
    registers.ecx = length;
    registers.esi = name.address();
    registers.edi = value.address();
    if (do_rom_call(&ri, &registers, ri.int15Entry, Rom::CALL_INTERRUPT) != 0) {
        LogLine(__LINE__) << "...Failed";
        return Result::notSupported;
    }
    if (!writing && length > 0)
        std::memcpy(request.valueBuffer, value.data(), length);
    LogLine(__LINE__) << "...Successful";
    return Result::success;
}

} // namespace OperatingSystem
