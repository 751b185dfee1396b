#include "common/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace Common {

namespace {

static_assert(sizeof(std::time_t) >= 8, "debug-log time stamps use 64-bit time");

constexpr char HEX_DUMP_HEADER[] =
    "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF\n";
constexpr char HEX_DUMP_RULE[] =
    "      ----------------------------------------------------------------\n";
constexpr std::int32_t HEX_DUMP_ROW_BYTES = 16;
// The hexadecimal part of a row is padded or cut to this width, so the character part
// always starts in the same column.
constexpr std::size_t HEX_DUMP_HEX_WIDTH = 54;

struct LogState {
    std::vector<Common::shared_ptr<Common::OutputStream>> sinks;
    std::atomic<bool> suspended{false};
};

LogState& logState()
{
    static LogState state;
    return state;
}

// The local time in the C library's calendar-time form, "Wed Jun 30 21:49:08 1993".
std::string timeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return std::string(text, length);
}

bool isPrintable(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

std::string hexDumpRow(const unsigned char* bytes, std::int64_t offset, std::int64_t count)
{
    char cell[16];
    std::snprintf(cell, sizeof cell, " %03X  ", static_cast<unsigned>(offset));
    std::string hex = cell;
    std::string characters;
    for (std::int64_t i = 0; i < count; ++i) {
        const unsigned char byte = bytes[offset + i];
        std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned>(byte));
        hex += cell;
        characters += isPrintable(byte) ? static_cast<char>(byte) : '.';
    }
    hex.append(48, ' ');
    hex.resize(HEX_DUMP_HEX_WIDTH);
    return hex + characters;
}

} // namespace

void DebugLog::addOutputStream(const Common::shared_ptr<Common::OutputStream>& stream)
{
    logState().sinks.push_back(stream);
}

void DebugLog::removeAllOutputStreams()
{
    logState().sinks.clear();
}

void DebugLog::write(const char* message)
{
    LogState& state = logState();
    if (state.suspended)
        return;
    const std::string time = timeText();
    const std::size_t messageLength = std::strlen(message);
    for (const Common::shared_ptr<Common::OutputStream>& sink : state.sinks) {
        sink->write("[", 1);
        sink->write(time.data(), time.size());
        sink->write("] ", 2);
        sink->write(message, messageLength);
        sink->write("\r\n", 2);
    }
}

void DebugLog::printf(const char* format, ...)
{
    char text[FORMAT_BUFFER_SIZE] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    write(text);
}

void DebugLog::hexDump(const void* buffer, std::int32_t length)
{
    write(HEX_DUMP_HEADER);
    write(HEX_DUMP_RULE);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    for (std::int64_t offset = 0; offset < length; offset += HEX_DUMP_ROW_BYTES) {
        const std::int64_t count = std::min<std::int64_t>(HEX_DUMP_ROW_BYTES, length - offset);
        write(hexDumpRow(bytes, offset, count).c_str());
        printf("\n");
    }
}

void DebugLog::disable()
{
    logState().suspended = true;
}

void DebugLog::enable()
{
    logState().suspended = false;
}

} // namespace Common
