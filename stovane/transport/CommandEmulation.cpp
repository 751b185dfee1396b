#include "transport/CommandEmulation.h"

#include "common/Multiples.h"
#include "transport/CacheKeys.h"
#include "transport/CacheStore.h"
#include "transport/TransportLock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace CacheMod {

namespace {

// Opcodes of the reads whose stored replies the handlers change.
constexpr std::uint8_t IDENTIFY_LOGICAL_DRIVE = 0x10;
constexpr std::uint8_t IDENTIFY_CONTROLLER = 0x11;
constexpr std::uint8_t SENSE_LOGICAL_DRIVE_STATUS = 0x12;
constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr std::uint8_t READ_LOGICAL_DRIVE = 0x20;
constexpr std::uint8_t SENSE_LOGICAL_DRIVE_CONFIGURATION = 0x50;
constexpr std::uint8_t SENSE_CONTROLLER_PARAMETERS = 0x64;
constexpr std::uint8_t SENSE_SURFACE_STATUS = 0x70;
constexpr std::uint8_t SENSE_MNP_STATUS = 0x72;
constexpr std::uint8_t SENSE_REDUNDANT_PARAMETERS = 0x82;
constexpr std::uint8_t SENSE_CACHE_CONFIGURATION = 0xC1;
constexpr std::uint8_t READ_SERVER_NAME = 0xD7;

// The remote-device information code: stored for an external controller only.
constexpr std::int32_t REMOTE_DEVICE_INFO = 6;

// Field offsets of the payload structures, little-endian.
namespace LogicalDriveStatus {
constexpr std::size_t UNIT_STATUS = 0;
}
namespace LabelLogicalDrive {
constexpr std::size_t IDENTIFIER = 0;
constexpr std::size_t LABEL = 4;
constexpr std::size_t LABEL_SIZE = 64;
} // namespace LabelLogicalDrive
namespace IdentifyLogicalDrive {
constexpr std::size_t BLOCKS_ON_VOLUME = 2;
constexpr std::size_t PARAM_TABLE = 6;
constexpr std::size_t FAULT_TOLERANCE = 22;
constexpr std::size_t VOLUME_IDENTIFIER = 26;
constexpr std::size_t VOLUME_LABEL = 30;
constexpr std::size_t BIG_BLOCKS = 94;
} // namespace IdentifyLogicalDrive
namespace DelayWrite {
constexpr std::size_t DELAY = 0;
}
namespace SurfaceStatus {
constexpr std::size_t DELAY = 100;
}
namespace MnpStatus {
constexpr std::size_t DELAY = 4;
}
namespace CacheConfiguration {
constexpr std::size_t READ_SIZE = 4;
constexpr std::size_t WRITE_SIZE = 6;
constexpr std::size_t TOTAL_SIZE = 38;
constexpr std::size_t SHIFT_FACTOR = 217;
constexpr std::size_t PERCENT_READ = 224;
constexpr std::size_t PERCENT_WRITE = 225;
} // namespace CacheConfiguration
namespace LogicalDriveConfig {
constexpr std::size_t DISTRIBUTION_MODE = 6;
constexpr std::size_t ASSIGNED_DRIVES = 10;
constexpr std::size_t FAULT_TOLERANCE = 12;
constexpr std::size_t BIG_BLOCKS = 16;
constexpr std::size_t PARITY_GROUPS = 29;
constexpr std::size_t PARAM_TABLE = 30;
constexpr std::size_t PARAM_TABLE_SIZE = 16;
constexpr std::size_t MAX_CYLINDERS = PARAM_TABLE + 0;
constexpr std::size_t MAX_HEADS = PARAM_TABLE + 2;
constexpr std::size_t SECTORS_PER_TRACK = PARAM_TABLE + 14;
constexpr std::size_t DISTRIBUTION = 50;
constexpr std::size_t BLOCKS_ON_VOLUME = 74;
constexpr std::size_t BLOCKS_PER_DRIVE = 78;
constexpr std::size_t DRIVE_MAP = 98;
constexpr std::size_t SPARE_MAP = 114;
constexpr std::size_t MAP_SIZE = 16;
constexpr std::size_t MAX_PHYSICAL_DEVICES = 260;
// The bytes the block computation and the drive maps need.
constexpr std::size_t BLOCK_FIELDS_END = BLOCKS_PER_DRIVE + 4;
constexpr std::size_t MAPS_END = SPARE_MAP + MAP_SIZE;
constexpr std::size_t FIELDS_END = MAX_PHYSICAL_DEVICES + 2;
} // namespace LogicalDriveConfig
namespace IdentifyController {
constexpr std::size_t MORE_FLAGS = 145;
constexpr std::uint8_t SAS_SUPPORTED = 0x20;
} // namespace IdentifyController
namespace PhysicalDriveStatus {
constexpr std::size_t MORE_FLAGS = 104;
constexpr std::uint8_t DATA_DRIVE = 0x20;
constexpr std::uint8_t SPARE_DRIVE = 0x40;
} // namespace PhysicalDriveStatus

// Fault-tolerance modes of the configuration.
constexpr std::uint16_t MODE_RAID4 = 1;
constexpr std::uint16_t MODE_MIRROR = 2;
constexpr std::uint16_t MODE_RAID5 = 3;
constexpr std::uint16_t MODE_RAID51 = 4;
constexpr std::uint16_t MODE_RAID6 = 5;
constexpr std::uint8_t DISTRIBUTION_SINGLE_GROUP = 2;
constexpr std::uint16_t NO_CYLINDER_GEOMETRY = 0xFFFF;

constexpr std::uint16_t DEFAULT_PHYSICAL_DEVICES = 128;
constexpr std::uint16_t NON_SAS_DRIVE_OFFSET = 128;
constexpr unsigned DRIVE_ADDRESS_SHIFT = 24;
constexpr std::uint16_t DRIVE_FIELD_HIGH_BYTE = 0xFF00;
constexpr std::uint32_t PERCENT = 100;

// Little-endian fields of a byte block, read or written only when the block holds them.
template <class Value, class Bytes>
bool readField(const Bytes& bytes, std::size_t size, std::size_t offset, Value& value)
{
    if (offset + sizeof(Value) > size)
        return false;
    value = 0;
    for (std::size_t index = 0; index < sizeof(Value); ++index) {
        value |= static_cast<Value>(static_cast<std::uint8_t>(bytes[offset + index])) << (8 * index);
    }
    return true;
}

template <class Value, class Bytes>
bool writeField(Bytes& bytes, std::size_t size, std::size_t offset, Value value)
{
    if (offset + sizeof(Value) > size)
        return false;
    for (std::size_t index = 0; index < sizeof(Value); ++index) {
        bytes[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
    }
    return true;
}

template <class Value>
Value fieldOf(const std::string& bytes, std::size_t offset)
{
    Value value = 0;
    readField(bytes, bytes.size(), offset, value);
    return value;
}

template <class Value>
void patch(std::string& bytes, std::size_t offset, Value value)
{
    writeField(bytes, bytes.size(), offset, value);
}

void copyBytes(std::string& target, std::size_t targetOffset, const std::string& source, std::size_t sourceOffset,
               std::size_t count)
{
    if (targetOffset + count > target.size() || sourceOffset + count > source.size())
        return;
    std::memcpy(&target[targetOffset], &source[sourceOffset], count);
}

std::uint16_t driveFieldOf(const ReveVad::REVEVAD_TOLK_REQUEST& request)
{
    return static_cast<std::uint16_t>(request.unitSelector);
}

std::string payloadOf(const ReveVad::REVEVAD_TOLK_REQUEST& request)
{
    if (request.dataBuffer == nullptr || request.dataLength == 0)
        return {};
    return std::string(static_cast<const char*>(request.dataBuffer), request.dataLength);
}

TolkCacheKey keyOf(std::uint8_t opcode, std::uint32_t address, std::uint16_t driveField)
{
    TolkCacheKey key = 0;
    makeTolkCacheKey(key, opcode, address, driveField);
    return key;
}

_TOLK_READ_CACHE* storedReply(_CACHE_STATE& state, TolkCacheKey key)
{
    const auto found = state.tolkReadCache.find(key);
    return found != state.tolkReadCache.end() ? &found->second : nullptr;
}

// What one handler does to the stored reply: the state, the request (whose payload it may
// change in place), the reply found.
using ReplyChange = void (*)(_CACHE_STATE& state, ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply);

void replaceWithPayload(_CACHE_STATE&, ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply)
{
    reply.data = payloadOf(request);
}

void clearUnitStatus(_CACHE_STATE&, ReveVad::REVEVAD_TOLK_REQUEST&, _TOLK_READ_CACHE& reply)
{
    patch<std::uint8_t>(reply.data, LogicalDriveStatus::UNIT_STATUS, 0);
}

void applyLabel(_CACHE_STATE&, ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply)
{
    const std::string payload = payloadOf(request);
    if (payload.size() < LabelLogicalDrive::LABEL + LabelLogicalDrive::LABEL_SIZE ||
        reply.data.size() < IdentifyLogicalDrive::VOLUME_LABEL + LabelLogicalDrive::LABEL_SIZE)
        return;
    patch(reply.data, IdentifyLogicalDrive::VOLUME_IDENTIFIER,
          fieldOf<std::uint32_t>(payload, LabelLogicalDrive::IDENTIFIER));
    copyBytes(reply.data, IdentifyLogicalDrive::VOLUME_LABEL, payload, LabelLogicalDrive::LABEL,
              LabelLogicalDrive::LABEL_SIZE);
}

void applyDelay(const ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply, std::size_t offset)
{
    std::uint16_t delay = 0;
    const std::string payload = payloadOf(request);
    if (readField(payload, payload.size(), DelayWrite::DELAY, delay))
        patch(reply.data, offset, delay);
}

void applySurfaceDelay(_CACHE_STATE&, ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply)
{
    applyDelay(request, reply, SurfaceStatus::DELAY);
}

void applyMnpDelay(_CACHE_STATE&, ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply)
{
    applyDelay(request, reply, MnpStatus::DELAY);
}

void applyCacheConfiguration(_CACHE_STATE&, ReveVad::REVEVAD_TOLK_REQUEST& request, _TOLK_READ_CACHE& reply)
{
    auto* payload = static_cast<std::uint8_t*>(request.dataBuffer);
    const std::size_t size = payload != nullptr ? request.dataLength : 0;
    std::uint16_t total = 0;
    std::uint16_t read = 0;
    std::uint16_t write = 0;
    std::uint8_t shift = 0;
    if (!readField(payload, size, CacheConfiguration::TOTAL_SIZE, total) ||
        !readField(payload, size, CacheConfiguration::READ_SIZE, read) ||
        !readField(payload, size, CacheConfiguration::WRITE_SIZE, write) ||
        !readField(payload, size, CacheConfiguration::SHIFT_FACTOR, shift) ||
        size <= CacheConfiguration::PERCENT_WRITE)
        return;
    const auto scaled = [shift](std::uint16_t value) {
        return shift < 32 ? static_cast<std::uint32_t>(value) << shift : 0U;
    };
    payload[CacheConfiguration::PERCENT_READ] = cachePercentage(scaled(read), scaled(total));
    payload[CacheConfiguration::PERCENT_WRITE] = cachePercentage(scaled(write), scaled(total));
    reply.data = payloadOf(request);
}

std::uint16_t dataDriveCount(const std::uint8_t* configuration)
{
    std::uint16_t drives = 0;
    std::uint16_t mode = 0;
    std::uint8_t groups = 0;
    std::uint8_t distribution = 0;
    const std::size_t size = LogicalDriveConfig::BLOCK_FIELDS_END;
    readField(configuration, size, LogicalDriveConfig::ASSIGNED_DRIVES, drives);
    readField(configuration, size, LogicalDriveConfig::FAULT_TOLERANCE, mode);
    readField(configuration, size, LogicalDriveConfig::PARITY_GROUPS, groups);
    readField(configuration, size, LogicalDriveConfig::DISTRIBUTION_MODE, distribution);
    // Without parity groups the parity share is taken as none.
    const auto perGroup = static_cast<std::uint16_t>(groups != 0 ? drives / groups : 0);
    const bool singleGroup = distribution == DISTRIBUTION_SINGLE_GROUP;
    switch (mode) {
    case MODE_RAID4:
        return static_cast<std::uint16_t>(drives - 1);
    case MODE_MIRROR:
        return static_cast<std::uint16_t>(drives >> 1);
    case MODE_RAID5:
        return static_cast<std::uint16_t>(singleGroup ? drives - 1 : drives - perGroup);
    case MODE_RAID51:
        return static_cast<std::uint16_t>(drives / 2 - 1);
    case MODE_RAID6:
        return static_cast<std::uint16_t>(singleGroup ? drives - 2 : drives - 2 * perGroup);
    default:
        return drives;
    }
}

// Blocks per drive of `total` blocks striped in stripes of `stripe` blocks over `drives`
// data drives; 0 when either is 0.
std::uint32_t blocksPerDrive(std::uint64_t total, std::uint16_t drives, std::uint16_t stripe)
{
    const std::uint32_t stripeRow = static_cast<std::uint32_t>(drives) * stripe;
    if (stripeRow == 0)
        return 0;
    const std::uint64_t stripes = total / stripe;
    if (stripes % drives != 0)
        return static_cast<std::uint32_t>((total / stripeRow + 1) * stripe);
    return static_cast<std::uint32_t>(stripe * (total / stripeRow) + total % stripe);
}

bool controllerSupportsSas(_CACHE_STATE& state)
{
    const _TOLK_READ_CACHE* identify = storedReply(state, keyOf(IDENTIFY_CONTROLLER, 0, 0));
    std::uint8_t flags = 0;
    if (identify == nullptr || !readField(identify->data, identify->data.size(), IdentifyController::MORE_FLAGS, flags))
        return true;
    return (flags & IdentifyController::SAS_SUPPORTED) != 0;
}

bool isRemoteController(const _CACHE_STATE& state)
{
    return state.imReadCache.count(REMOTE_DEVICE_INFO) != 0;
}

using DriveBitmap = std::array<std::uint8_t, LogicalDriveConfig::MAP_SIZE>;

DriveBitmap bitmapOf(const std::string& configuration, std::size_t offset, std::size_t bytes)
{
    DriveBitmap bitmap{};
    std::memcpy(bitmap.data(), &configuration[offset], std::min(bytes, bitmap.size()));
    return bitmap;
}

bool bitOf(const DriveBitmap& bitmap, std::size_t drive)
{
    return (bitmap[drive / 8] >> (drive % 8) & 1) != 0;
}

// Marks each physical drive whose data or spare membership changed as the new
// configuration has it, in the drive's stored status reply. Drives from 128 up are not
// compared: their extended maps are not read.
void updatePhysicalDriveFlags(_CACHE_STATE& state, const std::string& old, const std::string& updated)
{
    if (old.size() < LogicalDriveConfig::MAPS_END || updated.size() < LogicalDriveConfig::FIELDS_END)
        return;
    std::uint16_t devices = fieldOf<std::uint16_t>(updated, LogicalDriveConfig::MAX_PHYSICAL_DEVICES);
    if (devices == 0)
        devices = DEFAULT_PHYSICAL_DEVICES;
    const std::size_t bytes = std::min<std::size_t>(LogicalDriveConfig::MAP_SIZE, (devices + 7u) / 8u);
    const DriveBitmap newData = bitmapOf(updated, LogicalDriveConfig::DRIVE_MAP, bytes);
    const DriveBitmap newSpare = bitmapOf(updated, LogicalDriveConfig::SPARE_MAP, bytes);
    const DriveBitmap oldData = bitmapOf(old, LogicalDriveConfig::DRIVE_MAP, bytes);
    const DriveBitmap oldSpare = bitmapOf(old, LogicalDriveConfig::SPARE_MAP, bytes);
    const bool sas = controllerSupportsSas(state);
    const bool remote = isRemoteController(state);
    for (std::size_t drive = 0; drive < bytes * 8; ++drive) {
        const bool data = bitOf(newData, drive);
        const bool spare = bitOf(newSpare, drive);
        if (data == bitOf(oldData, drive) && spare == bitOf(oldSpare, drive))
            continue;
        const auto number = static_cast<std::uint16_t>(sas ? drive : drive + NON_SAS_DRIVE_OFFSET);
        const std::uint32_t lowByte = number & 0xFFu;
        const std::uint32_t address = remote ? lowByte : lowByte << DRIVE_ADDRESS_SHIFT;
        const auto driveField = static_cast<std::uint16_t>(number & DRIVE_FIELD_HIGH_BYTE);
        _TOLK_READ_CACHE* status = storedReply(state, keyOf(IDENTIFY_PHYSICAL_DRIVE, address, driveField));
        std::uint8_t flags = 0;
        if (status == nullptr || !readField(status->data, status->data.size(), PhysicalDriveStatus::MORE_FLAGS, flags))
            continue;
        flags &= static_cast<std::uint8_t>(~(PhysicalDriveStatus::DATA_DRIVE | PhysicalDriveStatus::SPARE_DRIVE));
        flags |= data ? PhysicalDriveStatus::DATA_DRIVE : 0;
        flags |= spare ? PhysicalDriveStatus::SPARE_DRIVE : 0;
        patch(status->data, PhysicalDriveStatus::MORE_FLAGS, flags);
    }
}

void updateIdentifyLogicalDrive(_CACHE_STATE& state, const ReveVad::REVEVAD_TOLK_REQUEST& request,
                                const std::string& configuration)
{
    _TOLK_READ_CACHE* identify =
        storedReply(state, keyOf(IDENTIFY_LOGICAL_DRIVE, request.commandAddress, driveFieldOf(request)));
    if (identify == nullptr || identify->data.size() < IdentifyLogicalDrive::BIG_BLOCKS + sizeof(std::uint64_t))
        return;
    std::string& data = identify->data;
    patch(data, IdentifyLogicalDrive::BLOCKS_ON_VOLUME,
          fieldOf<std::uint32_t>(configuration, LogicalDriveConfig::BLOCKS_ON_VOLUME));
    copyBytes(data, IdentifyLogicalDrive::PARAM_TABLE, configuration, LogicalDriveConfig::PARAM_TABLE,
              LogicalDriveConfig::PARAM_TABLE_SIZE);
    patch(data, IdentifyLogicalDrive::FAULT_TOLERANCE,
          static_cast<std::uint8_t>(fieldOf<std::uint16_t>(configuration, LogicalDriveConfig::FAULT_TOLERANCE)));
    patch(data, IdentifyLogicalDrive::BIG_BLOCKS,
          fieldOf<std::uint64_t>(configuration, LogicalDriveConfig::BIG_BLOCKS));
}

void applyLogicalDriveConfiguration(_CACHE_STATE& state, ReveVad::REVEVAD_TOLK_REQUEST& request,
                                    _TOLK_READ_CACHE& reply)
{
    auto* payload = static_cast<std::uint8_t*>(request.dataBuffer);
    if (payload == nullptr || request.dataLength < LogicalDriveConfig::FIELDS_END)
        return;
    computeLogicalDriveBlocks(payload, request.dataLength);
    const std::string configuration = payloadOf(request);
    updatePhysicalDriveFlags(state, reply.data, configuration);
    reply.data = configuration;
    updateIdentifyLogicalDrive(state, request, configuration);
}

// One handled write opcode: the read whose stored reply it changes, whether both keys take
// the request's own address and drive field (else both are 0), and the change.
struct EmulatedWrite {
    std::uint8_t opcode;
    std::uint8_t replyOpcode;
    bool addressed;
    ReplyChange change;
};

// Set logical-drive configuration (0x51) and join or split a mirrored logical drive (0x5E)
// change no stored reply, but they are held like every other write, so that saving sends them.
constexpr EmulatedWrite EMULATED_WRITES[] = {
    {0x30, READ_LOGICAL_DRIVE, true, replaceWithPayload},
    {0x51, 0, true, nullptr},
    {0x52, SENSE_LOGICAL_DRIVE_STATUS, true, clearUnitStatus},
    {0x54, SENSE_LOGICAL_DRIVE_CONFIGURATION, true, applyLogicalDriveConfiguration},
    {0x57, IDENTIFY_LOGICAL_DRIVE, true, applyLabel},
    {0x5E, 0, true, nullptr},
    {0x60, SENSE_SURFACE_STATUS, false, applySurfaceDelay},
    {0x62, SENSE_MNP_STATUS, false, applyMnpDelay},
    {0x63, SENSE_CONTROLLER_PARAMETERS, false, replaceWithPayload},
    {0x81, SENSE_REDUNDANT_PARAMETERS, false, replaceWithPayload},
    {0xC0, SENSE_CACHE_CONFIGURATION, false, applyCacheConfiguration},
    {0xD6, READ_SERVER_NAME, false, replaceWithPayload},
    {0xE0, SENSE_LOGICAL_DRIVE_STATUS, true, clearUnitStatus},
};

const EmulatedWrite* emulatedWriteFor(std::uint8_t opcode)
{
    for (const EmulatedWrite& write : EMULATED_WRITES) {
        if (write.opcode == opcode)
            return &write;
    }
    return nullptr;
}

// The common steps of every handler: hold the write as the request carried it, then change
// the stored reply when there is one.
bool emulate(IMHandle, IMHandle handle, ReveVad::REVEVAD_TOLK_REQUEST& request)
{
    const TransportLock lock;
    const EmulatedWrite* write = emulatedWriteFor(static_cast<std::uint8_t>(request.command));
    _CACHE_STATE& state = cacheStateOf(handle);
    const std::uint32_t address = write->addressed ? request.commandAddress : 0;
    const std::uint16_t driveField = write->addressed ? driveFieldOf(request) : 0;
    state.tolkWriteCache[keyOf(write->opcode, address, driveField)] = {payloadOf(request), request.transferLength};
    if (write->change == nullptr)
        return true;
    if (_TOLK_READ_CACHE* reply = storedReply(state, keyOf(write->replyOpcode, address, driveField)))
        write->change(state, request, *reply);
    return true;
}

} // namespace

EmulationHandler emulationHandlerFor(std::uint8_t opcode)
{
    return emulatedWriteFor(opcode) != nullptr ? emulate : nullptr;
}

bool computeLogicalDriveBlocks(std::uint8_t* configuration, std::size_t size)
{
    if (configuration == nullptr || size < LogicalDriveConfig::BLOCK_FIELDS_END)
        return false;
    const std::size_t end = LogicalDriveConfig::BLOCK_FIELDS_END;
    std::uint16_t cylinders = 0;
    std::uint8_t heads = 0;
    std::uint8_t sectors = 0;
    std::uint16_t stripe = 0;
    std::uint64_t total = 0;
    readField(configuration, end, LogicalDriveConfig::MAX_CYLINDERS, cylinders);
    readField(configuration, end, LogicalDriveConfig::MAX_HEADS, heads);
    readField(configuration, end, LogicalDriveConfig::SECTORS_PER_TRACK, sectors);
    readField(configuration, end, LogicalDriveConfig::DISTRIBUTION, stripe);
    if (cylinders == NO_CYLINDER_GEOMETRY) {
        readField(configuration, end, LogicalDriveConfig::BIG_BLOCKS, total);
        writeField(configuration, end, LogicalDriveConfig::BLOCKS_ON_VOLUME, std::uint32_t{0xFFFFFFFF});
    } else {
        const std::uint32_t blocks = static_cast<std::uint32_t>(heads) * sectors * cylinders;
        total = blocks;
        writeField(configuration, end, LogicalDriveConfig::BIG_BLOCKS, std::uint64_t{0});
        writeField(configuration, end, LogicalDriveConfig::BLOCKS_ON_VOLUME, blocks);
    }
    writeField(configuration, end, LogicalDriveConfig::BLOCKS_PER_DRIVE,
               blocksPerDrive(total, dataDriveCount(configuration), stripe));
    return true;
}

std::uint8_t cachePercentage(std::uint32_t part, std::uint32_t total)
{
    if (total == 0)
        return 0;
    const std::uint64_t percent = static_cast<std::uint64_t>(PERCENT) * part / total;
    return Common::roundToMultipleOfFive(static_cast<std::uint8_t>(percent));
}

} // namespace CacheMod
