#include "transport/InformationManagerBinding.h"

#include "common/SystemEVLibrary.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "platform/Host.h"
#include "transport/CommandCacheRouter.h"
#include "transport/LibraryHandles.h"
#include "transport/LibraryLocation.h"
#include "transport/TransportLock.h"

#include <array>
#include <dlfcn.h>

namespace {

// The entries in the order the binding looks them up; the first eleven are required.
enum Entry : std::size_t {
    INIT_STATUS,
    OPEN_OBJECT,
    CLOSE_OBJECT,
    ENUM_OBJECT,
    GET_OBJECT_INFO,
    SET_OBJECT_INFO,
    CONTROL_OBJECT,
    UNREGISTER_OBJECT,
    REGISTER_OBJECT,
    LOCK_OBJECT,
    UNLOCK_OBJECT,
    GET_VERSION,
    OPTION,
    SUPPORTS_EVS,
    ENTRY_COUNT
};

constexpr std::size_t REQUIRED_ENTRY_COUNT = UNLOCK_OBJECT + 1;

constexpr std::array<const char*, ENTRY_COUNT> ENTRY_NAMES = {
    "ReveVadInitStatus",      "ReveVadOpenObject",      "ReveVadCloseObject",   "ReveVadEnumObject",
    "ReveVadGetObjectInfo",   "ReveVadSetObjectInfo",   "ReveVadControlObject", "ReveVadUnregisterObject",
    "ReveVadRegisterObject",  "ReveVadLockObject",      "ReveVadUnlockObject",  "ReveVadGetVersion",
    "ReveVadOption",          "ReveVadSupportsEVs"};

constexpr std::uint32_t NO_CACHE_FILE = 0x80000000;

// The entry addresses, null until bound; never unbound.
std::array<void*, ENTRY_COUNT>& entries()
{
    static std::array<void*, ENTRY_COUNT> addresses{};
    return addresses;
}

template <class Function>
Function entry(Entry which)
{
    return reinterpret_cast<Function>(entries()[which]);
}

bool isComplete()
{
    return entries()[UNLOCK_OBJECT] != nullptr;
}

// The system environment variable access of the common foundation reaches the library
// through this, once the binding is complete.
class BoundSystemEVLibrary : public Common::SystemEVLibrary {
public:
    std::uint32_t callReveVadControlObject(void* object, std::int32_t controlCode, std::uint32_t subCode,
                                           void* request, std::uint32_t* requestSize, void* reply,
                                           std::uint32_t replySize) override
    {
        const TransportLock lock;
        const auto control = entry<ReveVad::ControlObjectFunction>(CONTROL_OBJECT);
        if (control == nullptr)
            return ReveVad::Result::notSupported;
        return control(object, controlCode, subCode, request, requestSize, reply, replySize);
    }

    std::uint32_t callReveVadSupportsEVs() override { return ::callReveVadSupportsEVs(); }
};

BoundSystemEVLibrary g_systemEVLibrary;

void* openLibrary()
{
    for (const std::string& path : LibraryLocation::candidatePaths()) {
        void* library = Platform::host().dlopen(path.c_str(), RTLD_LAZY);
        if (library != nullptr)
            return library;
    }
    return nullptr;
}

// Looks the required names up in table order and stops at the first missing one; only a
// complete set is followed by the optional names, each stored as found.
void lookUpEntries(void* library)
{
    std::array<void*, ENTRY_COUNT>& addresses = entries();
    for (std::size_t index = 0; index < ENTRY_COUNT; ++index) {
        addresses[index] = Platform::host().dlsym(library, ENTRY_NAMES[index]);
        if (addresses[index] == nullptr && index < REQUIRED_ENTRY_COUNT)
            return;
    }
}

void bind()
{
    void* library = openLibrary();
    if (library == nullptr)
        return;
    lookUpEntries(library);
    if (!isComplete())
        return;
    Common::setSystemEVLibrary(&g_systemEVLibrary);
    installCommandCacheRouter();
}

// Calls a handle-taking entry with the handle's library object; "not supported" when the
// entry is not bound, "invalid handle" when the handle was never given out.
template <class Function, class Call>
std::uint32_t callWithObject(Entry which, IMHandle handle, Call call)
{
    const TransportLock lock;
    const auto function = entry<Function>(which);
    if (function == nullptr)
        return ReveVad::Result::notSupported;
    void* object = nullptr;
    if (!LibraryHandles::toLibrary(handle, object))
        return ReveVad::Result::invalidHandle;
    return call(function, object);
}

// The library object a caller's out-handle holds on entry, so that a call that leaves it
// unchanged hands back the same handle.
void* objectOf(const IMHandle* handle)
{
    void* object = nullptr;
    if (handle != nullptr)
        LibraryHandles::toLibrary(*handle, object);
    return object;
}

void storeHandle(IMHandle* handle, void* object)
{
    if (handle != nullptr)
        *handle = LibraryHandles::fromLibrary(object);
}

} // namespace

