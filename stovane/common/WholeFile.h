#pragma once

#include <string>

namespace Common {

// Reads every byte of a file in binary mode into `contents`. Reads until the end of the
// data rather than trusting a seek to the end, so pipes and devices work too. Returns false,
// with `contents` empty, when the file cannot be opened or a read fails.
bool readWholeFile(const std::string& path, std::string& contents);

} // namespace Common
