#include "common/Adler32Checksum.h"

#include "common/WholeFile.h"

#include <zlib.h>

#include <string>

namespace Common::Compression {

std::uint32_t checksum(const void* bytes, std::size_t length)
{
    return static_cast<std::uint32_t>(
        adler32_z(adler32(0, nullptr, 0), static_cast<const Bytef*>(bytes), length));
}

std::uint32_t fileChecksum(const char* path)
{
    std::string contents;
    if (!readWholeFile(path, contents)) {
        return 0;
    }
    return checksum(contents.data(), contents.size());
}

} // namespace Common::Compression