std::uint32_t callReveVadInitStatus()
{
    const TransportLock lock;
    if (!isComplete())
        bind();
    const auto initStatus = entry<ReveVad::InitStatusFunction>(INIT_STATUS);
    if (initStatus == nullptr)
        return ReveVad::Result::notInitialised;
    return initStatus();
}

std::uint32_t callReveVadOpenObject(IMHandle handle, std::uint32_t objectType, IMHandle* opened, void* buffer,
                                    std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::OpenObjectFunction>(OPEN_OBJECT, handle, [&](auto open, void* object) {
        void* openedObject = objectOf(opened);
        const std::uint32_t result =
            open(object, objectType, opened != nullptr ? &openedObject : nullptr, buffer, bufferSize);
        storeHandle(opened, openedObject);
        return result;
    });
}

std::uint32_t callReveVadCloseObject(IMHandle handle)
{
    return callWithObject<ReveVad::CloseObjectFunction>(CLOSE_OBJECT, handle,
                                                        [](auto close, void* object) { return close(object); });
}

std::uint32_t callReveVadEnumObject(IMHandle handle, std::uint32_t objectType, std::int32_t index, IMHandle* found,
                                    void* buffer, std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::EnumObjectFunction>(ENUM_OBJECT, handle, [&](auto enumerate, void* object) {
        void* foundObject = objectOf(found);
        const std::uint32_t result =
            enumerate(object, objectType, index, found != nullptr ? &foundObject : nullptr, buffer, bufferSize);
        storeHandle(found, foundObject);
        return result;
    });
}

std::uint32_t callReveVadGetObjectInfo(IMHandle handle, std::int32_t infoCode, std::int32_t subCode, void* buffer,
                                       std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::GetObjectInfoFunction>(GET_OBJECT_INFO, handle, [&](auto read, void* object) {
        return read(object, infoCode, subCode, buffer, bufferSize);
    });
}

std::uint32_t callReveVadSetObjectInfo(IMHandle handle, std::int32_t setCode, std::int32_t subCode, void* buffer,
                                       std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::SetObjectInfoFunction>(SET_OBJECT_INFO, handle, [&](auto write, void* object) {
        return write(object, setCode, subCode, buffer, bufferSize);
    });
}

std::uint32_t callReveVadControlObject(IMHandle handle, std::int32_t controlCode, std::uint32_t direction,
                                       void* input, std::uint32_t* inputSize, void* output,
                                       std::uint32_t outputSize)
{
    return callWithObject<ReveVad::ControlObjectFunction>(CONTROL_OBJECT, handle, [&](auto control, void* object) {
        return control(object, controlCode, direction, input, inputSize, output, outputSize);
    });
}

std::uint32_t callReveVadUnregisterObject(IMHandle handle)
{
    return callWithObject<ReveVad::UnregisterObjectFunction>(
        UNREGISTER_OBJECT, handle, [](auto unregister, void* object) { return unregister(object); });
}

std::uint32_t callReveVadRegisterObject(IMHandle handle, std::int32_t code, void* buffer, std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::RegisterObjectFunction>(
        REGISTER_OBJECT, handle, [&](auto enrol, void* object) { return enrol(object, code, buffer, bufferSize); });
}

std::uint32_t callReveVadLockObject(IMHandle handle, void* buffer, std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::LockObjectFunction>(
        LOCK_OBJECT, handle, [&](auto lockObject, void* object) { return lockObject(object, buffer, bufferSize); });
}

std::uint32_t callReveVadUnlockObject(IMHandle handle, void* buffer, std::uint32_t* bufferSize)
{
    return callWithObject<ReveVad::UnlockObjectFunction>(
        UNLOCK_OBJECT, handle, [&](auto unlock, void* object) { return unlock(object, buffer, bufferSize); });
}

bool callReveVadGetVersion(char* text, std::uint32_t size)
{
    const TransportLock lock;
    const auto getVersion = entry<ReveVad::GetVersionFunction>(GET_VERSION);
    return getVersion != nullptr && getVersion(text, size) != 0;
}

std::uint32_t callReveVadOption(std::uint32_t option, std::uint32_t* value, std::uint32_t write)
{
    const TransportLock lock;
    const auto setOption = entry<ReveVad::OptionFunction>(OPTION);
    if (setOption == nullptr)
        return ReveVad::Result::notSupported;
    return setOption(option, value, write);
}

std::uint32_t callReveVadSupportsEVs()
{
    const TransportLock lock;
    const auto supportsEVs = entry<ReveVad::SupportsEVsFunction>(SUPPORTS_EVS);
    if (supportsEVs == nullptr)
        return ReveVad::Result::notSupported;
    return supportsEVs();
}

std::uint32_t cacheModSerializeDevice(IMHandle, const char*)
{
    return NO_CACHE_FILE;
}

std::uint32_t cacheModSerializeAll(const char*)
{
    return NO_CACHE_FILE;
}
