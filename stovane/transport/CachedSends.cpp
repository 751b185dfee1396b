#include "transport/CachedSends.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/CacheReadingPoints.h"
#include "transport/CacheSettings.h"
#include "transport/CacheStore.h"
#include "transport/CommandEmulation.h"
#include "transport/CommandRouter.h"
#include "transport/CommandStatus.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"
#include "transport/VirtualState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace CacheMod {

namespace {

// Controller writes sent on in the virtual state while nothing is held: reorder logical
// drives, disable the partner controller, pause and resume background activity, flush or
// disable the cache, start a drive erase, fail a physical drive, and 0x40, 0xD2, 0xD3, 0xF7.
constexpr std::uint8_t VIRTUAL_STATE_PASS_THROUGH[] = {0x40, 0x56, 0x89, 0x98, 0x99, 0xC2,
                                                       0xD2, 0xD3, 0xE4, 0xF1, 0xF7};

// Fields of a stored reply that a refresh copies, by opcode: offset and width.
struct RefreshedField {
    std::uint8_t opcode;
    std::size_t offset;
    std::size_t width;
};

constexpr RefreshedField REFRESHED_FIELDS[] = {
    {0x12, 421, 4}, {0x12, 988, 4}, {0x12, 992, 4}, {0x72, 0, 2}, {0x72, 2, 2},
};
// The surface-analysis status is refreshed whole, when both replies are the same size.
constexpr std::uint8_t REFRESHED_WHOLE = 0x70;

// SCSI directions of the message forms, sent on untouched.
constexpr std::uint32_t MESSAGE_DIRECTION_BITS = 0x10 | 0x40;

struct Send {
    IMHandle handle;
    std::uint32_t controlCode;
    std::uint32_t direction;
    void* input;
    std::uint32_t* inputSize;
    void* output;
    std::uint32_t outputSize;

