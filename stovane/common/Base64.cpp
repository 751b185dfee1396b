#include "common/Base64.h"

#include "common/WholeFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace Common {

namespace {

// The value of a character is its position in this text.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int kNotBase64 = -1;

// Maps every byte to its 6-bit value, or kNotBase64 for bytes outside the alphabet.
constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table{};
    table.fill(kNotBase64);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

// Appends the four characters of up to three bytes; missing bytes become padding.
void encodeGroup(const unsigned char* group, std::size_t count, std::string& out)
{
    const unsigned bits = (unsigned{group[0]} << 16)
                          | (count > 1 ? unsigned{group[1]} << 8 : 0u)
                          | (count > 2 ? unsigned{group[2]} : 0u);
    out += kAlphabet[(bits >> 18) & 0x3F];
    out += kAlphabet[(bits >> 12) & 0x3F];
    out += count > 1 ? kAlphabet[(bits >> 6) & 0x3F] : kPad;
    out += count > 2 ? kAlphabet[bits & 0x3F] : kPad;
}

// Appends the k - 1 bytes of a group of k characters' values (none for k of 0 or 1).
void decodeGroup(const std::array<unsigned, 4>& values, std::size_t count, std::string& out)
{
    const unsigned bits = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
    for (std::size_t i = 0; i + 1 < count; ++i) {
        out += static_cast<char>((bits >> (16 - 8 * i)) & 0xFF);
    }
}

} // namespace

std::string base64Encode(const void* bytes, std::size_t count)
{
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve((count + 2) / 3 * 4);
    for (std::size_t offset = 0; offset < count; offset += 3) {
        const std::size_t left = count - offset;
        encodeGroup(data + offset, left < 3 ? left : 3, out);
    }
    return out;
}

std::string base64Decode(const std::string& text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::array<unsigned, 4> values{};
    std::size_t filled = 0;
    for (const char c : text) {
        const int value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kNotBase64) {
            break;
        }
        values[filled++] = static_cast<unsigned>(value);
        if (filled == values.size()) {
            decodeGroup(values, filled, out);
            filled = 0;
        }
    }
    // The characters missing from a last incomplete group count as zero bits.
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(filled), values.end(), 0u);
    decodeGroup(values, filled, out);
    return out;
}

std::string base64EncodeFile(const std::string& path)
{
    std::string contents;
    if (!readWholeFile(path, contents)) {
        return {};
    }
    return base64Encode(contents.data(), contents.size());
}

void base64DecodeToFile(const char* inputPath, const char* outputPath)
{
    std::string contents;
    if (!readWholeFile(inputPath, contents)) {
        return;
    }
    const std::string decoded = base64Decode(contents.substr(0, contents.find('\0')));
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output.write(decoded.data(), static_cast<std::streamsize>(decoded.size()));
}

} // namespace Common
