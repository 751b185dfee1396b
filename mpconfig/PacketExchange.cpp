#include "mpconfig/PacketExchange.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/Console.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/channel/TrsCiChannel.h"

namespace Kelvat {

namespace {

// The channel that detection opens: two send and two receive descriptors of 3096 bytes.
constexpr std::uint32_t channelDescriptors = 2;
constexpr std::uint32_t channelDescriptorSize = 3096;

// The flash check's sub-functions: the first, then the status and the closing request, by
// whether the board's generation is known yet.
constexpr std::uint32_t flashOpening = 4;
constexpr std::uint32_t flashStatusUnidentified = 1;
constexpr std::uint32_t flashStatusIdentified = 5;
constexpr std::uint32_t flashClosingUnidentified = 2;
constexpr std::uint32_t flashClosingIdentified = 6;

constexpr int receiveAttempts = 2;

ChannelFunctions& channelCalls() { return programState().channelFunctions; }

const char* statusText(std::uint32_t status) { return channelCalls().TrsCiStatusText(status); }

std::uint32_t sendRaw(const void* packet, std::uint32_t length)
{
    std::uint32_t status = 0;
    channelCalls().TrsCiSend(programState().channel, packet, length, &status, 0);
    return status;
}

// Receives into `buffer` within timeout_ms; the status, and the bytes received in `received`.
std::uint32_t receiveWithTimeout(void* buffer, std::uint16_t size, std::uint32_t& received)
{
    std::uint32_t status = 0;
    const std::int32_t timeout = programState().timeout_ms;
    received = channelCalls().TrsCiRecv(programState().channel, buffer, size, &status, &timeout);
    if (status != 0 || received > size)
        received = status != 0 ? 0 : size;
    return status;
}

std::uint16_t readU16(const void* buffer, std::size_t offset)
{
    std::uint16_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(buffer) + offset, sizeof value);
    return value;
}

std::uint32_t readU32(const void* buffer, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(buffer) + offset, sizeof value);
    return value;
}

constexpr std::size_t commandOffset = offsetof(PacketHeader, command);

// The command word of a reply whose header arrived whole; 0 otherwise.
std::uint16_t replyCommandOf(const void* buffer, std::uint32_t received)
{
    return received >= sizeof(PacketHeader) ? readU16(buffer, commandOffset) : 0;
}

// The bytes after those received read as zero, so no field of a short reply keeps an older value.
void clearBeyond(void* buffer, std::uint16_t size, std::uint32_t received)
{
    if (received < size)
        std::memset(static_cast<std::uint8_t*>(buffer) + received, 0, size - received);
}

std::uint32_t createChannel()
{
    return channelCalls().TrsCiCreate(nullptr, &programState().channel, channelDescriptors, channelDescriptorSize,
                                      channelDescriptors, channelDescriptorSize, 0, nullptr);
}

// The flash check's shared budget of failed receive attempts.
class FlashBudget {
public:
    explicit FlashBudget(std::int32_t timeoutMs) : m_left(static_cast<long>(timeoutMs) + 1) {}

    // Receives without a time-out until an attempt succeeds; false when the budget ran out.
    bool receive(void* reply, std::uint16_t size, std::uint32_t& status)
    {
        while (m_left > 0) {
            channelCalls().TrsCiRecv(programState().channel, reply, size, &status, nullptr);
            if (status == 0)
                return true;
            sleep_milliseconds(1);
            --m_left;
        }
        return false;
    }

private:
    long m_left;
};

std::uint32_t sendFlashRequest(std::uint32_t subFunction, void* reply)
{
    std::memset(reply, 0, ReplySize::flashStatus);
    FlashStatusRequest request;
    request.subFunction = subFunction;
    return sendRaw(&request, sizeof request);
}

void printFlashSendFailure(std::uint32_t status)
{
    std::fprintf(stderr, "\nTrsCiSend() failed (%u,%Xh) ", status, status);
}

} // namespace

