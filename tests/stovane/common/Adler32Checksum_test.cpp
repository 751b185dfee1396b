#include "common/Adler32Checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct ChecksumCase {
    std::string bytes;
    std::uint32_t adler32;
};

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

std::string everyByteValue()
{
    std::string out;
    for (int i = 0; i < 256; ++i) {
        out += static_cast<char>(i);
    }
    return out;
}

// Published vectors, plus runs long enough that the sums must be reduced more than once.
const ChecksumCase kCases[] = {
    {"", 0x00000001},
    {"a", 0x00620062},
    {"abc", 0x024d0127},
    {"message digest", 0x29750586},
    {"abcdefghijklmnopqrstuvwxyz", 0x90860b20},
    {"Wikipedia", 0x11e60398},
    {std::string(5553, '\xff'), 0x8e299c8b},
    {repeated(everyByteValue(), 4096), 0x46a47789},
};

TEST(Adler32Checksum, MatchesVectors)
{
    for (const auto& c : kCases) {
        EXPECT_EQ(Common::Compression::checksum(c.bytes.data(), c.bytes.size()), c.adler32)
            << c.bytes.size() << " bytes";
    }
}

TEST(Adler32Checksum, NullPointerWithNoBytesIsTheInitialValue)
{
    EXPECT_EQ(Common::Compression::checksum(nullptr, 0), 1u);
}

TEST(Adler32Checksum, FileChecksumCoversTheWholeFile)
{
    const auto path = std::filesystem::temp_directory_path()
                      / ("adler32-" + std::to_string(::getpid()));
    for (const auto& c : kCases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(Common::Compression::fileChecksum(path.c_str()), c.adler32)
            << c.bytes.size() << " bytes";
    }
    std::filesystem::remove(path);
}

TEST(Adler32Checksum, UnreadableFileGivesZero)
{
    EXPECT_EQ(Common::Compression::fileChecksum("/nonexistent/adler32/file"), 0u);
    EXPECT_EQ(Common::Compression::fileChecksum("/"), 0u);
}

} // namespace
