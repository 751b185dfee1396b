#include "simulator/devices/EndDeviceEmulator.h"

#include <algorithm>
#include <numeric>

#include "platform/kernel/ScsiSysfs.h"
#include "simulator/devices/adapters/AdapterView.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/faults/DeviceFaults.h"
#include "simulator/faults/FaultInjection.h"

namespace Simulator {

namespace {

namespace Scsi = Kernel::Scsi;

namespace Op {
constexpr std::uint8_t REWIND = 0x01;
constexpr std::uint8_t REQUEST_SENSE = 0x03;
constexpr std::uint8_t READ_BLOCK_LIMITS = 0x05;
constexpr std::uint8_t INQUIRY = 0x12;
constexpr std::uint8_t MODE_SENSE_6 = 0x1A;
constexpr std::uint8_t RECEIVE_DIAGNOSTIC_RESULTS = 0x1C;
constexpr std::uint8_t SEND_DIAGNOSTIC = 0x1D;
} // namespace Op

namespace Ata {
constexpr std::uint8_t SMART = 0xB0;
constexpr std::uint8_t SMART_READ_DATA = 0xD0;
constexpr std::uint8_t SMART_RETURN_STATUS = 0xDA;
constexpr std::uint8_t SMART_LBA_MID = 0x4F;
constexpr std::uint8_t SMART_LBA_HIGH = 0xC2;
constexpr std::uint8_t STATUS_READY = 0x50; // device ready, seek complete
constexpr std::uint8_t ERROR_ABORTED = 0x04;
constexpr std::uint32_t LBA28_LIMIT = 0x0FFFFFFF;
constexpr std::uint8_t INTEGRITY_SIGNATURE = 0xA5;
} // namespace Ata

constexpr std::uint8_t RECOVERED_ERROR = 0x01;
constexpr std::uint8_t ABORTED_COMMAND = 0x0B;
constexpr std::uint8_t ATA_INFORMATION_AVAILABLE = 0x1D; // with additional sense code 0
constexpr std::uint8_t ARRAY_DEVICE_SLOT = 0x17;
constexpr std::uint8_t ELEMENT_OK = 0x01;
constexpr std::size_t extendedInquiryLength = 60;
constexpr std::size_t requestSenseLength = 18;
constexpr std::uint32_t largestTapeBlock = 0x40000;
// The block device characteristics page: its rotation rate, 1 for a disk that does not rotate
// (also word 217 of the ATA identify data).
constexpr std::uint8_t BLOCK_CHARACTERISTICS_PAGE = 0xB1;
constexpr std::size_t blockCharacteristicsLength = 60;
constexpr std::uint32_t NON_ROTATING = 1;
constexpr std::uint32_t ROTATING_RPM = 7200;

CommandOutcome deliver(const std::string& reply, const ScsiCommand& command, std::uint32_t allocation)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, std::min(command.length, allocation));
    return outcome;
}

// A diagnostic page (its code, a byte of flags) or a vital product data page (the device
// type, its code), then its length and its body.
std::string page(std::uint8_t code, const std::string& body, std::uint8_t second = 0)
{
    std::string header(4, '\0');
    header[0] = static_cast<char>(code);
    header[1] = static_cast<char>(second);
    Bytes::putBig16(reinterpret_cast<std::uint8_t*>(header.data()) + 2, static_cast<std::uint32_t>(body.size()));
    return header + body;
}

std::string bigEndian64(std::uint64_t value)
{
    std::string bytes(8, '\0');
    Bytes::putBig64(reinterpret_cast<std::uint8_t*>(bytes.data()), value);
    return bytes;
}

struct AtaRegisters {
    std::uint8_t features = 0;
    std::uint8_t count = 0;
    std::uint8_t lbaLow = 0;
    std::uint8_t lbaMid = 0;
    std::uint8_t lbaHigh = 0;
    std::uint8_t device = 0;
    std::uint8_t command = 0;
    std::uint8_t status = Ata::STATUS_READY;
    std::uint8_t error = 0;
};

AtaRegisters registersOf(const ScsiCommand& command)
{
    const std::uint8_t* cdb = command.cdb;
    AtaRegisters registers;
    if (cdb[0] == Scsi::ATA_PASS_THROUGH_16) {
        registers = {cdb[4], cdb[6], cdb[8], cdb[10], cdb[12], cdb[13], cdb[14]};
    } else {
        registers = {cdb[3], cdb[4], cdb[5], cdb[6], cdb[7], cdb[8], cdb[9]};
    }
    return registers;
}

