#include "schema/LogicalDriveBlockAccess.h"

#include <algorithm>
#include <cstring>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/LogicalDriveCodes.h"
#include "schema/OwningController.h"

namespace Schema {

namespace {

constexpr std::uint32_t BOOT_SIGNATURE_OFFSET = 510;
constexpr std::uint8_t BOOT_SIGNATURE[] = {0x55, 0xAA};
constexpr std::uint8_t DEAD_BOOT_SIGNATURE[] = {0xDE, 0xAD};

constexpr std::uint32_t GPT_PRIMARY_BLOCK = 1;
constexpr char GPT_SIGNATURE[] = "EFI PART";
constexpr char DEAD_GPT_SIGNATURE[] = "DEADDEAD";
constexpr std::size_t GPT_SIGNATURE_SIZE = 8;
constexpr std::size_t GPT_BACKUP_BLOCK_OFFSET = 32;

constexpr std::uint32_t VOLUME_SIGNATURE_OFFSET = 440;
constexpr std::size_t VOLUME_SIGNATURE_SIZE = 4;

bool isBehindStorageSystem(const Core::Device& drive)
{
    if (!drive.HasParent()) {
        return false;
    }
    const Common::shared_ptr<Core::Device> owner = findOwningController(drive.GetParent());
    return owner && owner->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                             Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
}

std::uint32_t lengthField(bool behindStorageSystem)
{
    return behindStorageSystem ? 0 : 1;
}

bool startsWith(const CommandBuffer& bytes, const void* prefix, std::size_t size)
{
    return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
}

bool hasGPTSignature(const CommandBuffer& bytes)
{
    return startsWith(bytes, GPT_SIGNATURE, GPT_SIGNATURE_SIZE);
}

// Marks the header dead: the signature and the byte after it; the checksum is left as it
// is, so the header fails its own check too.
CommandBuffer deadGPTHeader(const CommandBuffer& header)
{
    CommandBuffer changed = header;
    std::memcpy(changed.data(), DEAD_GPT_SIGNATURE, GPT_SIGNATURE_SIZE);
    changed[GPT_SIGNATURE_SIZE] = 0;
    return changed;
}

std::uint64_t readLittleEndian64(const CommandBuffer& bytes, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof value; ++i) {
        value |= std::uint64_t{bytes[offset + i]} << (8 * i);
    }
    return value;
}

// The last useable block of the drive, where a backup header is kept; none (beyond reach)
// for a drive whose size is not known.
std::uint64_t lastUseableBlock(const Core::Device& drive)
{
    const std::uint64_t useable =
        Common::toNumber<std::uint64_t>(drive.GetValueFor(Interface::StorageMod::LogicalDrive::ATTR_NAME_USEABLE_BLOCKS));
    return useable == 0 ? LogicalDriveBlockAccess::MAX_BLOCK + 1 : useable - 1;
}

void invalidateGPTHeaderAt(LogicalDriveBlockAccess& access, std::uint64_t block)
{
    CommandBuffer header;
    if (access.readBlock(block, header) && hasGPTSignature(header)) {
        access.rewriteBlock(static_cast<std::uint32_t>(block), header, deadGPTHeader(header));
    }
}

}  // namespace

LogicalDriveBlockAccess::LogicalDriveBlockAccess(const Core::Device& drive, TOLKDevice& channel,
                                                 BlockJournal* journal)
    : m_channel(channel)
    , m_driveNumber(LogicalDriveCodes::driveNumber(drive))
    , m_lengthField(lengthField(isBehindStorageSystem(drive)))
    , m_journal(journal)
{
}

LogicalDriveBlockAccess::LogicalDriveBlockAccess(TOLKDevice& channel, std::uint16_t driveNumber,
                                                 bool behindStorageSystem)
    : m_channel(channel)
    , m_driveNumber(driveNumber)
    , m_lengthField(lengthField(behindStorageSystem))
{
}

