// The base64 decoders over arbitrary text: the common foundation's (diagnostic archives,
// variables) and the simulator's (written blocks of the machine file). Whatever the text, a
// decoder gives at most three bytes per four characters, and what it gives encodes and
// decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "common/Base64.h"
#include "simulator/machine/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t mostBytes = (size / 4 + 1) * 3;

    const std::string bytes = Common::base64Decode(text);
    Fuzz::require(bytes.size() <= mostBytes);
    Fuzz::require(Common::base64Decode(Common::base64Encode(bytes.data(), bytes.size())) == bytes);

    if (const auto strict = Simulator::fromBase64(text)) {
        Fuzz::require(strict->size() <= mostBytes);
        Fuzz::require(Simulator::fromBase64(Simulator::toBase64(*strict)) == strict);
    }
    return 0;
}
