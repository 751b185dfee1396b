#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <minizip/zip.h>

#include "common/OutputStream.h"

namespace Common::Compression {

// One entry of an open zip archive, written as an output stream: the bytes are deflated into
// the archive in blocks as they come (zlib's default level, a zero date and time, no extra
// fields, no comment), and counted with their Adler-32 checksum. With a null archive the
// bytes are only counted.
class ZipEntryStream : public OutputStream {
public:
    ZipEntryStream(zipFile zip, const char* name);
    // Closes the entry when that has not been done.
    ~ZipEntryStream() override;

    void write(const void* bytes, const std::size_t& length) override;
    // Writes what is left and closes the entry; later writes are only counted.
    void close();

    // The bytes written and their Adler-32 (from the initial value 1), once the entry is closed.
    std::size_t length() const { return m_length; }
    std::uint32_t checksum() const { return m_checksum; }

private:
    void writeBlock();

    zipFile m_zip;
    std::vector<unsigned char> m_block;
    std::size_t m_length = 0;
    std::uint32_t m_checksum;
};

} // namespace Common::Compression