int open_channel()
{
    channelCalls().TrsCiFindDeviceNode(0);
    const std::uint32_t status = createChannel();
    if (status == 0)
        return 0;
    programState().channel_errno = errno;
    if (debugging())
        debug_printf("ERROR: %#x (%u), %s\n", status, status, statusText(status));
    return 1;
}

int send_simple_command(std::uint16_t command, void* reply, std::uint16_t replySize)
{
    std::uint32_t received = 0;
    return send_simple_command(command, reply, replySize, received);
}

int send_simple_command(std::uint16_t command, void* reply, std::uint16_t replySize, std::uint32_t& received)
{
    received = 0;
    const PacketHeader request{sizeof(PacketHeader), 0, command, 0};
    std::uint32_t status = sendRaw(&request, sizeof request);
    if (status != 0) {
        if (debugging())
            debug_printf("\nERROR: TrsCiSend() failed (%u,%Xh): %s\n", status, status, statusText(status));
        return 1;
    }
    status = receiveWithTimeout(reply, replySize, received);
    if (status != 0) {
        std::fputs("ERROR: Error communicating with VYK\n", stderr);
        return 1;
    }
    clearBeyond(reply, replySize, received);
    return replyCommandOf(reply, received) == replyCommand(command) ? 0 : 1;
}

std::int32_t exchange_packet(const void* request, std::uint16_t length, void* reply, std::uint16_t replySize)
{
    std::uint32_t status = sendRaw(request, length);
    if (status != 0) {
        std::fputs("Error communicating with Vyk\n", stderr);
        if (debugging())
            debug_printf("ERROR: %#x (%u), %s\n", status, status, statusText(status));
        return -1;
    }
    const std::uint16_t expected = length >= sizeof(PacketHeader) ? replyCommand(readU16(request, commandOffset)) : 0;
    for (int attempt = 0; attempt < receiveAttempts; ++attempt) {
        std::uint32_t received = 0;
        status = receiveWithTimeout(reply, replySize, received);
        if (status != 0) {
            std::fputs("Error communicating with Vyk : retrying to communicate with Vyk\n", stderr);
            if (debugging())
                debug_printf("ERROR: %#x (%u), %s\n", status, status, statusText(status));
            continue;
        }
        if (replyCommandOf(reply, received) != expected)
            continue;
        clearBeyond(reply, replySize, received);
        return received >= replyStatusOffset + sizeof(std::uint32_t)
            ? static_cast<std::int32_t>(readU32(reply, replyStatusOffset))
            : 0;
    }
    return -1;
}

std::uint32_t send_packet(std::uint16_t sequence, std::uint16_t length, const void* text)
{
    ScriptPacket packet;
    const std::uint16_t count = length <= packetDataMax ? length : packetDataMax;
    packet.header.length = static_cast<std::uint16_t>(scriptPacketHeaderSize + count);
    packet.header.sequence = sequence;
    if (count != 0 && text != nullptr)
        std::memcpy(packet.text.data(), text, count);
    const std::uint32_t status = sendRaw(&packet, packet.header.length);
    if (status != 0 && debugging())
        debug_printf("\nERROR: TrsCiSend() failed (%u,%Xh):%s\n", status, status, statusText(status));
    return status;
}

std::uint32_t send_file_reply(std::uint16_t sequence, std::uint16_t request, std::uint32_t handle,
                              std::uint16_t length, const void* data)
{
    HostFileReply packet;
    const std::uint16_t count = length <= packetDataMax ? length : packetDataMax;
    packet.header.length = static_cast<std::uint16_t>(hostFileReplyHeaderSize + count);
    packet.header.sequence = sequence;
    packet.request = request;
    packet.handle = handle;
    if (count != 0 && data != nullptr)
        std::memcpy(packet.data.data(), data, count);
    const std::uint32_t status = sendRaw(&packet, packet.header.length);
    if (status != 0 && debugging())
        debug_printf("\nERROR: TrsCiSend() failed (%u,%Xh):%s\n", status, status, statusText(status));
    return status;
}

std::uint16_t recv_004X(void* buffer, std::uint16_t size)
{
    std::uint32_t received = 0;
    return recv_004X(buffer, size, received);
}

