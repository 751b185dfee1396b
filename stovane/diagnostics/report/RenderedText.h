#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/OutputStream.h"

namespace QVYUDCOMMON {

// A rendering collected in blocks as it is written, so that a long text is never copied
// while it grows, nor held twice when it is handed on.
class RenderedText : public Common::OutputStream {
public:
    void write(const void* bytes, const std::size_t& length) override;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear();
    void swap(RenderedText& other) noexcept;
    // Writes every byte to the stream, in order.
    void writeTo(Common::OutputStream& out) const;
    // Hands the text over as one string, freeing each block as it is joined; the collection
    // is empty afterwards.
    std::string take();

private:
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;

    std::vector<std::string> m_blocks;
    std::size_t m_size = 0;
};

} // namespace QVYUDCOMMON
