#include "payload_layouts/ScsiOperationCodes.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/InformationReplies.h"

// The logs in which a solid-state drive keeps its wear: a SATA drive's ATA log directory
// and vendor log 0xB6, read with READ LOG EXT in ATA PASS-THROUGH (16); a SAS drive's LOG
// SENSE pages: the supported pages, the vendor wear page 0x36 and the informational
// exceptions page 0x2F.
namespace Simulator {

namespace {

constexpr std::size_t ATA_COMMAND_BYTE = 14;
constexpr std::size_t ATA_LOG_ADDRESS_BYTE = 8;
constexpr std::uint8_t READ_LOG_EXT = 0x2F;
constexpr std::uint32_t LOG_PAGE_BYTES = 512;
constexpr std::uint8_t LOG_DIRECTORY = 0x00;
constexpr std::uint8_t WEAR_LOG = 0xB6;
constexpr std::uint16_t LOGGING_VERSION = 1;

constexpr std::uint8_t PAGE_CODE_BITS = 0x3F;
constexpr std::uint8_t SUPPORTED_PAGES = 0x00;
constexpr std::uint8_t WEAR_PAGE = 0x36;
constexpr std::size_t LOG_ALLOCATION = 7;
constexpr std::uint8_t INFORMATIONAL_EXCEPTIONS = 0x2F;
constexpr std::size_t PARAMETER_POINTER = 5;
constexpr std::uint16_t POWER_CYCLES_PARAMETER = 4;
constexpr std::size_t WEAR_PAGE_BYTES = 260;
constexpr std::size_t EXCEPTION_BYTES = 16;
constexpr std::size_t POWER_CYCLE_BYTES = 12;

// The wear figures, at the same place of the ATA log and the SCSI page.
constexpr std::size_t POWER_ON_HOURS = 18;
constexpr std::size_t PERCENT_USED = 26;
constexpr std::size_t LOG_FULL_MARKER = 28;
constexpr std::uint16_t LOG_FULL = 0xFFFF;
// Failure prediction threshold exceeded: media endurance limit met.
constexpr std::uint8_t WEAR_OUT_CODE = 0x5D;
constexpr std::uint8_t WEAR_OUT_QUALIFIER = 0x73;
constexpr std::size_t EXCEPTION_CODE = 8;
constexpr std::size_t POWER_CYCLES = 8;

CommandOutcome deliverBytes(const std::string& bytes, const ScsiCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(bytes, command.data, command.length);
    return outcome;
}

std::string wearFigures(std::size_t size, const WearDescription& wear)
{
    std::string bytes(size, '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(bytes.data());
    Bytes::putBig16(at + POWER_ON_HOURS, wear.powerOnHours);
    Bytes::putBig16(at + PERCENT_USED, wear.usedHundredths);
    if (wear.logFull)
        Bytes::putBig16(at + LOG_FULL_MARKER, LOG_FULL);
    return bytes;
}

std::optional<CommandOutcome> ataLog(const WearDescription& wear, const ScsiCommand& command)
{
    if (command.cdbLength < 16 || command.cdb[ATA_COMMAND_BYTE] != READ_LOG_EXT)
        return std::nullopt;
    const std::uint8_t log = command.cdb[ATA_LOG_ADDRESS_BYTE];
    if (log == LOG_DIRECTORY) {
        std::string directory(LOG_PAGE_BYTES, '\0');
        directory[0] = static_cast<char>(LOGGING_VERSION);
        if (wear.present)
            directory[2 * WEAR_LOG] = 1;
        return deliverBytes(directory, command);
    }
    if (log == WEAR_LOG && wear.present)
        return deliverBytes(wearFigures(LOG_PAGE_BYTES, wear), command);
    return invalidField();
}

// LOG SENSE's allocation length (bytes 7-8) bounds the page it delivers.
CommandOutcome deliverLogPage(const std::string& bytes, const ScsiCommand& command)
{
    return deliverBytes(bytes.substr(0, Bytes::big16(command.cdb + LOG_ALLOCATION)), command);
}

std::optional<CommandOutcome> logPage(const WearDescription& wear, const ScsiCommand& command)
{
    if (command.cdbLength < 10)
        return invalidField();
    const std::uint8_t page = command.cdb[2] & PAGE_CODE_BITS;
    if (page == SUPPORTED_PAGES) {
        std::string list = {'\0', '\0', '\0', '\0', static_cast<char>(SUPPORTED_PAGES), static_cast<char>(INFORMATIONAL_EXCEPTIONS)};
        if (wear.present)
            list += static_cast<char>(WEAR_PAGE);
        list[3] = static_cast<char>(list.size() - 4);
        return deliverLogPage(list, command);
    }
    if (page == WEAR_PAGE && wear.present)
        return deliverLogPage(wearFigures(WEAR_PAGE_BYTES, wear), command);
    if (page != INFORMATIONAL_EXCEPTIONS)
        return invalidField();
    if (Bytes::big16(command.cdb + PARAMETER_POINTER) == POWER_CYCLES_PARAMETER) {
        std::string cycles(POWER_CYCLE_BYTES, '\0');
        Bytes::putBig32(reinterpret_cast<std::uint8_t*>(cycles.data()) + POWER_CYCLES, wear.powerCycles);
        return deliverLogPage(cycles, command);
    }
    std::string exception(EXCEPTION_BYTES, '\0');
    if (wear.tripped) {
        exception[EXCEPTION_CODE] = static_cast<char>(WEAR_OUT_CODE);
        exception[EXCEPTION_CODE + 1] = static_cast<char>(WEAR_OUT_QUALIFIER);
    }
    return deliverLogPage(exception, command);
}

} // namespace

std::optional<CommandOutcome> answerDriveLogs(const PhysicalDriveDescription& drive, const ScsiCommand& command)
{
    if (drive.type != "ssd" || command.cdbLength == 0)
        return std::nullopt;
    const bool sata = driveBus(drive) == "sata";
    if (sata && command.cdb[0] == ScsiOperationCode::ATA_PASS_THROUGH_16)
        return ataLog(drive.health.wear, command);
    if (!sata && command.cdb[0] == ScsiOperationCode::LOG_SENSE)
        return logPage(drive.health.wear, command);
    return std::nullopt;
}

} // namespace Simulator
