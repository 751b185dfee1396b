#include "common/String.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <utility>

namespace Common {

namespace {

// The n bytes at text, or the C text up to its NUL when n is npos.
std::string_view bytesOf(const char* text, size_type n)
{
    return n == npos ? std::string_view(text) : std::string_view(text, n);
}

std::string joined(std::string_view head, std::string_view middle, std::string_view tail = {})
{
    std::string bytes;
    bytes.reserve(head.size() + middle.size() + tail.size());
    bytes.append(head).append(middle).append(tail);
    return bytes;
}

// The bytes with [pos, pos + n) replaced; positions beyond the end are clamped to it.
std::string replaced(std::string_view bytes, size_type pos, size_type n, std::string_view replacement)
{
    const std::size_t head = std::min<std::size_t>(pos, bytes.size());
    const std::size_t cut = std::min<std::size_t>(n, bytes.size() - head);
    return joined(bytes.substr(0, head), replacement, bytes.substr(head + cut));
}

// n bytes from pos (npos: from pos up to the first NUL); positions beyond the end are
// clamped to it.
std::string_view pieceOf(std::string_view bytes, const char* text, size_type pos, size_type n)
{
    const std::size_t start = std::min<std::size_t>(pos, bytes.size());
    if (n == npos) {
        return std::string_view(text + start);
    }
    return bytes.substr(start, n);
}

char lowered(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char raised(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameByte(char a, char b)
{
    return a == b;
}

bool sameLetter(char a, char b)
{
    return lowered(a) == lowered(b);
}

using ByteMatch = bool (*)(char, char);

bool matchesAt(std::string_view text, size_type at, const char* bytes, size_type n, ByteMatch same)
{
    for (size_type i = 0; i < n; ++i) {
        if (!same(text[at + i], bytes[i])) {
            return false;
        }
    }
    return true;
}

size_type forwardSearch(std::string_view text, const char* bytes, size_type pos, size_type n, ByteMatch same)
{
    const auto len = static_cast<size_type>(text.size());
    if (len < n || pos > len - n) {
        return npos;
    }
    for (size_type at = pos; at <= len - n; ++at) {
        if (matchesAt(text, at, bytes, n, same)) {
            return at;
        }
    }
    return npos;
}

size_type reverseSearch(std::string_view text, const char* bytes, size_type pos, size_type n, ByteMatch same)
{
    const auto len = static_cast<size_type>(text.size());
    if (n > len) {
        return npos;
    }
    size_type start = pos;
    if (len == 0) {
        start = 0;
    } else if (pos == npos || pos > len - 1) {
        start = len - 1;
    }
    if (static_cast<std::uint64_t>(start) + n > len) {
        start = len - n;
    }
    for (size_type at = start;; --at) {
        if (matchesAt(text, at, bytes, n, same)) {
            return at;
        }
        if (at == 0) {
            return npos;
        }
    }
}

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!sameLetter(left[i], right[i])) {
            return false;
        }
    }
    return true;
}

// Case-insensitive order of two C texts; a proper prefix is less than the longer text.
bool lessIgnoringCase(const char* left, const char* right)
{
    for (; *left != '\0' && *right != '\0'; ++left, ++right) {
        const auto l = static_cast<unsigned char>(lowered(*left));
        const auto r = static_cast<unsigned char>(lowered(*right));
        if (l != r) {
            return l < r;
        }
    }
    return *left == '\0' && *right != '\0';
}

}  // namespace

