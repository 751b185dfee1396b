#include "diagnostics/report/TextReplacingStream.h"

#include <algorithm>
#include <utility>

namespace QVYUDCOMMON {

namespace {

// A long text is taken in pieces, so that only a piece is copied at a time.
constexpr std::size_t PIECE_SIZE = 64 * 1024;

} // namespace

TextReplacingStream::TextReplacingStream(Common::OutputStream& out, std::string from, std::string to)
    : m_out(out), m_from(std::move(from)), m_to(std::move(to))
{
}

void TextReplacingStream::write(const void* bytes, const std::size_t& length)
{
    const auto* next = static_cast<const char*>(bytes);
    for (std::size_t left = length; left > 0;) {
        const std::size_t count = std::min(left, PIECE_SIZE);
        m_held.append(next, count);
        next += count;
        left -= count;
        replaceInHeld();
    }
}

// Passes on the held text up to the last bytes that could still begin an occurrence.
void TextReplacingStream::replaceInHeld()
{
    std::size_t start = 0;
    for (std::size_t found = m_held.find(m_from); !m_from.empty() && found != std::string::npos;
         found = m_held.find(m_from, start)) {
        m_out.write(m_held.data() + start, found - start);
        m_out.write(m_to.data(), m_to.size());
        start = found + m_from.size();
    }
    const std::size_t kept = std::min(m_from.empty() ? 0 : m_from.size() - 1, m_held.size() - start);
    m_out.write(m_held.data() + start, m_held.size() - start - kept);
    m_held.erase(0, m_held.size() - kept);
}

void TextReplacingStream::close()
{
    m_out.write(m_held.data(), m_held.size());
    m_held.clear();
}

} // namespace QVYUDCOMMON