std::uint16_t recv_004X(void* buffer, std::uint16_t size, std::uint32_t& received)
{
    std::memset(buffer, 0, size);
    const std::uint32_t status = receiveWithTimeout(buffer, size, received);
    if (status != 0) {
        if (debugging())
            debug_printf("\nError: recv_004x: Packet resp command = %x, returned TRSCISTATUS: %d: %s\n",
                         replyCommandOf(buffer, size), static_cast<int>(status), statusText(status));
        return 0;
    }
    return replyCommandOf(buffer, received);
}

int check_flash_in_progress()
{
    const bool identified = programState().board_type != channelBoardUnidentified;
    std::uint8_t reply[ReplySize::flashStatus];
    FlashBudget budget(programState().timeout_ms);
    std::uint32_t status = sendFlashRequest(flashOpening, reply);
    if (status != 0) {
        printFlashSendFailure(status);
        return 1;
    }
    if (!budget.receive(reply, sizeof reply, status)) {
        std::fprintf(stderr, "\nTrsCiRecv() failed (%u,%Xh) ", status, status);
        return 1;
    }
    status = sendFlashRequest(identified ? flashStatusIdentified : flashStatusUnidentified, reply);
    if (status != 0) {
        printFlashSendFailure(status);
        return 1;
    }
    if (!budget.receive(reply, sizeof reply, status))
        return 1;
    const std::uint32_t flashStatus = readU32(reply, replyStatusOffset);
    status = sendFlashRequest(identified ? flashClosingIdentified : flashClosingUnidentified, reply);
    if (status != 0) {
        printFlashSendFailure(status);
        return 1;
    }
    if (!budget.receive(reply, sizeof reply, status))
        return 1;
    return flashStatus != 0 ? 3 : 0;
}

int reinit_channel(int confirmationIndex)
{
    if (confirmationIndex < 0 || static_cast<std::size_t>(confirmationIndex) >= resetConfirmationTexts.size())
        return 1;
    ResetRequest request;
    request.confirmation = resetConfirmationTexts[static_cast<std::size_t>(confirmationIndex)];
    std::uint32_t status = sendRaw(&request, sizeof request);
    if (status != 0) {
        if (debugging())
            debug_printf("\nERROR: TrsCiSend() failed (%u,%Xh): %s\n", status, status, statusText(status));
        return 1;
    }
    bool confirmed = false;
    for (int attempt = 0; attempt < receiveAttempts && !confirmed; ++attempt) {
        std::uint8_t reply[ReplySize::reset] = {};
        std::uint32_t received = 0;
        status = receiveWithTimeout(reply, sizeof reply, received);
        if (status != 0) {
            std::fputs("Error communicating with Vyk\n", stderr);
            if (debugging())
                debug_printf("\nERROR: TrsCiRecv() failed (%u,%Xh): %s\n", status, status, statusText(status));
            continue;
        }
        confirmed = replyCommandOf(reply, received) == replyCommand(Command::reset);
    }
    if (!confirmed)
        return 1;
    if (channelCalls().TrsCiClose(programState().channel) != 0) {
        std::fputs("Error closing the channel \n", stderr);
        return 1;
    }
    programState().channel = nullptr;
    sleep_seconds(60);
    status = createChannel();
    if (status != 0) {
        std::fputs("Error reinitializing the channel interface\n", stderr);
        if (debugging())
            debug_printf("\nERROR: TrsCiCreate() failed (%u,%Xh): %s\n", status, status, statusText(status));
        return 1;
    }
    return 0;
}

int reset_channel() { return reinit_channel(static_cast<int>(factoryResetConfirmation)); }

std::uint32_t close_channel()
{
    const std::uint32_t result = channelCalls().TrsCiClose(programState().channel);
    // The record is freed: the handle must not be used again.
    programState().channel = nullptr;
    return result;
}

void shutdown_channel()
{
    if (close_channel() != 0)
        std::fputs("ERROR : Unable to shutdown the Vyk Channel Interface\n", stderr);
}

} // namespace Kelvat