    std::uint32_t operator()() const
    {
        return callReveVadControlObject(handle, static_cast<std::int32_t>(controlCode), direction, input, inputSize,
                                        output, outputSize);
    }
};

void invalidate(IMHandle handle)
{
    cacheModInvalidateDevice(resolveCacheHandle(handle), true);
}

std::uint32_t invalidateAndSend(const Send& send)
{
    invalidate(send.handle);
    return send();
}

// The request record, when the caller handed a whole one.
template <class Record>
Record* recordOf(void* input, const std::uint32_t* inputSize)
{
    if (input == nullptr || inputSize == nullptr || *inputSize < sizeof(Record))
        return nullptr;
    return static_cast<Record*>(input);
}

std::string bytesOf(const void* buffer, std::uint32_t length)
{
    if (buffer == nullptr || length == 0)
        return {};
    return std::string(static_cast<const char*>(buffer), length);
}

// The buffers of a request can take a stored reply: a length is never given without a buffer.
bool buffersUsable(const void* data, std::uint32_t dataLength, const void* sense, std::uint32_t senseLength)
{
    return (data != nullptr || dataLength == 0) && (sense != nullptr || senseLength == 0);
}

// Copies a stored reply into the request's buffers. A stored reply longer than asked for
// answers with a zeroed sense buffer, SCSI status 0 and command status "data overrun".
template <class Stored, class Record>
void answerFromStore(const Stored& stored, Record& record, void* data, std::uint32_t dataLength)
{
    if (dataLength != 0)
        std::memcpy(data, stored.data.data(), dataLength);
    if (stored.data.size() == dataLength) {
        if (!stored.sense.empty())
            std::memcpy(record.senseBuffer, stored.sense.data(), stored.sense.size());
        record.scsiStatus = stored.scsiStatus;
        record.commandStatus = stored.commandStatus;
        return;
    }
    if (record.senseLength != 0)
        std::memset(record.senseBuffer, 0, record.senseLength);
    record.scsiStatus = 0;
    record.commandStatus = CommandStatus::DATA_OVERRUN;
}

template <class Stored, class Record>
bool isHit(const Stored& stored, const Record& record)
{
    return stored.data.size() >= record.dataLength && stored.sense.size() == record.senseLength &&
           buffersUsable(record.dataBuffer, record.dataLength, record.senseBuffer, record.senseLength);
}

_TOLK_READ_CACHE tolkReplyOf(const ReveVad::REVEVAD_TOLK_REQUEST& record)
{
    return {bytesOf(record.dataBuffer, record.dataLength), bytesOf(record.senseBuffer, record.senseLength),
            record.transferLength, record.scsiStatus, record.commandStatus};
}

_SCSI_READ_CACHE scsiReplyOf(const ReveVad::REVEVAD_SCSI_REQUEST& record)
{
    return {bytesOf(record.dataBuffer, record.dataLength), bytesOf(record.senseBuffer, record.senseLength),
            record.scsiStatus, record.commandStatus};
}

// The cache state that serves the handle, or null when its requests pass straight on.
_CACHE_STATE* servingState(IMHandle handle)
{
    _CACHE_STATE* state = findCacheState(handle);
    return state != nullptr && state->cacheEnabled ? state : nullptr;
}

std::uint32_t tolkRead(_CACHE_STATE& state, ReveVad::REVEVAD_TOLK_REQUEST& record, std::uint32_t flags,
                       const Send& send)
{
    TolkCacheKey key = 0;
    makeTolkCacheKey(key, record.command & 0xFF, record.commandAddress, record.unitSelector & 0xFFFF);
    if ((flags & CommandRouter::FLAG_BYPASS_CACHE) == 0) {
        const auto stored = state.tolkReadCache.find(key);
        if (stored != state.tolkReadCache.end() && isHit(stored->second, record) &&
            stored->second.transferSize == record.transferLength) {
            answerFromStore(stored->second, record, record.dataBuffer, record.dataLength);
            return ReveVad::Result::success;
        }
    }
    const std::uint32_t result = send();
    if (result != ReveVad::Result::success || (flags & CommandRouter::FLAG_NO_STORE) != 0)
        return result;
    if ((flags & CommandRouter::FLAG_UPDATE_CACHED) != 0) {
        const auto stored = state.tolkReadCache.find(key);
        if (stored != state.tolkReadCache.end())
            refreshCachedTolkReply(key, stored->second.data, static_cast<const std::uint8_t*>(record.dataBuffer),
                                   record.dataBuffer != nullptr ? record.dataLength : 0);
        return result;
    }
    state.tolkReadCache[key] = tolkReplyOf(record);
    return result;
}

bool isVirtualStatePassThrough(std::uint8_t opcode)
{
    return std::find(std::begin(VIRTUAL_STATE_PASS_THROUGH), std::end(VIRTUAL_STATE_PASS_THROUGH), opcode) !=
           std::end(VIRTUAL_STATE_PASS_THROUGH);
}

bool holdsUnsavedCommands(IMHandle handle)
{
    std::uint16_t indicator = 0;
    return cacheModGetUnsavedCommandCount(handle, &indicator) != ReveVad::Result::success || indicator != 0;
}

std::uint32_t tolkVirtualWrite(IMHandle handle, ReveVad::REVEVAD_TOLK_REQUEST& record, const Send& send)
{
    const auto opcode = static_cast<std::uint8_t>(record.command);
    if (const EmulationHandler handler = emulationHandlerFor(opcode))
        return handler(resolveCacheHandle(handle), handle, record) ? ReveVad::Result::success
                                                                    : ReveVad::Result::notSupported;
    if (holdsUnsavedCommands(handle) || !isVirtualStatePassThrough(opcode))
        return ReveVad::Result::notSupported;
    return send();
}

std::uint32_t tolkWrite(IMHandle handle, ReveVad::REVEVAD_TOLK_REQUEST& record, std::uint32_t flags,
                        const Send& send)
{
    if ((flags & CommandRouter::FLAG_BYPASS_CACHE) != 0)
        return send();
    if (!isVirtualStateEnabled())
        return invalidateAndSend(send);
    return tolkVirtualWrite(handle, record, send);
}

std::uint32_t scsiRead(_CACHE_STATE& state, ReveVad::REVEVAD_SCSI_REQUEST& record, std::uint32_t flags,
                       const Send& send)
{
    _SCSI_KEY key;
    if (!makeScsiCacheKey(key, record.cdb, static_cast<std::uint8_t>(record.cdbLength)))
        return send();
    if ((flags & CommandRouter::FLAG_BYPASS_CACHE) == 0) {
        const auto stored = state.scsiReadCache.find(key);
        if (stored != state.scsiReadCache.end() && isHit(stored->second, record)) {
            answerFromStore(stored->second, record, record.dataBuffer, record.dataLength);
            return ReveVad::Result::success;
        }
    }
    const std::uint32_t result = send();
    if (result != ReveVad::Result::success || (flags & CommandRouter::FLAG_NO_STORE) != 0)
        return result;
    state.scsiReadCache[key] = scsiReplyOf(record);
    return result;
}

// Hands a whole request record of a handle whose cache is on to the cached path; anything
// else is sent as it is.
template <class Record, class CachedPath>
std::uint32_t throughCache(const Send& send, CachedPath cachedPath)
{
    _CACHE_STATE* state = servingState(send.handle);
    auto* record = recordOf<Record>(send.input, send.inputSize);
    if (state == nullptr || record == nullptr)
        return send();
    return cachedPath(*state, *record);
}

} // namespace

