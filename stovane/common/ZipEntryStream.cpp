/*
 * Gathers the bytes of one zip entry into 64 KiB blocks, and passes each block to the checksum and
 * to minizip. The constructor opens the entry, write fills blocks, and close flushes the last
 * partial one, so length and checksum lag behind the writes until then.
 */
#include "common/ZipEntryStream.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace Common::Compression {

namespace {

// Renderings come in small pieces; the deflater and the checksum take them in blocks.
constexpr std::size_t BLOCK_SIZE = 64 * 1024;

} // namespace

ZipEntryStream::ZipEntryStream(zipFile zip, const char* name)
    : m_zip(zip), m_checksum(static_cast<std::uint32_t>(adler32(0L, Z_NULL, 0)))
{
    // If the entry cannot be opened, dropping the handle turns the stream into one that only
    // counts.
    if (m_zip != nullptr && zipOpenNewFileInZip(m_zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                                Z_DEFAULT_COMPRESSION) != ZIP_OK) {
        m_zip = nullptr;
    }
    m_block.reserve(BLOCK_SIZE);
}

ZipEntryStream::~ZipEntryStream()
{
    close();
}

void ZipEntryStream::write(const void* bytes, const std::size_t& length)
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    std::size_t left = length;
    while (left > 0) {
        // With an empty block, 70000 bytes fill and flush 65536 and leave 4464 waiting.
        const std::size_t count = std::min(left, BLOCK_SIZE - m_block.size());
        m_block.insert(m_block.end(), next, next + count);
        next += count;
        left -= count;
        if (m_block.size() == BLOCK_SIZE) {
            writeBlock();
        }
    }
}

void ZipEntryStream::writeBlock()
{
    if (m_block.empty()) {
        return;
    }
    const auto size = static_cast<unsigned>(m_block.size());
    m_checksum = static_cast<std::uint32_t>(adler32(m_checksum, m_block.data(), size));
    m_length += m_block.size();
    if (m_zip != nullptr) {
        zipWriteInFileInZip(m_zip, m_block.data(), size);
    }
    m_block.clear();
}

void ZipEntryStream::close()
{
    writeBlock();
    if (m_zip != nullptr) {
        zipCloseFileInZip(m_zip);
        // A null handle keeps the destructor from closing the entry a second time.
        m_zip = nullptr;
    }
}

} // namespace Common::Compression
