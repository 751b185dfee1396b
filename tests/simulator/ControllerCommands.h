/*
 * Builds one controller command, sends it through the emulated host and hands back everything the
 * driver returned. legacyRead and legacyWrite lay out the CDB with legacyCdb and pass it to
 * sendPassthrough, which opens the node, issues the ioctl and returns a Passthrough. Replies land
 * in its data, from which fieldAt and textAt take single values.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>

#include "platform/Host.h"
#include "platform/kernel/VorkDriverInterface.h"

namespace TestSupport {

// One passthrough command through the tvork node of controller 0, as the driver sends it:
// a legacy controller command is CDB 0x26 (from the controller) or 0x27 (to it) with the
// opcode in byte 6, the unit in bytes 1 and 9, the address in bytes 2-5, the transfer
// length in bytes 7-8, and the driver's marker in byte 12.
struct Passthrough {
    // Its dataBuffer holds the address of data's elements, which stays right when the struct is
    // moved but not when it is copied.
    Kernel::Vork::PassthroughCommand record{};
    std::vector<std::uint8_t> data;
    // Stays -1 when the node could not be opened; error then holds the errno.
    int result = -1;
    int error = 0;

    std::uint16_t commandStatus() const { return record.error.commandStatus; }
    std::uint8_t scsiStatus() const { return record.error.scsiStatus; }
};

// The driver marks a legacy command in the byte behind its CDB.
inline constexpr std::size_t legacyMarkerByte = 12;
inline constexpr std::uint8_t legacyMarker = 0x80;

// Opcode 0xC0 to the controller with unit 1, address 0x00020003 and 512 bytes gives 27 01 00 02 00
// 03 C0 02 00 00. Unit 4000 (0x0FA0) would put A0 in byte 1 and 0F in byte 9.
inline std::vector<std::uint8_t> legacyCdb(std::uint8_t opcode, bool toController, std::uint16_t unit, std::uint32_t address,
                                           std::uint16_t transfer)
{
    return {static_cast<std::uint8_t>(toController ? 0x27 : 0x26), static_cast<std::uint8_t>(unit),
            static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
            static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), opcode,
            static_cast<std::uint8_t>(transfer >> 8), static_cast<std::uint8_t>(transfer), static_cast<std::uint8_t>(unit >> 8)};
}

// Empty data means no transfer, whatever toDevice says. A given lun must have 8 bytes; cdb must
// not be empty and must fit the record.
inline Passthrough sendPassthrough(const std::vector<std::uint8_t>& cdb, std::vector<std::uint8_t> data, bool toDevice,
                                   const std::uint8_t* lun = nullptr, const char* node = "/dev/tvork/c0d0",
                                   std::uint16_t timeoutSeconds = 0)
{
    Passthrough sent;
    sent.data = std::move(data);
    if (lun != nullptr)
        std::memcpy(sent.record.lunAddress, lun, 8);
    sent.record.request.cdbLength = static_cast<std::uint8_t>(cdb.size());
    std::memcpy(sent.record.request.cdb, cdb.data(), cdb.size());
    // A CDB long enough to bring its own byte 12 keeps it. The marker is not counted in cdbLength.
    if (cdb.size() <= legacyMarkerByte && (cdb[0] == 0x26 || cdb[0] == 0x27))
        sent.record.request.cdb[legacyMarkerByte] = legacyMarker;
    const std::uint8_t direction = sent.data.empty() ? Kernel::Vork::DIRECTION_NONE
                                                     : (toDevice ? Kernel::Vork::DIRECTION_WRITE : Kernel::Vork::DIRECTION_READ);
    sent.record.request.typeAttributeDirection = static_cast<std::uint8_t>(direction << 6 | 4 << 3);
    sent.record.request.timeout = timeoutSeconds;
    sent.record.dataLength = static_cast<std::uint16_t>(sent.data.size());
    sent.record.dataBuffer = reinterpret_cast<std::uintptr_t>(sent.data.data());
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(node, O_RDONLY);
    if (fd < 0) {
        sent.error = errno;
        return sent;
    }
    sent.result = host.ioctl(fd, Kernel::Vork::PASSTHROUGH, &sent.record);
    // Read errno before the close, which may overwrite it.
    sent.error = sent.result < 0 ? errno : 0;
    host.close(fd);
    return sent;
}

// The buffer starts zeroed, so bytes the controller does not fill read as 0.
inline Passthrough legacyRead(std::uint8_t opcode, std::uint16_t unit, std::uint32_t size, std::uint32_t address = 0)
{
    return sendPassthrough(legacyCdb(opcode, false, unit, address, static_cast<std::uint16_t>(size)),
                           std::vector<std::uint8_t>(size, 0), false);
}

inline Passthrough legacyWrite(std::uint8_t opcode, std::uint16_t unit, std::vector<std::uint8_t> data, std::uint32_t address = 0,
                               std::uint16_t transfer = 0)
{
    // A non-zero transfer changes only the length stated in the CDB; the record still gives the
    // true buffer size. Taken before data is moved away.
    const auto length = static_cast<std::uint16_t>(transfer != 0 ? transfer : data.size());
    return sendPassthrough(legacyCdb(opcode, true, unit, address, length), std::move(data), true);
}

// Copies because a field may lie unaligned; offset plus field size must stay within bytes.
template <class Field>
Field fieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    Field value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline std::string textAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, width);
}

} // namespace TestSupport
