#pragma once

#include <cstdint>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTransfer.h"
#include "core/Device.h"
#include "transport/TOLKDevice.h"

namespace Schema {

// One block of a logical drive as it was before a routine rewrote it.
struct SavedBlock {
    std::uint32_t block = 0;
    CommandBuffer bytes;
};

// The blocks that label invalidation rewrote, oldest first, so that they can be put back
// when the drive turns out to stay configured.
using BlockJournal = std::vector<SavedBlock>;

// Reads and writes single blocks of one logical drive through a controller channel (the
// drive's own forwarding part, or its controller) with the controller's block read and
// block write. A read is sent once; a write keeps the command layer's resends.
class LogicalDriveBlockAccess {
public:
    // The largest block number the commands can address.
    static constexpr std::uint64_t MAX_BLOCK = 0xFFFFFFFFULL;

    // For a logical drive in the tree: its number from its attributes, and the length field
    // from its owning controller (0 behind an external storage system, else 1). Rewritten
    // blocks are saved into the journal when one is given.
    LogicalDriveBlockAccess(const Core::Device& drive, TOLKDevice& channel, BlockJournal* journal = nullptr);
    // For a logical drive given by its number.
    LogicalDriveBlockAccess(TOLKDevice& channel, std::uint16_t driveNumber, bool behindStorageSystem);

    // Reads the block into bytes (one block, or the transfer size the controller has
    // recorded for block reads); false when the read fails or the block is beyond reach.
    bool readBlock(std::uint64_t block, CommandBuffer& bytes);
    // Writes the changed contents of a block that was read as `before`, saving `before` in
    // the journal first. The outcome is not reported.
    void rewriteBlock(std::uint32_t block, const CommandBuffer& before, const CommandBuffer& changed);
    // Writes the saved blocks back, newest first.
    void restore(const BlockJournal& journal);

private:
    bool writeBlock(std::uint32_t block, const CommandBuffer& bytes);

    TOLKDevice& m_channel;
    std::uint16_t m_driveNumber;
    std::uint32_t m_lengthField;
    BlockJournal* m_journal = nullptr;
};

// The disk labels of a logical drive: invalidated before the drive is deleted so that no
// host takes the space for a disk it knew, and the volume signature of a new drive.
namespace LogicalDriveLabels {

// Turns the master boot record's boot signature 0x55 0xAA into 0xDE 0xAD.
void invalidateMasterBootRecord(LogicalDriveBlockAccess& access);

// Turns the "EFI PART" signature of the primary header (block 1) and of the backup header
// (the block the primary names, else the drive's last useable block) into "DEADDEAD" with
// byte 8 cleared. A backup block beyond the reach of the block commands is left alone.
void invalidateGPTHeaders(const Core::Device& drive, LogicalDriveBlockAccess& access);

// Writes the configuration record's volume signature, most significant byte first, into
// bytes 440 to 443 of block 0 when they are all zero.
void writeDiskSignature(TOLKDevice& device, const std::uint16_t& driveNumber, const bool& behindStorageSystem,
                        const LOGICAL_DRIVE_CONFIG& record);

}  // namespace LogicalDriveLabels

}  // namespace Schema
