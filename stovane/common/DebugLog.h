#pragma once

#include "common/OutputStream.h"
#include "common/SharedPtr.h"

#include <cstdint>

namespace Common {

// The program's diagnostic trace. Every line goes, stamped with the local time, to each
// registered sink in registration order. The objects carry no data: all of them work on
// one process-wide sink list, so code makes a DebugLog wherever it needs one. Sinks are
// registered at start-up, before other threads exist.
class DebugLog {
public:
    static constexpr std::size_t FORMAT_BUFFER_SIZE = 2048;

    void addOutputStream(const Common::shared_ptr<Common::OutputStream>& stream);
    void removeAllOutputStreams();

    // Writes "[", the time text, "] ", the message and "\r\n" to every sink.
    void write(const char* message);
    // Formats the message, cut to FORMAT_BUFFER_SIZE - 1 characters, then writes it.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the bytes as a table of 16 bytes per row, hexadecimal then printable.
    void hexDump(const void* buffer, std::int32_t length);

    // While disabled nothing is written.
    void disable();
    void enable();
};

} // namespace Common
