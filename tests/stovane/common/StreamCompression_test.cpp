/*
 * Checks the compress and decompress stream functions against zlib's own one-shot functions, so
 * that an error made alike in both directions cannot cancel out. A helper feeds a text through an
 * in-memory source and sink and returns the result with the output. The same set of inputs is used
 * for compressing, decompressing and the full round trip; the remaining tests cover bad streams,
 * the size limit and null streams.
 */
#include "common/StreamCompression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Common::Compression::kMaxDecompressedSize;
using namespace std::string_literals;

// Runs one of the stream functions from a text into a memory buffer.
struct Outcome {
    bool result;
    std::string output;
};

// Both functions share this signature, so one helper serves either direction.
Outcome run(bool (*function)(const Common::shared_ptr<Common::InputStream>&,
                             const Common::shared_ptr<Common::OutputStream>&),
            const std::string& input)
{
    const Common::shared_ptr<Common::InputStream> source(
        new Common::InputStreamFromBuffer(Common::string(std::string_view(input))));
    // Held by its concrete type because str() is needed afterwards; the call converts it to a base
    // pointer to the same sink.
    const Common::shared_ptr<Common::OutputStreamToBuffer> sink(new Common::OutputStreamToBuffer);
    const bool result = function(source, sink);
    return {result, std::string(sink->str().view())};
}

// zlib's own one-shot functions check the stream functions independently.
std::string zlibUncompress(const std::string& compressed, std::size_t size)
{
    // One byte more than expected keeps the buffer non-empty for empty data, and lets output that
    // is one byte too long show up as a wrong length.
    std::vector<Bytef> out(size + 1);
    // Holds the room in the buffer before the call and the number of bytes written after it.
    uLongf length = out.size();
    EXPECT_EQ(::uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(compressed.data()),
                           compressed.size()),
              Z_OK);
    return {reinterpret_cast<const char*>(out.data()), length};
}

std::string zlibCompress(const std::string& data)
{
    // compressBound gives the worst-case size, so even data that does not shrink fits.
    std::vector<Bytef> out(::compressBound(data.size()));
    uLongf length = out.size();
    EXPECT_EQ(::compress(out.data(), &length, reinterpret_cast<const Bytef*>(data.data()),
                         data.size()),
              Z_OK);
    return {reinterpret_cast<const char*>(out.data()), length};
}

std::string randomBytes(std::size_t count)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 generator(1234);
    std::string out(count, '\0');
    for (char& c : out) {
        c = static_cast<char>(generator());
    }
    return out;
}

struct RoundTripCase {
    const char* name;
    std::string data;
};

// The s suffix keeps the text whole past its NUL bytes, where a plain literal would end at the
// first one. The large entry is 3 * 1048576 + 3 bytes, and the random one hardly shrinks, so its
// compressed form is large too.
const RoundTripCase kRoundTrips[] = {
    {"empty", ""},
    {"short text", "hello, hello, hello"},
    {"NUL bytes", "a\0b\0\0c"s},
    {"large and compressible", std::string(3 << 20, 'x') + "end"},
    {"incompressible, several work buffers of output", randomBytes(300000)},
};

TEST(StreamCompression, CompressProducesAZlibStream)
{
    for (const auto& c : kRoundTrips) {
        const Outcome compressed = run(&Common::Compression::compress, c.data);
        ASSERT_TRUE(compressed.result) << c.name;
        EXPECT_EQ(zlibUncompress(compressed.output, c.data.size()), c.data) << c.name;
    }
}

TEST(StreamCompression, DecompressReadsAZlibStream)
{
    for (const auto& c : kRoundTrips) {
        const Outcome decompressed = run(&Common::Compression::decompress, zlibCompress(c.data));
        ASSERT_TRUE(decompressed.result) << c.name;
        EXPECT_EQ(decompressed.output, c.data) << c.name;
    }
}

TEST(StreamCompression, RoundTrips)
{
    for (const auto& c : kRoundTrips) {
        const Outcome compressed = run(&Common::Compression::compress, c.data);
        const Outcome decompressed = run(&Common::Compression::decompress, compressed.output);
        ASSERT_TRUE(decompressed.result) << c.name;
        EXPECT_EQ(decompressed.output, c.data) << c.name;
    }
}

TEST(StreamCompression, LargeCompressibleInputShrinks)
{
    const Outcome compressed = run(&Common::Compression::compress, std::string(1 << 20, 'x'));
    // 1048576 equal bytes deflate to about 1 KB, so the bound leaves room and still shows real
    // compression.
    EXPECT_LT(compressed.output.size(), 4096u);
}

struct BadStreamCase {
    const char* name;
    std::string input;
};

TEST(StreamCompression, DecompressOfABadStreamFailsAndWritesNothing)
{
    const std::string good = zlibCompress(randomBytes(10000));
    // The checksum row flips one bit in the last byte, which belongs to the checksum that ends a
    // zlib stream. All the data before it inflates without error, so the fault shows only at the
    // very end. The last row is a valid stream that is just one byte over the limit.
    const BadStreamCase cases[] = {
        {"empty input", ""},
        {"not a zlib stream", "this is plain text"},
        {"truncated stream", good.substr(0, good.size() / 2)},
        {"bad checksum", good.substr(0, good.size() - 1) + static_cast<char>(good.back() ^ 1)},
        {"inflates beyond the limit", zlibCompress(std::string(kMaxDecompressedSize + 1, 'y'))},
    };
    for (const auto& c : cases) {
        const Outcome decompressed = run(&Common::Compression::decompress, c.input);
        EXPECT_FALSE(decompressed.result) << c.name;
        // Nothing may reach the sink before the whole stream has been checked, or the late
        // failures above would leave partial output.
        EXPECT_EQ(decompressed.output, "") << c.name;
    }
}

TEST(StreamCompression, DecompressAcceptsExactlyTheLimit)
{
    // Together with the row of one byte more, this fixes the limit as inclusive.
    const std::string data(kMaxDecompressedSize, 'y');
    const Outcome decompressed = run(&Common::Compression::decompress, zlibCompress(data));
    ASSERT_TRUE(decompressed.result);
    EXPECT_EQ(decompressed.output.size(), data.size());
}

TEST(StreamCompression, NullStreamsFail)
{
    // Default-made pointers hold null. Each function must report false when either side is
    // missing, even though the other is usable.
    const Common::shared_ptr<Common::InputStream> noInput;
    const Common::shared_ptr<Common::OutputStream> noOutput;
    const Common::shared_ptr<Common::InputStream> input(
        new Common::InputStreamFromBuffer(Common::string("x")));
    const Common::shared_ptr<Common::OutputStream> output(new Common::OutputStreamToBuffer);
    for (auto* function : {&Common::Compression::compress, &Common::Compression::decompress}) {
        EXPECT_FALSE(function(noInput, output));
        EXPECT_FALSE(function(input, noOutput));
    }
}

} // namespace
