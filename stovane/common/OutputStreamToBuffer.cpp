#include "common/OutputStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Common {

void OutputStreamToBuffer::appendChunk()
{
    m_chunks.push_back(std::make_unique_for_overwrite<Chunk>());
    m_fill = 0;
}

// A write that exactly fills a chunk leaves a new empty last chunk behind.
void OutputStreamToBuffer::write(const void* bytes, const std::size_t& length)
{
    if (m_chunks.empty())
        appendChunk();
    const auto* source = static_cast<const char*>(bytes);
    std::size_t remaining = length;
    while (remaining > 0) {
        const std::size_t count = std::min(remaining, CHUNK_SIZE - m_fill);
        std::memcpy(m_chunks.back()->data() + m_fill, source, count);
        source += count;
        remaining -= count;
        m_fill += count;
        if (m_fill == CHUNK_SIZE)
            appendChunk();
    }
}

std::size_t OutputStreamToBuffer::size() const
{
    const std::size_t fullChunks = m_chunks.empty() ? 0 : m_chunks.size() - 1;
    return m_data.size() + fullChunks * CHUNK_SIZE + m_fill;
}

bool OutputStreamToBuffer::empty() const
{
    return size() == 0;
}

void OutputStreamToBuffer::flush()
{
    if (m_chunks.empty())
        return;
    std::string joined;
    joined.reserve(size());
    joined.append(m_data.c_str(), m_data.size());
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const bool last = i + 1 == m_chunks.size();
        joined.append(m_chunks[i]->data(), last ? m_fill : CHUNK_SIZE);
        m_chunks[i].reset();
    }
    m_chunks.clear();
    m_fill = 0;
    m_data = Common::string(joined.data(), static_cast<Common::size_type>(joined.size()));
}

Common::string OutputStreamToBuffer::str()
{
    flush();
    return m_data;
}

const char* OutputStreamToBuffer::c_str()
{
    flush();
    return m_data.c_str();
}

std::size_t OutputStreamToBuffer::read(std::size_t position, char* destination, std::size_t length)
{
    std::memset(destination, ' ', length);
    flush();
    if (position >= m_data.size())
        return 0;
    const std::size_t count = std::min(length, m_data.size() - position);
    std::memcpy(destination, m_data.c_str() + position, count);
    return count;
}

void OutputStreamToBuffer::clear()
{
    m_chunks.clear();
    m_fill = 0;
    m_data.clear();
}

} // namespace Common