// Descriptor-format sense data holding the ATA status return descriptor.
std::string ataSense(std::uint8_t key, std::uint8_t qualifier, const AtaRegisters& registers)
{
    std::string sense(22, '\0');
    sense[0] = static_cast<char>(0x72);
    sense[1] = static_cast<char>(key);
    sense[3] = static_cast<char>(qualifier);
    sense[7] = 14;
    sense[8] = static_cast<char>(Scsi::ATA_STATUS_RETURN_DESCRIPTOR);
    sense[9] = static_cast<char>(Scsi::ATA_STATUS_RETURN_LENGTH);
    sense[11] = static_cast<char>(registers.error);
    sense[13] = static_cast<char>(registers.count);
    sense[15] = static_cast<char>(registers.lbaLow);
    sense[17] = static_cast<char>(registers.lbaMid);
    sense[19] = static_cast<char>(registers.lbaHigh);
    sense[20] = static_cast<char>(registers.device);
    sense[21] = static_cast<char>(registers.status);
    return sense;
}

CommandOutcome ataOutcome(CommandOutcome outcome, const AtaRegisters& registers, bool returnRegisters)
{
    const bool failed = (registers.status & Scsi::ATA_STATUS_ERROR_BIT) != 0;
    if (!failed && !returnRegisters)
        return outcome;
    outcome.scsiStatus = ScsiStatusCode::CHECK_CONDITION_STATUS;
    outcome.commandStatus = ControllerStatus::TARGET_STATUS;
    outcome.sense = failed ? ataSense(ABORTED_COMMAND, 0, registers) : ataSense(RECOVERED_ERROR, ATA_INFORMATION_AVAILABLE, registers);
    return outcome;
}

void putWord(std::string& data, std::size_t word, std::uint32_t value)
{
    data[word * 2] = static_cast<char>(value);
    data[word * 2 + 1] = static_cast<char>(value >> 8);
}

// ATA strings: two characters a word, the first in the high byte.
void putAtaText(std::string& data, std::size_t firstWord, std::size_t words, const std::string& text)
{
    const std::string field = padded(text, words * 2);
    for (std::size_t i = 0; i < words; ++i)
        putWord(data, firstWord + i, static_cast<std::uint8_t>(field[i * 2]) << 8 | static_cast<std::uint8_t>(field[i * 2 + 1]));
}

// The last byte makes the 512 bytes sum to zero.
void sealChecksum(std::string& data)
{
    const unsigned sum = std::accumulate(data.begin(), data.end() - 1, 0U,
                                         [](unsigned total, char byte) { return total + static_cast<std::uint8_t>(byte); });
    data.back() = static_cast<char>(-sum);
}

std::string smartData()
{
    std::string data(Scsi::ATA_SECTOR_BYTES, '\0');
    putWord(data, 0, 0x0010);
    sealChecksum(data);
    return data;
}

} // namespace

EndDeviceEmulator::EndDeviceEmulator(const EndDeviceDescription& device, BlockStore& blocks) : m_device(device), m_blocks(blocks) {}

ScsiIdentity EndDeviceEmulator::identity() const
{
    ScsiIdentity identity;
    if (m_device.kind == "tape")
        identity.peripheralType = Scsi::SEQUENTIAL_ACCESS;
    else if (m_device.kind == "cdrom")
        identity.peripheralType = Scsi::CD_ROM;
    else if (m_device.kind == "enclosure")
        identity.peripheralType = Scsi::ENCLOSURE_SERVICES;
    identity.vendor = m_device.vendor;
    identity.product = m_device.model;
    identity.revision = m_device.revision;
    identity.serialNumber = m_device.serialNumber;
    if (m_device.isSata())
        identity.identifier = bigEndian64(m_device.sasAddress) + std::string(8, '\0');
    else
        identity.sasAddress = m_device.sasAddress;
    identity.blockLength = m_device.blockLength;
    identity.blocks = m_device.isDisk() ? m_device.sizeBytes / m_device.blockLength : 0;
    return identity;
}

