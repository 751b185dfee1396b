#include "libtrsimgr/HARDWARE/ControllerCommands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"

namespace Hardware::Commands {

namespace {

constexpr std::uint8_t wrappedCdbLength = 10;
constexpr std::uint32_t wrappedCdbTail = 0x80;
constexpr std::uint16_t dataUnderrun = 2;
constexpr std::size_t vendorIdOffset = 8;
constexpr std::size_t vendorIdLength = 8;
constexpr std::size_t productIdOffset = 16;
constexpr std::size_t productIdLength = 16;
constexpr std::size_t revisionOffset = 32;
constexpr std::size_t revisionLength = 4;
constexpr char firstPrintable = 0x20;
constexpr char lastPrintable = 0x7E;
constexpr std::size_t specialInquiryDeviceType = 280;
constexpr std::uint8_t tapeDevice = 1;
constexpr std::uint8_t tapeDeviceWhateverStatus = 5;

std::uint8_t legacyCdbOpcode(std::uint32_t operation)
{
    if (operation == ReveVad::Direction::fromDevice)
        return Opcode::legacyFromController;
    if (operation == ReveVad::Direction::toDevice || operation == ReveVad::Direction::noData)
        return Opcode::legacyToController;
    return 0;
}

void sendInto(TolkDevice& carrier, std::uint8_t opcode, std::uint32_t address, std::uint32_t unit, LegacyReply& reply)
{
    ReveVad::REVEVAD_TOLK_REQUEST request{};
    request.command = opcode;
    request.commandAddress = address;
    request.unitSelector = unit;
    request.dataBuffer = reply.data.data();
    request.dataLength = static_cast<std::uint32_t>(reply.data.size());
    const std::uint32_t result = carrier.funcControlObjInfo(ReveVad::Direction::fromDevice, &request, nullptr);
    reply.answered = result == ReveVad::Result::success;
    reply.good = isGood(result, request.scsiStatus, request.commandStatus);
}

} // namespace

LegacyReply sendLegacy(TolkDevice& carrier, std::uint8_t opcode, std::uint32_t address, std::uint32_t unit,
                       std::uint32_t length)
{
    LegacyReply reply = unsentReply(length);
    sendInto(carrier, opcode, address, unit, reply);
    return reply;
}

LegacyReply unsentReply(std::uint32_t length)
{
    LegacyReply reply;
    reply.data.assign(length, 0);
    return reply;
}

void logGivenUp(const char* command, unsigned unit)
{
    OperatingSystem::LogLine(__LINE__) << "The controller did not answer " << command << " for unit " << unit
                                       << "; it is not asked about its other units in this discovery.";
}

LegacyReply identifyController(TolkDevice& carrier)
{
    LegacyReply reply = sendLegacy(carrier, Opcode::identifyController, 0, 0, Length::identifyController);
    const std::uint32_t reported = le32(reply.at(IdentifyField::totalLength));
    if (reported <= Length::identifyController)
        return reply;
    if (reported > Length::largestIdentifyController) {
        reply.good = false;
        return reply;
    }
    return sendLegacy(carrier, Opcode::identifyController, 0, 0, reported);
}

bool logicalDriveAnswers(TolkDevice& controller, std::uint32_t unit)
{
    return sendLegacy(controller, Opcode::logicalDriveStatus, 0, unit, Length::logicalDriveStatus).good;
}

bool physicalDriveAnswers(TolkDevice& controller, std::uint32_t number)
{
    return sendLegacy(controller, Opcode::identifyPhysicalDrive, number << 24, number, Length::identifyPhysicalDrive).good;
}

bool isTapeDrive(const LegacyReply& specialInquiry)
{
    const std::uint8_t type = specialInquiry.data[specialInquiryDeviceType] & 0x7F;
    return (specialInquiry.good && type == tapeDevice) || type == tapeDeviceWhateverStatus;
}

bool ScsiReply::goodReport() const
{
    return result == ReveVad::Result::success && scsiStatus == 0 && sense[0] == 0 &&
           (commandStatus == 0 || commandStatus == dataUnderrun);
}

ScsiReply sendScsi(ScsiDevice& carrier, const std::vector<std::uint8_t>& cdb, std::uint32_t length)
{
    ScsiReply reply;
    reply.data.assign(length, 0);
    std::vector<std::uint8_t> command = cdb;
    ReveVad::REVEVAD_SCSI_REQUEST request{};
    request.cdb = command.data();
    request.cdbLength = static_cast<std::uint32_t>(command.size());
    request.dataBuffer = reply.data.data();
    request.dataLength = length;
    request.senseBuffer = reply.sense;
    request.senseLength = Length::sense;
    reply.result = carrier.funcControlObjInfo(ReveVad::Direction::fromDevice, &request, nullptr);
    reply.scsiStatus = request.scsiStatus;
    reply.commandStatus = request.commandStatus;
    return reply;
}

ScsiReply inquiry(ScsiDevice& carrier)
{
    return sendScsi(carrier, {0x12, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(Length::inquiry), 0x00}, Length::inquiry);
}

std::string productIdOf(const ScsiReply& inquiry)
{
    return std::string(reinterpret_cast<const char*>(inquiry.at(productIdOffset)), productIdLength);
}

bool holdsTogether(const std::uint8_t* inquiry, std::size_t size)
{
    if (size < revisionOffset + revisionLength)
        return false;
    const auto printable = [inquiry](std::size_t offset, std::size_t length) {
        const std::string text = textField(inquiry + offset, length);
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= firstPrintable && c <= lastPrintable; });
    };
    return printable(vendorIdOffset, vendorIdLength) && printable(productIdOffset, productIdLength) &&
           printable(revisionOffset, revisionLength);
}

