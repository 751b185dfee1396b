#pragma once

#include <cstddef>
#include <string>

namespace Common {

// Base64 with the standard alphabet and "=" padding. The texts are byte strings; NUL bytes
// are ordinary data.

// The base64 text of `count` bytes, padded to a multiple of four characters, on one line.
std::string base64Encode(const void* bytes, std::size_t count);

// The bytes of a base64 text. Decoding stops at the end of the text, at the first "=" or at
// the first character outside the alphabet; a last incomplete group of k characters gives
// k - 1 bytes.
std::string base64Decode(const std::string& text);

// The base64 text of the whole file; the empty text when the file cannot be read.
std::string base64EncodeFile(const std::string& path);

// Decodes the text held in the input file (up to its first NUL byte) and writes the bytes
// to the output file, replacing it. An unreadable input leaves the output file as it was.
void base64DecodeToFile(const char* inputPath, const char* outputPath);

} // namespace Common
