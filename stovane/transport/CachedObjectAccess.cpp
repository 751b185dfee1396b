#include "transport/CachedObjectAccess.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CacheSettings.h"
#include "transport/CacheStore.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"

#include <algorithm>
#include <cstring>

namespace CacheMod {

namespace {

// The "HostArray" class opened with the rescan flag: its handles mark the first discovery.
constexpr std::uint32_t FIRST_DISCOVERY_CLASS = ReveVad::ObjectType::hostArray | ReveVad::rescanFlag;

// The type an open passes on: a class rescan on the root reaches the library once per type.
std::uint32_t typeToOpen(IMHandle handle, std::uint32_t objectType)
{
    if (!isCacheModEnabled() || handle != 0 || (objectType & ReveVad::rescanFlag) == 0)
        return objectType;
    const std::uint32_t key = ReveVad::withoutRescanFlag(objectType);
    const bool added = cacheStore().rescannedObjectTypes.insert(key).second;
    return added ? objectType : key;
}

void completeFirstDiscovery(IMHandle handle)
{
    CacheStore& store = cacheStore();
    if (store.firstDiscoveryHasRun)
        return;
    const auto& handles = store.firstDiscoveryHandles;
    if (std::find(handles.begin(), handles.end(), handle) == handles.end())
        return;
    setRescanDuringDiscovery(false);
    store.firstDiscoveryHasRun = true;
}

void recordEnumeration(IMHandle handle, std::uint32_t objectType, std::int32_t index, IMHandle found)
{
    completeFirstDiscovery(handle);
    HandleTree& tree = cacheStore().handleTree;
    tree.recordChild(handle, objectType, index, found);
    if (tree.isKey(found))
        return;
    cacheModAddDeviceState(found);
    tree.addKey(found);
}

// The state whose stored information records answer for the handle, or null.
_CACHE_STATE* cachingState(IMHandle handle)
{
    if (!isCacheModEnabled())
        return nullptr;
    _CACHE_STATE* state = findCacheState(handle);
    return state != nullptr && state->cacheEnabled ? state : nullptr;
}

} // namespace

std::uint32_t cacheModOpenObject(IMHandle handle, std::uint32_t objectType, IMHandle* opened, void* buffer,
                                 std::uint32_t* bufferSize)
{
    const TransportLock lock;
    const std::uint32_t result =
        callReveVadOpenObject(handle, typeToOpen(handle, objectType), opened, buffer, bufferSize);
    CacheStore& store = cacheStore();
    if (isCacheModEnabled() && result == ReveVad::Result::success && !store.firstDiscoveryHasRun &&
        objectType == FIRST_DISCOVERY_CLASS && opened != nullptr)
        store.firstDiscoveryHandles.push_back(*opened);
    return result;
}

std::uint32_t cacheModEnumObject(IMHandle handle, std::uint32_t objectType, std::int32_t index, IMHandle* found,
                                 void* buffer, std::uint32_t* bufferSize)
{
    const TransportLock lock;
    const std::uint32_t result = callReveVadEnumObject(handle, objectType, index, found, buffer, bufferSize);
    if (isCacheModEnabled() && result == ReveVad::Result::success && found != nullptr)
        recordEnumeration(handle, objectType, index, *found);
    return result;
}

std::uint32_t cacheModGetObjectInfo(IMHandle handle, std::int32_t infoCode, std::int32_t subCode, void* buffer,
                                    std::uint32_t* bufferSize)
{
    const TransportLock lock;
    _CACHE_STATE* state = cachingState(handle);
    if (state == nullptr || buffer == nullptr || bufferSize == nullptr)
        return callReveVadGetObjectInfo(handle, infoCode, subCode, buffer, bufferSize);
    const std::uint32_t capacity = *bufferSize;
    const auto stored = state->imReadCache.find(infoCode);
    if (stored != state->imReadCache.end() && stored->second.data.size() == capacity) {
        std::memcpy(buffer, stored->second.data.data(), capacity);
        return ReveVad::Result::success;
    }
    const std::uint32_t result = callReveVadGetObjectInfo(handle, infoCode, subCode, buffer, bufferSize);
    if (result != ReveVad::Result::success)
        return result;
    // A size reported beyond the buffer is not trusted past the buffer's end.
    const std::uint32_t written = std::min(*bufferSize, capacity);
    state->imReadCache[infoCode].data.assign(static_cast<const char*>(buffer), written);
    return ReveVad::Result::success;
}

std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::int32_t setCode, std::int32_t subCode, void* buffer,
                                    std::uint32_t* bufferSize)
{
    const TransportLock lock;
    cacheModNoteChangeSent();
    return callReveVadSetObjectInfo(handle, setCode, subCode, buffer, bufferSize);
}

} // namespace CacheMod
