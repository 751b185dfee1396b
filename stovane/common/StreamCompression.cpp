#include "common/StreamCompression.h"

#include <zlib.h>

#include <array>
#include <vector>

namespace Common::Compression {

namespace {

constexpr std::size_t kDeflateChunk = 65536;

Common::string readWhole(Common::InputStream& input)
{
    Common::string text;
    input >> Common::InputStream::readBuffer >> text;
    return text;
}

// Points the stream's input at the text; zlib only reads through next_in, which its
// interface does not mark const.
void setInput(z_stream& stream, const Common::string& text)
{
    stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(text.c_str()));
    stream.avail_in = text.size();
}

// Runs one deflate call into the chunk and writes what it produced.
int deflateInto(z_stream& stream, std::array<Bytef, kDeflateChunk>& chunk, int flush,
                Common::OutputStream& output)
{
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int status = deflate(&stream, flush);
    const std::size_t produced = chunk.size() - stream.avail_out;
    if (status == Z_OK || status == Z_STREAM_END) {
        output.write(chunk.data(), produced);
    }
    return status;
}

bool deflateAll(z_stream& stream, const Common::string& text, Common::OutputStream& output)
{
    setInput(stream, text);
    std::array<Bytef, kDeflateChunk> chunk;
    while (stream.avail_in > 0) {
        if (deflateInto(stream, chunk, Z_NO_FLUSH, output) != Z_OK) {
            return false;
        }
    }
    for (;;) {
        const int status = deflateInto(stream, chunk, Z_FINISH, output);
        if (status == Z_STREAM_END) {
            return true;
        }
        if (status != Z_OK) {
            return false;
        }
    }
}

} // namespace

bool compress(const Common::shared_ptr<Common::InputStream>& input,
              const Common::shared_ptr<Common::OutputStream>& output)
{
    if (!input || !output) {
        return false;
    }
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        return false;
    }
    const bool deflated = deflateAll(stream, readWhole(*input), *output);
    return deflateEnd(&stream) == Z_OK && deflated;
}

bool decompress(const Common::shared_ptr<Common::InputStream>& input,
                const Common::shared_ptr<Common::OutputStream>& output)
{
    if (!input || !output) {
        return false;
    }
    const Common::string text = readWhole(*input);
    std::vector<Bytef> buffer(kMaxDecompressedSize);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    setInput(stream, text);
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    const bool ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    if (ended) {
        output->write(buffer.data(), stream.total_out);
    }
    return inflateEnd(&stream) == Z_OK && ended;
}

} // namespace Common::Compression
