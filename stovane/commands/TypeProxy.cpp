#include "commands/TypeProxy.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

std::uint64_t elementValue(const unsigned char* element, std::uint32_t width)
{
    std::uint64_t value = 0;
    for (std::uint32_t byte = width; byte-- > 0;) {
        value = (value << 8) | element[byte];
    }
    return value;
}

void storeElement(unsigned char* element, std::uint32_t width, std::uint64_t value)
{
    for (std::uint32_t byte = 0; byte < width; ++byte) {
        element[byte] = static_cast<unsigned char>(value >> (8 * byte));
    }
}

void appendHexNumber(std::string& out, std::uint64_t value, std::uint32_t width)
{
    out += "0x";
    for (std::uint32_t digit = 2 * width; digit-- > 0;) {
        out += HEX_DIGITS[(value >> (4 * digit)) & 0xF];
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string_view> splitAtBlanks(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t position = 0;
    while (position < text.size()) {
        if (isBlank(text[position])) {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        tokens.push_back(text.substr(position, end - position));
        position = end;
    }
    return tokens;
}

// A hexadecimal number of at most 2 * width digits, with or without "0x".
bool parseHexNumber(std::string_view token, std::uint32_t width, std::uint64_t& value)
{
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        token.remove_prefix(2);
    }
    if (token.empty() || token.size() > 2 * width) {
        return false;
    }
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
    return error == std::errc() && end == token.data() + token.size();
}

} // namespace

namespace TypeProxyText {

void renderNumbers(const unsigned char* member, std::uint32_t size, std::uint32_t width, Common::string& text)
{
    std::string out;
    const std::uint32_t count = size / width;
    for (std::uint32_t element = 0; element < count; ++element) {
        if (element != 0) {
            out += ' ';
        }
        appendHexNumber(out, elementValue(member + element * width, width), width);
    }
    text = Common::string(std::string_view(out));
}

bool parseNumbers(unsigned char* member, std::uint32_t size, std::uint32_t width, const Common::string& text)
{
    const std::vector<std::string_view> tokens = splitAtBlanks(text.view());
    const std::uint32_t count = size / width;
    if (tokens.size() != count) {
        return false;
    }
    std::vector<std::uint64_t> values(count);
    for (std::uint32_t element = 0; element < count; ++element) {
        if (!parseHexNumber(tokens[element], width, values[element])) {
            return false;
        }
    }
    for (std::uint32_t element = 0; element < count; ++element) {
        storeElement(member + element * width, width, values[element]);
    }
    return true;
}

} // namespace TypeProxyText

void StringTypeProxy::toString(const unsigned char* member, const std::uint32_t& size, Common::string& text) const
{
    text = Common::string(std::string_view(reinterpret_cast<const char*>(member), size));
}

bool StringTypeProxy::fromString(unsigned char* member, const std::uint32_t& size, const Common::string& text) const
{
    const std::uint32_t copied = text.size() < size ? text.size() : size;
    std::memcpy(member, text.c_str(), copied);
    std::memset(member + copied, 0, size - copied);
    return true;
}

void NullTypeProxy::toString(const unsigned char*, const std::uint32_t&, Common::string& text) const
{
    text = Common::string();
}

bool NullTypeProxy::fromString(unsigned char* member, const std::uint32_t& size, const Common::string&) const
{
    std::memset(member, 0, size);
    return true;
}
