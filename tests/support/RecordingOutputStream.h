#pragma once

#include "common/DebugLog.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"

#include <cstddef>
#include <string>
#include <vector>

namespace TestSupport {

// An output stream that keeps every write as one piece.
class RecordingOutputStream : public Common::OutputStream {
public:
    void write(const void* bytes, const std::size_t& length) override
    {
        pieces.emplace_back(static_cast<const char*>(bytes), length);
    }

    // The message of every debug-log line received: the fourth of its five pieces.
    std::vector<std::string> logMessages() const
    {
        std::vector<std::string> messages;
        for (std::size_t i = 3; i < pieces.size(); i += 5)
            messages.push_back(pieces[i]);
        return messages;
    }

    std::vector<std::string> pieces;
};

// Registers a recording sink with the debug log for the life of the object; the log has
// no sinks afterwards.
class RecordedDebugLog {
public:
    RecordedDebugLog()
        : m_sink(new RecordingOutputStream)
    {
        Common::DebugLog().addOutputStream(Common::shared_ptr<Common::OutputStream>(m_sink));
    }
    ~RecordedDebugLog() { Common::DebugLog().removeAllOutputStreams(); }
    RecordedDebugLog(const RecordedDebugLog&) = delete;
    RecordedDebugLog& operator=(const RecordedDebugLog&) = delete;

    RecordingOutputStream& sink() { return *m_sink; }

private:
    RecordingOutputStream* m_sink;
};

} // namespace TestSupport
