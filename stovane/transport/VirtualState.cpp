#include "transport/VirtualState.h"

#include "common/DebugLog.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/CacheSettings.h"
#include "transport/CacheStore.h"
#include "transport/InformationManagerBinding.h"
#include "transport/SenseData.h"
#include "transport/TransportLock.h"

#include <array>
#include <vector>

namespace CacheMod {

namespace {

constexpr std::uint32_t NOTHING_TO_ACT_ON = 0x8000000E;

ReveVad::REVEVAD_TOLK_REQUEST heldWriteRequest(TolkCacheKey key, std::vector<std::uint8_t>& data,
                                               const _TOLK_WRITE_CACHE& write,
                                               std::array<std::uint8_t, SenseData::SENSE_BUFFER_SIZE>& sense)
{
    ReveVad::REVEVAD_TOLK_REQUEST request{};
    request.command = tolkCacheKeyOpcode(key);
    request.commandAddress = tolkCacheKeyAddress(key);
    request.unitSelector = tolkCacheKeyDriveField(key);
    request.dataBuffer = data.empty() ? nullptr : data.data();
    request.dataLength = static_cast<std::uint32_t>(data.size());
    request.senseBuffer = sense.data();
    request.senseLength = static_cast<std::uint32_t>(sense.size());
    request.transferLength = write.transferSize;
    return request;
}

std::uint32_t sendHeldWrite(IMHandle handle, TolkCacheKey key, const _TOLK_WRITE_CACHE& write)
{
    std::vector<std::uint8_t> data(write.data.begin(), write.data.end());
    std::array<std::uint8_t, SenseData::SENSE_BUFFER_SIZE> sense{};
    ReveVad::REVEVAD_TOLK_REQUEST request = heldWriteRequest(key, data, write, sense);
    std::uint32_t size = sizeof(request);
    return callReveVadControlObject(handle, static_cast<std::int32_t>(ReveVad::ControlCode::tolkRequest),
                                    ReveVad::Direction::toDevice, &request, &size, nullptr, 0);
}

void logDroppedWrites(IMHandle handle, std::uint32_t result, TolkWriteCache::const_iterator refused,
                      TolkWriteCache::const_iterator end)
{
    Common::DebugLog log;
    log.printf("Saving the virtual state of handle %u stopped with 0x%08X; held writes dropped:", handle, result);
    for (auto write = refused; write != end; ++write) {
        log.printf("  opcode 0x%02X address 0x%08X drive field 0x%04X", tolkCacheKeyOpcode(write->first),
                   tolkCacheKeyAddress(write->first), tolkCacheKeyDriveField(write->first));
    }
}

std::uint32_t sendHeldWrites(IMHandle handle, const TolkWriteCache& writes)
{
    for (auto write = writes.begin(); write != writes.end(); ++write) {
        const std::uint32_t result = sendHeldWrite(handle, write->first, write->second);
        if (result != ReveVad::Result::success) {
            logDroppedWrites(handle, result, write, writes.end());
            return result;
        }
    }
    return ReveVad::Result::success;
}

void pushSnapshots(IMHandle handle)
{
    _CACHE_STATE* state = findCacheState(handle);
    if (state == nullptr)
        return;
    if (state->cacheEnabled)
        state->forEachCache([](auto& cache, auto& snapshots) { snapshots.push_front(cache); });
    cacheStore().handleTree.forEachChild(handle, pushSnapshots);
}

void restoreSnapshots(IMHandle handle)
{
    _CACHE_STATE* state = findCacheState(handle);
    if (state == nullptr)
        return;
    if (!state->tolkReadSnapshots.empty()) {
        state->forEachCache([](auto& cache, auto& snapshots) {
            cache = std::move(snapshots.front());
            snapshots.pop_front();
        });
    }
    cacheStore().handleTree.forEachChild(handle, restoreSnapshots);
}

} // namespace

std::uint32_t cacheModGetUnsavedCommandCount(IMHandle handle, std::uint16_t* indicator)
{
    if (indicator == nullptr)
        return ReveVad::Result::invalidRequest;
    const TransportLock lock;
    const _CACHE_STATE* state = findCacheState(handle);
    if (state == nullptr)
        return ReveVad::Result::invalidHandle;
    if (!isVirtualStateEnabled())
        return ReveVad::Result::notSupported;
    *indicator = state->heldWriteCount() != 0 ? 1 : 0;
    return ReveVad::Result::success;
}

std::uint32_t cacheModSaveVirtualState(IMHandle handle)
{
    const TransportLock lock;
    std::uint32_t result = ReveVad::Result::success;
    if (const _CACHE_STATE* state = findCacheState(handle)) {
        const TolkWriteCache writes = state->tolkWriteCache;
        result = sendHeldWrites(handle, writes);
    }
    cacheModInvalidateDevice(handle, true);
    return result;
}

std::uint32_t cacheModBeginTransaction(IMHandle handle)
{
    const TransportLock lock;
    const _CACHE_STATE* state = findCacheState(handle);
    if (state == nullptr)
        return ReveVad::Result::invalidHandle;
    if (!state->cacheEnabled)
        return NOTHING_TO_ACT_ON;
    pushSnapshots(handle);
    return ReveVad::Result::success;
}

std::uint32_t cacheModRollbackTransaction(IMHandle handle)
{
    const TransportLock lock;
    const _CACHE_STATE* state = findCacheState(handle);
    if (state == nullptr)
        return ReveVad::Result::invalidHandle;
    if (state->tolkReadSnapshots.empty())
        return NOTHING_TO_ACT_ON;
    restoreSnapshots(handle);
    return ReveVad::Result::success;
}

std::uint32_t cacheModGetTransactionCount(IMHandle handle, std::uint32_t* count)
{
    const TransportLock lock;
    const _CACHE_STATE* state = findCacheState(handle);
    if (state == nullptr)
        return ReveVad::Result::invalidHandle;
    if (count != nullptr)
        *count = static_cast<std::uint32_t>(state->tolkReadSnapshots.size());
    return ReveVad::Result::success;
}

} // namespace CacheMod
