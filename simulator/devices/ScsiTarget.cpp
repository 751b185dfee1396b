#include "simulator/devices/ScsiTarget.h"

#include <algorithm>
#include <cstring>

#include "payload_layouts/BufferLayouts.h"
#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

namespace Op {
constexpr std::uint8_t TEST_UNIT_READY = 0x00;
constexpr std::uint8_t INQUIRY = 0x12;
constexpr std::uint8_t READ_CAPACITY_10 = 0x25;
constexpr std::uint8_t READ_10 = 0x28;
constexpr std::uint8_t WRITE_10 = 0x2A;
constexpr std::uint8_t READ_16 = 0x88;
constexpr std::uint8_t WRITE_16 = 0x8A;
constexpr std::uint8_t SERVICE_ACTION_IN_16 = 0x9E;
constexpr std::uint8_t READ_CAPACITY_16 = 0x10;
} // namespace Op

constexpr std::uint8_t ILLEGAL_REQUEST = 0x05;
constexpr std::uint8_t NOT_READY = 0x02;
constexpr std::uint8_t MEDIUM_ERROR = 0x03;
constexpr std::uint8_t WRITE_ERROR = 0x0C;
constexpr std::uint8_t INVALID_OPERATION_CODE = 0x20;
constexpr std::uint8_t INVALID_FIELD_IN_CDB = 0x24;
constexpr std::uint8_t LOGICAL_UNIT_NOT_SUPPORTED = 0x25;
constexpr std::uint8_t LBA_OUT_OF_RANGE = 0x21;
constexpr std::uint8_t MEDIUM_NOT_PRESENT = 0x3A;
constexpr std::size_t standardInquirySize = 36;

CommandOutcome delivered(const std::string& reply, const ScsiCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, command.length);
    return outcome;
}

std::string standardInquiry(const ScsiIdentity& identity)
{
    SCSI_STANDARD_INQUIRY_DATA data{};
    data.deviceInfo[0] = identity.peripheralType;
    data.deviceInfo[2] = 0x05;                       // SPC-3
    data.deviceInfo[3] = 0x02;                       // response data format
    data.deviceInfo[4] = standardInquirySize - 5;   // additional length
    Bytes::putText(data.sVendorID, identity.vendor);
    Bytes::putText(data.sProductID, identity.product);
    Bytes::putText(data.sProductRevisionLevel, identity.revision);
    return std::string(reinterpret_cast<const char*>(&data), standardInquirySize);
}

// Designator headers: code set (and protocol), association and type, reserved, length.
constexpr char LOGICAL_UNIT_NAA[] = {0x01, 0x03, 0x00, 0x08};
constexpr char TARGET_PORT_NAA[] = {0x61, static_cast<char>(0x93), 0x00, 0x08};          // SAS, PIV
constexpr char RELATIVE_TARGET_PORT[] = {0x61, static_cast<char>(0x94), 0x00, 0x04};
constexpr char FIRST_PORT[] = {0x00, 0x00, 0x00, 0x01};

// What a single-ported SAS device lists: the NAA name of its logical unit, the NAA name of the
// target port it answers on (its SAS address) and that port's relative number. The device's
// world-wide name is its SAS address, so both names carry it.
std::string sasDesignators(std::uint64_t sasAddress)
{
    std::string name(8, '\0');
    Bytes::putBig64(reinterpret_cast<std::uint8_t*>(name.data()), sasAddress);
    return std::string(LOGICAL_UNIT_NAA, 4) + name + std::string(TARGET_PORT_NAA, 4) + name +
           std::string(RELATIVE_TARGET_PORT, 4) + std::string(FIRST_PORT, 4);
}

std::string vitalProductPage(const ScsiIdentity& identity, std::uint8_t page, bool& known)
{
    std::string body;
    known = true;
    if (page == 0x00) {
        body = std::string("\x00\x80\x83", 3);
    } else if (page == 0x80) {
        body = identity.serialNumber;
    } else if (page == 0x83 && identity.sasAddress != 0) {
        body = sasDesignators(identity.sasAddress);
    } else if (page == 0x83 && identity.identifier.size() == 16) {
        // One NAA designator: binary code set, logical unit association, 16 bytes.
        body = std::string("\x01\x03\x00\x10", 4) + identity.identifier;
    } else {
        known = false;
    }
    std::string header(4, '\0');
    header[0] = static_cast<char>(identity.peripheralType);
    header[1] = static_cast<char>(page);
    Bytes::putBig16(reinterpret_cast<std::uint8_t*>(header.data()) + 2, static_cast<std::uint32_t>(body.size()));
    return header + body;
}

CommandOutcome inquiry(const ScsiIdentity& identity, const ScsiCommand& command)
{
    const std::uint32_t allocation = Bytes::big16(command.cdb + 3);
    ScsiCommand limited = command;
    limited.length = std::min(command.length, allocation);
    if ((command.cdb[1] & 0x01) == 0)
        return delivered(standardInquiry(identity), limited);
    bool known = false;
    const std::string page = vitalProductPage(identity, command.cdb[2], known);
    if (!known)
        return checkCondition(ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0);
    return delivered(page, limited);
}

