#pragma once

#include <cstdint>
#include <string>

#include "simulator/faults/CommandRecords.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// One SCSI command as a target receives it.
struct ScsiCommand {
    const std::uint8_t* cdb;
    unsigned cdbLength;
    std::uint8_t* data;
    std::uint32_t length;
    bool toDevice;
};

// What a block device target shows of itself to SCSI commands.
struct ScsiIdentity {
    std::uint8_t peripheralType = 0; // 0 disk, 0x0C storage array controller
    std::string vendor;              // 8 characters
    std::string product;             // 16 characters
    std::string revision;            // 4 characters
    std::string serialNumber;
    std::string identifier;          // the 16 bytes of VPD page 0x83
    std::uint64_t sasAddress = 0;    // a SAS device's name and target port; 0: `identifier` serves
    std::uint64_t blocks = 0;        // 0: no medium (a controller)
    std::uint32_t blockLength = BLOCK_BYTES;

    // The medium in the host's 512-byte sectors, as its block device counts it.
    std::uint64_t sectors() const { return blocks * blockLength / BLOCK_BYTES; }
};

// Fixed-format sense data of a key, additional sense code and qualifier.
std::string senseData(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier);
CommandOutcome checkCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier);
CommandOutcome invalidOperation();
// CHECK CONDITION, illegal request: an invalid field in the CDB; a logical unit not supported.
CommandOutcome invalidField();
CommandOutcome logicalUnitNotSupported();
// CHECK CONDITION, medium error, write error: a write the device accepted but could not keep
// (the machine file could not be written back).
CommandOutcome writeFault();
// The command status "invalid command": the controller does not take the command.
CommandOutcome invalidCommand();

// The commands every target answers alike: INQUIRY with the standard data and the pages
// 0x00, 0x80 and 0x83 (a SAS device's designators, or one 16-byte NAA designator), TEST UNIT READY, READ CAPACITY (10) and (16), and READ and WRITE
// (10) and (16) over the block store. An operation code it does not know answers CHECK
// CONDITION, illegal request. `written` is set when a write changed the store.
CommandOutcome answerScsi(const ScsiIdentity& identity, BlockStore* blocks, const ScsiCommand& command, bool& written);

// The block numbers and count a READ or WRITE addresses, when the CDB is one.
bool blockRange(const std::uint8_t* cdb, unsigned cdbLength, std::uint64_t& first, std::uint32_t& count, bool& write);
// Reads or writes whole blocks of the store; a block of zeros is not kept.
void readBlocks(const BlockStore& blocks, std::uint64_t first, std::uint32_t count, std::uint8_t* data,
                std::uint32_t blockLength = BLOCK_BYTES);
bool writeBlocks(BlockStore& blocks, std::uint64_t first, std::uint32_t count, const std::uint8_t* data,
                 std::uint32_t blockLength = BLOCK_BYTES);

} // namespace Simulator