std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t direction,
                                    std::uint32_t flags, void* input, std::uint32_t* inputSize, void* output,
                                    std::uint32_t outputSize)
{
    const TransportLock lock;
    if (direction != ReveVad::Direction::fromDevice)
        cacheModNoteChangeSent();
    if (isCacheModEnabled() && controlCode == ReveVad::ControlCode::tolkRequest)
        return cacheModTolkControlObject(handle, direction, flags, input, inputSize, output, outputSize);
    if (isCacheModEnabled() && controlCode == ReveVad::ControlCode::scsiRequest)
        return cacheModScsiControlObject(handle, direction, flags, input, inputSize, output, outputSize);
    return Send{handle, controlCode, direction, input, inputSize, output, outputSize}();
}

std::uint32_t cacheModTolkControlObject(IMHandle handle, std::uint32_t direction, std::uint32_t flags, void* input,
                                        std::uint32_t* inputSize, void* output, std::uint32_t outputSize)
{
    const TransportLock lock;
    const Send send{handle, ReveVad::ControlCode::tolkRequest, direction, input, inputSize, output, outputSize};
    return throughCache<ReveVad::REVEVAD_TOLK_REQUEST>(send, [&](_CACHE_STATE& state, auto& record) {
        switch (direction) {
        case ReveVad::Direction::fromDevice:
            return tolkRead(state, record, flags, send);
        case ReveVad::Direction::toDevice:
        case ReveVad::Direction::noData:
            return tolkWrite(handle, record, flags, send);
        default:
            return invalidateAndSend(send);
        }
    });
}

std::uint32_t cacheModScsiControlObject(IMHandle handle, std::uint32_t direction, std::uint32_t flags, void* input,
                                        std::uint32_t* inputSize, void* output, std::uint32_t outputSize)
{
    const TransportLock lock;
    const Send send{handle, ReveVad::ControlCode::scsiRequest, direction, input, inputSize, output, outputSize};
    return throughCache<ReveVad::REVEVAD_SCSI_REQUEST>(send, [&](_CACHE_STATE& state, auto& record) {
        if (direction == ReveVad::Direction::fromDevice)
            return scsiRead(state, record, flags, send);
        if (direction == ReveVad::Direction::toDevice || direction == ReveVad::Direction::noData)
            return invalidateAndSend(send);
        if ((direction & MESSAGE_DIRECTION_BITS) != 0)
            return send();
        return invalidateAndSend(send);
    });
}

IMHandle resolveCacheHandle(IMHandle handle)
{
    const TransportLock lock;
    IMHandle current = handle;
    while (cacheStateOf(current).inheritsParent) {
        const auto parent = cacheStore().handleTree.parentOf(current);
        if (!parent)
            return current;
        current = *parent;
    }
    return current;
}

void refreshCachedTolkReply(TolkCacheKey key, std::string& stored, const std::uint8_t* fresh, std::size_t freshSize)
{
    const std::uint8_t opcode = tolkCacheKeyOpcode(key);
    if (fresh == nullptr)
        return;
    if (opcode == REFRESHED_WHOLE) {
        if (stored.size() == freshSize)
            std::memcpy(stored.data(), fresh, freshSize);
        return;
    }
    for (const RefreshedField& field : REFRESHED_FIELDS) {
        const std::size_t end = field.offset + field.width;
        if (field.opcode == opcode && end <= stored.size() && end <= freshSize)
            std::memcpy(&stored[field.offset], fresh + field.offset, field.width);
    }
}

} // namespace CacheMod