CommandOutcome readCapacity(const ScsiIdentity& identity, const ScsiCommand& command, bool sixteen)
{
    if (identity.blocks == 0)
        return checkCondition(NOT_READY, MEDIUM_NOT_PRESENT, 0);
    const std::uint64_t last = identity.blocks - 1;
    std::string reply(sixteen ? 32 : 8, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(reply.data());
    if (sixteen) {
        Bytes::putBig64(bytes, last);
        Bytes::putBig32(bytes + 8, identity.blockLength);
    } else {
        Bytes::putBig32(bytes, last > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<std::uint32_t>(last));
        Bytes::putBig32(bytes + 4, identity.blockLength);
    }
    // READ CAPACITY (16) carries its allocation length in bytes 10-13.
    if (sixteen && command.cdbLength >= 14)
        reply.resize(std::min<std::size_t>(reply.size(), Bytes::big32(command.cdb + 10)));
    return delivered(reply, command);
}

CommandOutcome transfer(const ScsiIdentity& identity, BlockStore* blocks, const ScsiCommand& command, bool& written)
{
    std::uint64_t first = 0;
    std::uint32_t count = 0;
    bool write = false;
    blockRange(command.cdb, command.cdbLength, first, count, write);
    if (blocks == nullptr || identity.blocks == 0)
        return checkCondition(NOT_READY, MEDIUM_NOT_PRESENT, 0);
    if (first > identity.blocks || count > identity.blocks - first)
        return checkCondition(ILLEGAL_REQUEST, LBA_OUT_OF_RANGE, 0);
    const std::uint32_t length = identity.blockLength;
    const auto whole = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, command.length / length));
    CommandOutcome outcome;
    outcome.transferred = whole * length;
    if (write)
        written = writeBlocks(*blocks, first, whole, command.data, length);
    else
        readBlocks(*blocks, first, whole, command.data, length);
    return outcome;
}

} // namespace

std::string senseData(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    std::string sense(18, '\0');
    sense[0] = static_cast<char>(0x70);
    sense[2] = static_cast<char>(key);
    sense[7] = 10;
    sense[12] = static_cast<char>(code);
    sense[13] = static_cast<char>(qualifier);
    return sense;
}

CommandOutcome checkCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    CommandOutcome outcome;
    outcome.scsiStatus = ScsiStatusCode::CHECK_CONDITION_STATUS;
    outcome.commandStatus = ControllerStatus::TARGET_STATUS;
    outcome.sense = senseData(key, code, qualifier);
    return outcome;
}

CommandOutcome invalidOperation() { return checkCondition(ILLEGAL_REQUEST, INVALID_OPERATION_CODE, 0); }

CommandOutcome writeFault() { return checkCondition(MEDIUM_ERROR, WRITE_ERROR, 0); }

CommandOutcome invalidCommand()
{
    CommandOutcome outcome;
    outcome.commandStatus = ControllerStatus::INVALID_COMMAND;
    return outcome;
}

CommandOutcome invalidField() { return checkCondition(ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0); }

CommandOutcome logicalUnitNotSupported() { return checkCondition(ILLEGAL_REQUEST, LOGICAL_UNIT_NOT_SUPPORTED, 0); }

bool blockRange(const std::uint8_t* cdb, unsigned cdbLength, std::uint64_t& first, std::uint32_t& count, bool& write)
{
    if ((cdb[0] == Op::READ_10 || cdb[0] == Op::WRITE_10) && cdbLength >= 10) {
        first = Bytes::big32(cdb + 2);
        count = Bytes::big16(cdb + 7);
        write = cdb[0] == Op::WRITE_10;
        return true;
    }
    if ((cdb[0] == Op::READ_16 || cdb[0] == Op::WRITE_16) && cdbLength >= 16) {
        first = Bytes::big64(cdb + 2);
        count = Bytes::big32(cdb + 10);
        write = cdb[0] == Op::WRITE_16;
        return true;
    }
    return false;
}

void readBlocks(const BlockStore& blocks, std::uint64_t first, std::uint32_t count, std::uint8_t* data,
                std::uint32_t blockLength)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto found = blocks.find(first + i);
        std::uint8_t* at = data + static_cast<std::size_t>(i) * blockLength;
        std::memset(at, 0, blockLength);
        if (found != blocks.end())
            std::memcpy(at, found->second.data(), std::min<std::size_t>(found->second.size(), blockLength));
    }
}

bool writeBlocks(BlockStore& blocks, std::uint64_t first, std::uint32_t count, const std::uint8_t* data,
                 std::uint32_t blockLength)
{
    bool changed = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* at = reinterpret_cast<const char*>(data) + static_cast<std::size_t>(i) * blockLength;
        const bool zero = std::all_of(at, at + blockLength, [](char c) { return c == 0; });
        const auto found = blocks.find(first + i);
        if (zero) {
            changed = changed || found != blocks.end();
            if (found != blocks.end())
                blocks.erase(found);
            continue;
        }
        std::string block(at, blockLength);
        changed = changed || found == blocks.end() || found->second != block;
        blocks[first + i] = std::move(block);
    }
    return changed;
}

CommandOutcome answerScsi(const ScsiIdentity& identity, BlockStore* blocks, const ScsiCommand& command, bool& written)
{
    written = false;
    if (command.cdbLength == 0)
        return invalidOperation();
    std::uint64_t first = 0;
    std::uint32_t count = 0;
    bool write = false;
    if (blockRange(command.cdb, command.cdbLength, first, count, write))
        return transfer(identity, blocks, command, written);
    switch (command.cdb[0]) {
    case Op::TEST_UNIT_READY:
        return {};
    case Op::INQUIRY:
        return command.cdbLength >= 6 ? inquiry(identity, command) : invalidOperation();
    case Op::READ_CAPACITY_10:
        return readCapacity(identity, command, false);
    case Op::SERVICE_ACTION_IN_16:
        if ((command.cdb[1] & 0x1F) == Op::READ_CAPACITY_16)
            return readCapacity(identity, command, true);
        return invalidOperation();
    default:
        return invalidOperation();
    }
}

} // namespace Simulator
