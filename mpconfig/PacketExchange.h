#pragma once

#include <cstdint>

// The packet exchange with a channel board: the only caller of the channel interface.
namespace Kelvat {

// 0 when the channel is open; 1 after saving errno in channel_errno.
int open_channel();
// Sends a header-only command and receives its reply; 0 when the matching reply arrived.
int send_simple_command(std::uint16_t command, void* reply, std::uint16_t replySize);
// The same, leaving in `received` the bytes of the reply that arrived (0 when none did).
int send_simple_command(std::uint16_t command, void* reply, std::uint16_t replySize, std::uint32_t& received);
// Sends a complete request and returns the reply's status word, or -1.
std::int32_t exchange_packet(const void* request, std::uint16_t length, void* reply, std::uint16_t replySize);
// Sends one script packet of `length` bytes of text; returns the channel status.
std::uint32_t send_packet(std::uint16_t sequence, std::uint16_t length, const void* text);
// Answers a host-file request; returns the channel status.
std::uint32_t send_file_reply(std::uint16_t sequence, std::uint16_t request, std::uint32_t handle,
                              std::uint16_t length, const void* data);
// Receives one packet; its command word, or 0 when nothing was received.
std::uint16_t recv_004X(void* buffer, std::uint16_t size);
// The same, leaving in `received` the bytes that arrived; lengths in the packet are bounded by it.
std::uint16_t recv_004X(void* buffer, std::uint16_t size, std::uint32_t& received);
// 3 while a firmware flash is in progress, 0 when not, 1 when the check failed.
int check_flash_in_progress();
int reinit_channel(int confirmationIndex);
int reset_channel();
std::uint32_t close_channel();
void shutdown_channel();

} // namespace Kelvat
