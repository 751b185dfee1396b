#pragma once

#include "common/String.h"

namespace Common {

// A text held by a buffer stream: the unread rest of an input buffer, or the joined output
// of an output buffer.
class DataBuffer {
public:
    DataBuffer() = default;
    explicit DataBuffer(const Common::string& text)
        : m_data(text)
    {
    }
    virtual ~DataBuffer() = default;

    // Brings pending data into the text; the plain buffer has none.
    virtual void flush() {}

protected:
    Common::string m_data;
};

} // namespace Common