bool LogicalDriveBlockAccess::readBlock(std::uint64_t block, CommandBuffer& bytes)
{
    if (block > MAX_BLOCK) {
        return false;
    }
    SenseLogicalDriveCommand<ReadLogicalDriveTrait> read;
    read.setBlockNumber(static_cast<std::uint32_t>(block));
    read.setLogicalDriveNumber(m_driveNumber);
    read.setBlockCount(m_lengthField);
    read.setRetryCount(0);
    if (!read.execute(&m_channel)) {
        return false;
    }
    bytes = read.buffer();
    return true;
}

bool LogicalDriveBlockAccess::writeBlock(std::uint32_t block, const CommandBuffer& bytes)
{
    SetLogicalDriveCommand<WriteLogicalDriveTrait> write(static_cast<std::uint32_t>(bytes.size()));
    write.buffer() = bytes;
    write.setBlockNumber(block);
    write.setLogicalDriveNumber(m_driveNumber);
    write.setBlockCount(m_lengthField);
    return write.execute(&m_channel);
}

void LogicalDriveBlockAccess::rewriteBlock(std::uint32_t block, const CommandBuffer& before,
                                           const CommandBuffer& changed)
{
    if (m_journal != nullptr) {
        m_journal->push_back({block, before});
    }
    writeBlock(block, changed);
}

void LogicalDriveBlockAccess::restore(const BlockJournal& journal)
{
    for (auto saved = journal.rbegin(); saved != journal.rend(); ++saved) {
        writeBlock(saved->block, saved->bytes);
    }
}

namespace LogicalDriveLabels {

void invalidateMasterBootRecord(LogicalDriveBlockAccess& access)
{
    CommandBuffer boot;
    if (!access.readBlock(0, boot) || boot.size() < BOOT_SIGNATURE_OFFSET + sizeof BOOT_SIGNATURE) {
        return;
    }
    if (std::memcmp(boot.data() + BOOT_SIGNATURE_OFFSET, BOOT_SIGNATURE, sizeof BOOT_SIGNATURE) != 0) {
        return;
    }
    CommandBuffer changed = boot;
    std::memcpy(changed.data() + BOOT_SIGNATURE_OFFSET, DEAD_BOOT_SIGNATURE, sizeof DEAD_BOOT_SIGNATURE);
    access.rewriteBlock(0, boot, changed);
}

void invalidateGPTHeaders(const Core::Device& drive, LogicalDriveBlockAccess& access)
{
    std::uint64_t backup = lastUseableBlock(drive);
    CommandBuffer primary;
    if (access.readBlock(GPT_PRIMARY_BLOCK, primary) && hasGPTSignature(primary) &&
        primary.size() >= GPT_BACKUP_BLOCK_OFFSET + sizeof backup) {
        backup = readLittleEndian64(primary, GPT_BACKUP_BLOCK_OFFSET);
        access.rewriteBlock(GPT_PRIMARY_BLOCK, primary, deadGPTHeader(primary));
    }
    invalidateGPTHeaderAt(access, backup);
}

void writeDiskSignature(TOLKDevice& device, const std::uint16_t& driveNumber, const bool& behindStorageSystem,
                        const LOGICAL_DRIVE_CONFIG& record)
{
    const std::uint32_t signature = record.dwSignature;
    LogicalDriveBlockAccess access(device, driveNumber, behindStorageSystem);
    CommandBuffer boot;
    if (!access.readBlock(0, boot) || boot.size() < VOLUME_SIGNATURE_OFFSET + VOLUME_SIGNATURE_SIZE) {
        return;
    }
    const auto field = boot.begin() + VOLUME_SIGNATURE_OFFSET;
    if (std::any_of(field, field + VOLUME_SIGNATURE_SIZE, [](std::uint8_t byte) { return byte != 0; })) {
        return;
    }
    CommandBuffer changed = boot;
    for (std::size_t i = 0; i < VOLUME_SIGNATURE_SIZE; ++i) {
        changed[VOLUME_SIGNATURE_OFFSET + i] = static_cast<std::uint8_t>(signature >> (8 * (VOLUME_SIGNATURE_SIZE - 1 - i)));
    }
    access.rewriteBlock(0, boot, changed);
}

}  // namespace LogicalDriveLabels

}  // namespace Schema
