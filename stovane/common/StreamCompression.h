#pragma once

#include "common/InputStream.h"
#include "common/OutputStream.h"
#include "common/SharedPtr.h"

#include <cstddef>

namespace Common::Compression {

// Largest output that decompress accepts; a stream that inflates to more fails.
inline constexpr std::size_t kMaxDecompressedSize = 8388608;

// Deflates the whole input into the output in zlib's stream format (no zip framing), at
// zlib's default level. True when every step succeeded.
bool compress(const Common::shared_ptr<Common::InputStream>& input,
              const Common::shared_ptr<Common::OutputStream>& output);

// Inflates a whole zlib stream. The output gets the bytes only when the stream ended
// properly within kMaxDecompressedSize; otherwise nothing is written and the result is false.
bool decompress(const Common::shared_ptr<Common::InputStream>& input,
                const Common::shared_ptr<Common::OutputStream>& output);

} // namespace Common::Compression
