#pragma once

#include <cstddef>
#include <string>

#include "common/OutputStream.h"

namespace QVYUDCOMMON {

// Passes text on to another stream with every occurrence of one text replaced by another,
// left to right, also where an occurrence spans two writes: the end of the text that could
// begin an occurrence is held back until the next write or the close.
class TextReplacingStream : public Common::OutputStream {
public:
    TextReplacingStream(Common::OutputStream& out, std::string from, std::string to);

    void write(const void* bytes, const std::size_t& length) override;
    // Passes on what is held back.
    void close();

private:
    void replaceInHeld();

    Common::OutputStream& m_out;
    std::string m_from;
    std::string m_to;
    std::string m_held;
};

} // namespace QVYUDCOMMON