std::string EndDeviceEmulator::identifyDeviceData() const
{
    std::string data(Scsi::ATA_SECTOR_BYTES, '\0');
    const std::uint64_t sectors = m_device.sizeBytes / Scsi::ATA_SECTOR_BYTES;
    putWord(data, 0, 0x0040);
    putWord(data, 1, 16383);
    putWord(data, 3, 16);
    putWord(data, 6, 63);
    putAtaText(data, 10, 10, m_device.serialNumber);
    putAtaText(data, 23, 4, m_device.revision);
    putAtaText(data, 27, 20, m_device.model);
    putWord(data, 49, 0x0F00);
    const auto lba28 = static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, Ata::LBA28_LIMIT));
    putWord(data, 60, lba28 & 0xFFFF);
    putWord(data, 61, lba28 >> 16);
    putWord(data, 80, 0x01F0);
    putWord(data, 82, 0x0001); // SMART supported
    putWord(data, 83, 0x4400); // 48-bit addresses
    putWord(data, 84, 0x4000);
    putWord(data, 85, 0x0001); // SMART enabled
    putWord(data, 86, 0x0400);
    putWord(data, 87, 0x4000);
    for (std::size_t w = 0; w < 4; ++w)
        putWord(data, 100 + w, static_cast<std::uint32_t>(sectors >> (16 * w)) & 0xFFFF);
    putWord(data, 217, m_device.solidState ? NON_ROTATING : ROTATING_RPM);
    if (!m_device.integrityWord)
        return data;
    data[Scsi::ATA_SECTOR_BYTES - 2] = static_cast<char>(Ata::INTEGRITY_SIGNATURE);
    sealChecksum(data);
    return data;
}

CommandOutcome EndDeviceEmulator::vitalProductPage(const ScsiCommand& command) const
{
    const std::uint32_t allocation = Bytes::big16(command.cdb + 3);
    const std::uint8_t type = identity().peripheralType;
    if (command.cdb[2] == 0x00)
        return deliver(page(type, m_device.solidState ? std::string("\x00\x80\x83\x86\xB1", 5) : std::string("\x00\x80\x83\x86", 4), 0x00),
                       command, allocation);
    if (command.cdb[2] == BLOCK_CHARACTERISTICS_PAGE) {
        std::string body(blockCharacteristicsLength, '\0');
        Bytes::putBig16(reinterpret_cast<std::uint8_t*>(body.data()), NON_ROTATING);
        return deliver(page(type, body, BLOCK_CHARACTERISTICS_PAGE), command, allocation);
    }
    return deliver(page(type, std::string(extendedInquiryLength, '\0'), Scsi::EXTENDED_INQUIRY_PAGE), command, allocation);
}

CommandOutcome EndDeviceEmulator::ataPassThrough(const ScsiCommand& command) const
{
    const unsigned needed = command.cdb[0] == Scsi::ATA_PASS_THROUGH_16 ? 16 : 12;
    if (command.cdbLength < needed)
        return invalidField();
    AtaRegisters registers = registersOf(command);
    const bool returnRegisters = (command.cdb[2] & Scsi::ATA_CHECK_CONDITION_BIT) != 0;
    CommandOutcome outcome;
    if (registers.command == Scsi::ATA_IDENTIFY_DEVICE) {
        outcome.transferred = Bytes::deliver(identifyDeviceData(), command.data, command.length);
    } else if (registers.command == Ata::SMART && registers.features == Ata::SMART_READ_DATA) {
        outcome.transferred = Bytes::deliver(smartData(), command.data, command.length);
    } else if (registers.command == Ata::SMART && registers.features == Ata::SMART_RETURN_STATUS) {
        registers.lbaMid = Ata::SMART_LBA_MID;
        registers.lbaHigh = Ata::SMART_LBA_HIGH;
    } else {
        registers.status |= Scsi::ATA_STATUS_ERROR_BIT;
        registers.error = Ata::ERROR_ABORTED;
    }
    return ataOutcome(outcome, registers, returnRegisters);
}

