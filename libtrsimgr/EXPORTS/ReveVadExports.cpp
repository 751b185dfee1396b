// The exported functions of the library. Their declarations get default visibility here;
// everything else of the library is hidden.
#pragma GCC visibility push(default)
#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#pragma GCC visibility pop

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "libtrsimgr/BUSINESS/ReveVadRoot.h"
#include "libtrsimgr/DATA/LibraryVersion.h"
#include "libtrsimgr/LINUXOS/OsInstance.h"
#include "libtrsimgr/LINUXOS/RomCalls.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;

namespace {

// Set by ReveVadInitStatus: the tree is torn down at exit.
std::atomic<bool> isRootInitialized{false};

// At exit the event thread is stopped in every case, so that it never runs into the process's
// exit; the tree is torn down only when ReveVadInitStatus ran.
void CleanUp()
{
    if (isRootInitialized.load())
        ReveVadRoot::Destroy();
    else
        ReveVadRoot::StopEvents();
}

// Resolves a handle (null: the root) and calls `call` on its object when the handle is a
// live object of the tree; 0x80000008 otherwise, without touching the object or an argument.
template <class Call>
std::uint32_t withObject(void* handle, Call call)
{
    void* resolved = handle;
    if (resolved == nullptr) {
        ReveVadRoot* root = ReveVadRoot::instance();
        resolved = root != nullptr ? root->ReveVadAPIInterface::handle() : nullptr;
    }
    if (!ReveVadAPIInterface::isValidHandle(resolved))
        return Result::invalidHandle;
    return call(*ReveVadAPIInterface::fromHandle(resolved));
}

bool probeSystemEVs()
{
    std::lock_guard<std::mutex> lock(romInitialization());
    if (!isRomInitialized.load()) {
        std::memset(&ri, 0, sizeof ri);
        if (romcall_init(&ri, 0) != 0)
            return false;
        isRomInitialized = true;
    }
    return ri.evPresent == 1;
}

// The library's start-up at load: the operating-system choice is installed and the clean-up
// registered.
const bool started = [] {
    OperatingSystem::OsInterface::setSource(&OperatingSystem::OsInstance);
    revevad_init();
    return true;
}();

} // namespace

extern "C" {

std::uint32_t ReveVadInitStatus()
{
    isRootInitialized = true;
    return ReveVadRoot::instance() != nullptr ? Result::success : Result::notInitialised;
}

std::uint32_t ReveVadOpenObject(void* handle, std::uint32_t objectType, void** opened, void* reserved,
                                std::uint32_t* reservedSize)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) {
        return object.ReveVadOpenObject(objectType, opened, reserved, reservedSize);
    });
}

std::uint32_t ReveVadCloseObject(void* handle)
{
    return withObject(handle, [](ReveVadAPIInterface& object) { return object.ReveVadCloseObject(); });
}

std::uint32_t ReveVadEnumObject(void* handle, std::uint32_t objectType, std::int32_t index, void** found,
                                void* reserved, std::uint32_t* reservedSize)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) {
        return object.ReveVadEnumObject(objectType, index, found, reserved, reservedSize);
    });
}

std::uint32_t ReveVadGetObjectInfo(void* handle, std::int32_t infoCode, std::int32_t subCode, void* buffer,
                                   std::uint32_t* size)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) {
        return object.ReveVadGetObjectInfo(infoCode, subCode, buffer, size);
    });
}

std::uint32_t ReveVadSetObjectInfo(void* handle, std::int32_t setCode, std::int32_t subCode, void* buffer,
                                   std::uint32_t* size)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) {
        return object.ReveVadSetObjectInfo(setCode, subCode, buffer, size);
    });
}

std::uint32_t ReveVadControlObject(void* handle, std::int32_t controlCode, std::uint32_t subCode, void* request,
                                   std::uint32_t* requestSize, void* reply, std::uint32_t replySize)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) {
        return object.ReveVadControlObject(controlCode, subCode, request, requestSize, reply, &replySize);
    });
}

std::uint32_t ReveVadLockObject(void* handle, void* buffer, std::uint32_t* size)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) { return object.ReveVadLockObject(buffer, size); });
}

std::uint32_t ReveVadUnlockObject(void* handle, void* buffer, std::uint32_t* size)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) { return object.ReveVadUnlockObject(buffer, size); });
}

std::uint32_t ReveVadRegisterObject(void* handle, std::int32_t code, void* buffer, std::uint32_t* size)
{
    return withObject(handle, [&](ReveVadAPIInterface& object) {
        return object.ReveVadRegisterObject(code, buffer, size);
    });
}

std::uint32_t ReveVadUnregisterObject(void* handle)
{
    return withObject(handle, [](ReveVadAPIInterface& object) { return object.ReveVadUnregisterObject(); });
}

std::uint32_t ReveVadGetVersion(char* text, std::uint32_t size)
{
    return LibraryVersion::write(text, size) ? 1 : 0;
}

std::uint32_t ReveVadOption(std::uint32_t, std::uint32_t*, std::uint32_t)
{
    return Result::notSupported;
}

std::uint32_t ReveVadSupportsEVs()
{
    static const bool supported = probeSystemEVs();
    return supported ? Result::success : Result::notSupported;
}

int revevad_init()
{
    static const int registered = std::atexit(CleanUp);
    return registered;
}

} // extern "C"