namespace StringDetail {

SharedBytes::SharedBytes() : SharedBytes(std::string_view()) {}

SharedBytes::SharedBytes(std::string_view bytes) : size_(static_cast<size_type>(bytes.size()))
{
    // Bytes never change once built, so every empty text shares one buffer, made once.
    if (bytes.empty()) {
        static const std::shared_ptr<const char[]> empty = std::make_shared<char[]>(1);
        bytes_ = empty;
        return;
    }
    std::shared_ptr<char[]> buffer = std::make_shared_for_overwrite<char[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    buffer[bytes.size()] = '\0';
    bytes_ = std::move(buffer);
}

}  // namespace StringDetail

// string

string::string() = default;

string::string(const char* text, size_type n) : bytes_(bytesOf(text, n)) {}

string::string(const char* text, size_type pos, size_type n) : bytes_(bytesOf(text + pos, n)) {}

string::string(char c) : bytes_(std::string_view(&c, 1)) {}

string::string(std::string_view bytes) : bytes_(bytes) {}

string& string::operator=(const string& other)
{
    bytes_ = other.bytes_;
    return *this;
}

string& string::assign(const string& other)
{
    return *this = other;
}

string& string::assign(const char* text, size_type n)
{
    bytes_ = StringDetail::SharedBytes(bytesOf(text, n));
    return *this;
}

string& string::operator=(const char* text)
{
    return assign(text, npos);
}

string& string::operator=(char c)
{
    const char text[] = {c, '\0'};
    return assign(text, npos);
}

void string::clear()
{
    bytes_ = StringDetail::SharedBytes();
}

string& string::operator+=(const string& other)
{
    bytes_ = StringDetail::SharedBytes(joined(view(), other.view()));
    return *this;
}

string& string::operator+=(const char* text)
{
    bytes_ = StringDetail::SharedBytes(joined(view(), text));
    return *this;
}

bool string::operator==(const string& other) const
{
    return bytes_.sharesWith(other.bytes_) || view() == other.view();
}

bool string::operator==(const char* text) const
{
    return view() == std::string_view(text);
}

bool string::operator<(const string& other) const
{
    return *this < other.c_str();
}

bool string::operator<(const char* text) const
{
    return std::strcmp(c_str(), text) < 0;
}

size_type string::find(const char* bytes, size_type pos, size_type n) const
{
    return forwardSearch(view(), bytes, pos, n, sameByte);
}

size_type string::find(const string& other, size_type pos) const
{
    return find(other.c_str(), pos, other.size());
}

size_type string::find(const char* text, size_type pos) const
{
    return find(text, pos, static_cast<size_type>(std::strlen(text)));
}

size_type string::find(char c, size_type pos) const
{
    return find(&c, pos, 1);
}

size_type string::rfind(const char* bytes, size_type pos, size_type n) const
{
    return reverseSearch(view(), bytes, pos, n, sameByte);
}

size_type string::rfind(const string& other, size_type pos) const
{
    return rfind(other.c_str(), pos, other.size());
}

size_type string::rfind(const char* text, size_type pos) const
{
    return rfind(text, pos, static_cast<size_type>(std::strlen(text)));
}

size_type string::rfind(char c, size_type pos) const
{
    return rfind(&c, pos, 1);
}

string string::substr(size_type pos, size_type n) const
{
    return string(pieceOf(view(), c_str(), pos, n));
}

string& string::replace(size_type pos, size_type n, const string& replacement)
{
    bytes_ = StringDetail::SharedBytes(replaced(view(), pos, n, replacement.view()));
    return *this;
}

string& string::replace(size_type pos, size_type n, const char* replacement)
{
    bytes_ = StringDetail::SharedBytes(replaced(view(), pos, n, replacement));
    return *this;
}

bool string::isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

string string::trimLeft() const
{
    for (size_type i = 0; i < size(); ++i) {
        if (!isWhiteSpace((*this)[i])) {
            return string(c_str() + i);
        }
    }
    return string();
}

string string::trimRight() const
{
    for (size_type end = size(); end > 0; --end) {
        if (!isWhiteSpace((*this)[end - 1])) {
            return string(c_str(), end);
        }
    }
    return string();
}

string string::trim() const
{
    return trimLeft().trimRight();
}

string string::toUpper() const
{
    std::string upper(view());
    for (char& c : upper) {
        c = raised(c);
    }
    return string(std::string_view(upper));
}

string operator+(const string& left, const string& right)
{
    return string(std::string_view(joined(left.view(), right.view())));
}

string operator+(const string& left, const char* right)
{
    return string(std::string_view(joined(left.view(), right)));
}

string operator+(const char* left, const string& right)
{
    return string(std::string_view(joined(left, right.view())));
}

std::ostream& operator<<(std::ostream& out, const string& text)
{
    return out.write(text.c_str(), text.size());
}

// istring

istring::istring() = default;

istring::istring(const char* text, size_type n) : bytes_(bytesOf(text, n)) {}

istring::istring(const char* text, size_type pos, size_type n) : bytes_(bytesOf(text + pos, n)) {}

istring::istring(char c) : bytes_(std::string_view(&c, 1)) {}

istring::istring(const string& other) : bytes_(std::string_view(other.c_str())) {}

istring& istring::operator=(const istring& other)
{
    bytes_ = other.bytes_;
    return *this;
}

istring& istring::operator=(const string& other)
{
    return assign(other.c_str(), npos);
}

istring& istring::assign(const istring& other)
{
    return *this = other;
}

istring& istring::assign(const char* text, size_type n)
{
    bytes_ = StringDetail::SharedBytes(bytesOf(text, n));
    return *this;
}

istring& istring::operator=(const char* text)
{
    return assign(text, npos);
}

istring& istring::operator=(char c)
{
    const char text[] = {c, '\0'};
    return assign(text, npos);
}

void istring::clear()
{
    bytes_ = StringDetail::SharedBytes();
}

istring& istring::operator+=(const istring& other)
{
    bytes_ = StringDetail::SharedBytes(joined(view(), other.view()));
    return *this;
}

istring& istring::operator+=(const string& other)
{
    bytes_ = StringDetail::SharedBytes(joined(view(), other.view()));
    return *this;
}

istring& istring::operator+=(const char* text)
{
    bytes_ = StringDetail::SharedBytes(joined(view(), text));
    return *this;
}

bool istring::operator==(const istring& other) const
{
    return equalIgnoringCase(view(), other.view());
}

bool istring::operator==(const string& other) const
{
    return equalIgnoringCase(view(), other.view());
}

bool istring::operator==(const char* text) const
{
    return equalIgnoringCase(view(), text);
}

bool istring::operator<(const istring& other) const
{
    return lessIgnoringCase(c_str(), other.c_str());
}

bool istring::operator<(const string& other) const
{
    return lessIgnoringCase(c_str(), other.c_str());
}

bool istring::operator<(const char* text) const
{
    return lessIgnoringCase(c_str(), text);
}

size_type istring::find(const char* bytes, size_type pos, size_type n) const
{
    return forwardSearch(view(), bytes, pos, n, sameLetter);
}

size_type istring::find(const istring& other, size_type pos) const
{
    return find(other.c_str(), pos, other.size());
}

size_type istring::find(const string& other, size_type pos) const
{
    return find(other.c_str(), pos, other.size());
}

size_type istring::find(const char* text, size_type pos) const
{
    return find(text, pos, static_cast<size_type>(std::strlen(text)));
}

size_type istring::find(char c, size_type pos) const
{
    return find(&c, pos, 1);
}

size_type istring::rfind(const char* bytes, size_type pos, size_type n) const
{
    return reverseSearch(view(), bytes, pos, n, sameLetter);
}

size_type istring::rfind(const istring& other, size_type pos) const
{
    return rfind(other.c_str(), pos, other.size());
}

size_type istring::rfind(const string& other, size_type pos) const
{
    return rfind(other.c_str(), pos, other.size());
}

size_type istring::rfind(const char* text, size_type pos) const
{
    return rfind(text, pos, static_cast<size_type>(std::strlen(text)));
}

size_type istring::rfind(char c, size_type pos) const
{
    return rfind(&c, pos, 1);
}

istring istring::substr(size_type pos, size_type n) const
{
    return istring(StringDetail::SharedBytes(pieceOf(view(), c_str(), pos, n)));
}

istring& istring::replace(size_type pos, size_type n, const istring& replacement)
{
    bytes_ = StringDetail::SharedBytes(replaced(view(), pos, n, replacement.view()));
    return *this;
}

istring& istring::replace(size_type pos, size_type n, const string& replacement)
{
    bytes_ = StringDetail::SharedBytes(replaced(view(), pos, n, replacement.view()));
    return *this;
}

istring& istring::replace(size_type pos, size_type n, const char* replacement)
{
    bytes_ = StringDetail::SharedBytes(replaced(view(), pos, n, replacement));
    return *this;
}

istring operator+(const istring& left, const istring& right)
{
    istring result(left);
    return result += right;
}

istring operator+(const istring& left, const string& right)
{
    istring result(left);
    return result += right;
}

istring operator+(const istring& left, const char* right)
{
    istring result(left);
    return result += right;
}

istring operator+(const char* left, const istring& right)
{
    istring result(left);
    return result += right;
}

std::ostream& operator<<(std::ostream& out, const istring& text)
{
    return out.write(text.c_str(), text.size());
}

}  // namespace Common
