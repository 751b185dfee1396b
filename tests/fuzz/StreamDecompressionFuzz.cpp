// The stream decompression over an arbitrary zlib stream. A stream that inflates gives bytes
// that deflate and inflate back to themselves; one that does not leaves the output empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "common/InputStream.h"
#include "common/OutputStream.h"
#include "common/StreamCompression.h"

namespace {

namespace Zip = Common::Compression;

// The inflated bytes, or nothing when the stream is refused.
bool inflate(const Common::string& stream, Common::string& bytes)
{
    Common::shared_ptr<Common::InputStream> input(new Common::InputStreamFromBuffer(stream));
    auto* buffer = new Common::OutputStreamToBuffer();
    Common::shared_ptr<Common::OutputStream> output(buffer);
    const bool inflated = Zip::decompress(input, output);
    bytes = buffer->str();
    return inflated;
}

Common::string deflate(const Common::string& bytes)
{
    Common::shared_ptr<Common::InputStream> input(new Common::InputStreamFromBuffer(bytes));
    auto* buffer = new Common::OutputStreamToBuffer();
    Common::shared_ptr<Common::OutputStream> output(buffer);
    Fuzz::require(Zip::compress(input, output));
    return buffer->str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Common::string stream(reinterpret_cast<const char*>(data), size);
    Common::string bytes;
    if (!inflate(stream, bytes)) {
        Fuzz::require(bytes.empty());
        return 0;
    }
    Fuzz::require(bytes.size() <= Zip::kMaxDecompressedSize);
    Common::string again;
    Fuzz::require(inflate(deflate(bytes), again));
    Fuzz::require(again == bytes);
    return 0;
}