CommandOutcome EndDeviceEmulator::enclosureCommand(const ScsiCommand& command) const
{
    if (command.cdb[0] == Op::SEND_DIAGNOSTIC)
        return {};
    const std::uint32_t allocation = Bytes::big16(command.cdb + 3);
    const std::uint8_t code = (command.cdb[1] & 0x01) != 0 ? command.cdb[2] : 0x00;
    const std::string generation(4, '\0');
    if (code == 0x00)
        return deliver(page(0x00, std::string("\x00\x01\x02", 3)), command, allocation);
    if (code == 0x01) {
        std::string enclosure = std::string("\x11\x00\x01\x24", 4) + bigEndian64(m_device.sasAddress) +
                                padded(m_device.vendor, 8) + padded(m_device.model, 16) + padded(m_device.revision, 4);
        const std::string types{static_cast<char>(ARRAY_DEVICE_SLOT), static_cast<char>(m_device.bays), 0, 0};
        return deliver(page(0x01, generation + enclosure + types), command, allocation);
    }
    if (code == 0x02) {
        std::string elements(4, '\0');
        for (unsigned bay = 0; bay < m_device.bays; ++bay)
            elements += std::string{static_cast<char>(ELEMENT_OK), 0, 0, 0};
        return deliver(page(0x02, generation + elements), command, allocation);
    }
    return invalidField();
}

CommandOutcome EndDeviceEmulator::tapeCommand(const ScsiCommand& command) const
{
    if (command.cdb[0] == Op::REWIND)
        return {};
    if (command.cdb[0] == Op::READ_BLOCK_LIMITS) {
        std::string limits(6, '\0');
        limits[1] = static_cast<char>(largestTapeBlock >> 16);
        limits[5] = 1;
        return deliver(limits, command, static_cast<std::uint32_t>(limits.size()));
    }
    std::string mode(12, '\0');
    mode[0] = 11;
    mode[2] = 0x10; // buffered mode
    mode[3] = 8;
    return deliver(mode, command, command.cdb[4]);
}

CommandOutcome EndDeviceEmulator::execute(const ScsiCommand& command, bool& written) const
{
    written = false;
    if (command.cdbLength == 0)
        return invalidOperation();
    const std::uint8_t opcode = command.cdb[0];
    const bool sas = !m_device.isSata();
    if (opcode == Op::INQUIRY && command.cdbLength >= 6 && (command.cdb[1] & 0x01) != 0 && sas &&
        (command.cdb[2] == 0x00 || command.cdb[2] == Scsi::EXTENDED_INQUIRY_PAGE ||
         (command.cdb[2] == BLOCK_CHARACTERISTICS_PAGE && m_device.solidState)))
        return vitalProductPage(command);
    if (opcode == Scsi::ATA_PASS_THROUGH_12 || opcode == Scsi::ATA_PASS_THROUGH_16)
        return m_device.isSata() ? ataPassThrough(command) : invalidOperation();
    if (opcode == Op::REQUEST_SENSE && command.cdbLength >= 6)
        return deliver(senseData(0, 0, 0).substr(0, requestSenseLength), command, command.cdb[4]);
    const bool enclosure = m_device.kind == "enclosure" && (opcode == Op::RECEIVE_DIAGNOSTIC_RESULTS || opcode == Op::SEND_DIAGNOSTIC);
    if (enclosure && command.cdbLength >= 6)
        return enclosureCommand(command);
    const bool tape = m_device.kind == "tape" && (opcode == Op::REWIND || opcode == Op::READ_BLOCK_LIMITS || opcode == Op::MODE_SENSE_6);
    if (tape && command.cdbLength >= 6)
        return tapeCommand(command);
    return answerScsi(identity(), m_device.isDisk() ? &m_blocks : nullptr, command, written);
}

std::optional<CommandOutcome> runEndDeviceCommand(const Machine& machine, RuntimeState& runtime, const EndDeviceDescription& device,
                                                  const ScsiCommand& command, bool otherLun)
{
    const std::optional<FaultDescription> fault =
        command.cdbLength == 0 ? std::nullopt : faultForDevice(machine, device.name, command.cdb[0]);
    CommandOutcome outcome;
    if (fault && applyFault(*fault, outcome, command.data))
        return std::nullopt;
    bool written = false;
    outcome = otherLun ? logicalUnitNotSupported()
                       : EndDeviceEmulator(device, runtime.deviceBlocks[device.name]).execute(command, written);
    if (fault)
        applyFault(*fault, outcome, command.data);
    return outcome;
}

} // namespace Simulator
