/*
 * Collects written bytes in blocks of bounded size, keeping their total in step, and hands them on
 * block by block or joined into one string.
 */
#include "diagnostics/report/RenderedText.h"

#include <algorithm>
#include <utility>

namespace QVYUDCOMMON {

void RenderedText::write(const void* bytes, const std::size_t& length)
{
    const auto* next = static_cast<const char*>(bytes);
    for (std::size_t left = length; left > 0;) {
        if (m_blocks.empty() || m_blocks.back().size() == BLOCK_SIZE) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(BLOCK_SIZE);
        }
        std::string& block = m_blocks.back();
        // Writing 70000 bytes to an empty collection puts 65536 in the first block and the
        // remaining 4464 in a second.
        const std::size_t count = std::min(left, BLOCK_SIZE - block.size());
        block.append(next, count);
        next += count;
        left -= count;
        m_size += count;
    }
}

void RenderedText::clear()
{
    m_blocks.clear();
    m_size = 0;
}

void RenderedText::swap(RenderedText& other) noexcept
{
    m_blocks.swap(other.m_blocks);
    std::swap(m_size, other.m_size);
}

void RenderedText::writeTo(Common::OutputStream& out) const
{
    for (const std::string& block : m_blocks) {
        out.write(block.data(), block.size());
    }
}

std::string RenderedText::take()
{
    std::string joined;
    joined.reserve(m_size);
    for (std::string& block : m_blocks) {
        joined += block;
        // The temporary takes the block's buffer and frees it at once; clearing the string could
        // keep its capacity.
        std::string().swap(block);
    }
    clear();
    return joined;
}

} // namespace QVYUDCOMMON