bool identifies(const ScsiReply& inquiry)
{
    return inquiry.good() && holdsTogether(inquiry.data.data(), inquiry.data.size());
}

std::uint32_t sendWrapped(ScsiDevice& carrier, std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST& request)
{
    const std::uint32_t transfer = request.transferLength != 0 ? request.transferLength : request.dataLength;
    std::uint8_t cdb[wrappedCdbLength] = {};
    cdb[0] = legacyCdbOpcode(operation);
    cdb[1] = static_cast<std::uint8_t>(request.unitSelector);
    cdb[2] = static_cast<std::uint8_t>(request.commandAddress >> 24);
    cdb[3] = static_cast<std::uint8_t>(request.commandAddress >> 16);
    cdb[4] = static_cast<std::uint8_t>(request.commandAddress >> 8);
    cdb[5] = static_cast<std::uint8_t>(request.commandAddress);
    cdb[6] = static_cast<std::uint8_t>(request.command);
    cdb[7] = static_cast<std::uint8_t>(transfer >> 8);
    cdb[8] = static_cast<std::uint8_t>(transfer);
    cdb[9] = static_cast<std::uint8_t>(request.unitSelector >> 8);

    ReveVad::REVEVAD_SCSI_REQUEST scsi{};
    scsi.cdb = cdb;
    scsi.cdbLength = wrappedCdbLength;
    scsi.dataBuffer = request.dataBuffer;
    scsi.dataLength = request.dataLength;
    scsi.cdbTail = wrappedCdbTail;
    scsi.timeoutSeconds = request.timeoutSeconds;
    scsi.senseBuffer = request.senseBuffer;
    scsi.senseLength = request.senseLength;
    const std::uint32_t result = carrier.funcControlObjInfo(operation, &scsi, nullptr);
    request.scsiStatus = scsi.scsiStatus;
    request.commandStatus = scsi.commandStatus;
    return result;
}

std::uint32_t sendToLun(RequestChainNode* owner, const std::uint8_t* address, const ReveVad::ScsiRequestStruct& request)
{
    VorkLun lun(owner, address);
    return lun.funcControlObjInfo(request.direction, request.request, nullptr);
}

ScsiReply reportPhysicalLuns(ScsiDevice& controller, std::uint8_t flags)
{
    return sendScsi(controller, {0xC3, flags, 0, 0, 0, 0, 0x00, 0x00, 0x1F, 0x48, 0, 0}, LunReport::length);
}

std::uint32_t sendToController(RequestChainNode* owner, const ReveVad::ScsiRequestStruct& request)
{
    const std::uint8_t controller[VorkLun::addressLength] = {};
    return sendToLun(owner, controller, request);
}

std::uint32_t sendPassthrough(RequestChainNode* owner, const ReveVad::PassthruRequestStruct& request)
{
    return sendToLun(owner, request.request->targetAddress, {request.direction, &request.request->scsiRequest});
}

std::uint32_t sendToRemote(RequestChainNode* owner, const std::uint8_t* lun, const ReveVad::ScsiRequestStruct& request)
{
    return lun != nullptr ? sendToLun(owner, lun, request) : ReveVad::Result::notSupported;
}

void logPlain(const std::string& text)
{
    OperatingSystem::OsInterface::log() << text << std::endl;
}

std::string formatText(const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string textField(const std::uint8_t* text, std::size_t length)
{
    const auto* begin = reinterpret_cast<const char*>(text);
    const void* end = std::memchr(begin, 0, length);
    return std::string(begin, end != nullptr ? static_cast<const char*>(end) : begin + length);
}

} // namespace Hardware::Commands
