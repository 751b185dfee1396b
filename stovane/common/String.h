#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace Common {

// Positions, lengths and search results of the string classes are unsigned 32-bit
// values. `npos` (0xFFFFFFFF) means "up to the first NUL" as a length, "the end" as a
// position and "not found" as a search result. Keep results in a `size_type` (or an
// int, where -1 compares equal) and compare them with `npos`; a 64-bit `size_t` result
// variable would not compare equal to the standard library's npos.
using size_type = std::uint32_t;
inline constexpr size_type npos = 0xFFFFFFFFu;

class string;
class istring;

namespace StringDetail {

// The buffer shared by copies of a string: the bytes, a NUL after them and the count of
// sharers, which the shared control block keeps atomically, all in one allocation. The
// bytes never change once built; every changing operation builds a new buffer. Every empty
// text shares one buffer of the process.
class SharedBytes {
public:
    SharedBytes();
    explicit SharedBytes(std::string_view bytes);

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* c_str() const { return bytes_.get(); }
    std::string_view view() const { return std::string_view(bytes_.get(), size_); }
    // Number of strings that share this buffer (at least 1).
    size_type shareCount() const { return static_cast<size_type>(bytes_.use_count()); }
    bool sharesWith(const SharedBytes& other) const { return bytes_ == other.bytes_; }

private:
    std::shared_ptr<const char[]> bytes_;
    size_type size_ = 0;
};

}  // namespace StringDetail

// Byte string whose copies share one buffer; every change gives the changed string a new
// buffer, so a string never changes under another one that shares its buffer.
class string {
public:
    static constexpr size_type npos = Common::npos;

    string();
    string(const string& other) = default;
    // Copies n bytes (NUL bytes included); n = npos copies up to the first NUL.
    string(const char* text, size_type n = npos);
    // Copies n bytes starting at offset pos of the array (npos: up to the first NUL).
    string(const char* text, size_type pos, size_type n);
    // One-byte string, also for NUL (size 1).
    explicit string(char c);
    // Copies every byte of the view (NUL bytes included).
    explicit string(std::string_view bytes);
    ~string() = default;

    string& operator=(const string& other);
    string& assign(const string& other);
    // Builds a fresh buffer from n bytes (npos: up to the first NUL); the bytes may lie
    // inside this string.
    string& assign(const char* text, size_type n = npos);
    string& operator=(const char* text);
    // Assigns the one-character C text: a NUL character gives the empty string.
    string& operator=(char c);
    void clear();

    size_type size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const char* c_str() const { return bytes_.c_str(); }
    std::string_view view() const { return bytes_.view(); }
    // The byte at index i; i must be below size().
    char operator[](size_type i) const { return bytes_.c_str()[i]; }
    size_type shareCount() const { return bytes_.shareCount(); }

    string& operator+=(const string& other);
    string& operator+=(const char* text);

    // Equal sizes and equal bytes over the whole size. != is the negation of ==, and a C
    // text on the left is compared through the rewritten form of these members.
    bool operator==(const string& other) const;
    // The C text's length equals size() and the bytes are equal.
    bool operator==(const char* text) const;
    // Byte order of the C texts (up to the first NUL).
    bool operator<(const string& other) const;
    bool operator<(const char* text) const;

    // First position at or after pos where the n bytes match, or npos.
    size_type find(const char* bytes, size_type pos, size_type n) const;
    size_type find(const string& other, size_type pos = 0) const;
    size_type find(const char* text, size_type pos = 0) const;
    size_type find(char c, size_type pos = 0) const;
    // Last position at or before pos where the n bytes match, or npos.
    size_type rfind(const char* bytes, size_type pos, size_type n) const;
    size_type rfind(const string& other, size_type pos = npos) const;
    size_type rfind(const char* text, size_type pos = npos) const;
    size_type rfind(char c, size_type pos = npos) const;

    // n bytes from pos (npos: from pos up to the first NUL). Positions beyond the end
    // are clamped to it.
    string substr(size_type pos = 0, size_type n = npos) const;
    // The first pos bytes, then the replacement, then the bytes from pos + n to the end.
    // Positions beyond the end are clamped to it.
    string& replace(size_type pos, size_type n, const string& replacement);
    string& replace(size_type pos, size_type n, const char* replacement);

    // Blank, tab, carriage return and line feed (not vertical tab or form feed).
    static bool isWhiteSpace(char c);
    string trimLeft() const;
    string trimRight() const;
    string trim() const;
    // Copy with a-z upper-cased; every other byte is unchanged.
    string toUpper() const;

private:
    explicit string(StringDetail::SharedBytes bytes) : bytes_(std::move(bytes)) {}

    StringDetail::SharedBytes bytes_;
};

string operator+(const string& left, const string& right);
string operator+(const string& left, const char* right);
string operator+(const char* left, const string& right);
std::ostream& operator<<(std::ostream& out, const string& text);

// The case-insensitive twin of string: same storage and sharing; comparisons and
// searches lower-case the ASCII letters of both sides.
class istring {
public:
    static constexpr size_type npos = Common::npos;

    istring();
    istring(const istring& other) = default;
    istring(const char* text, size_type n = npos);
    istring(const char* text, size_type pos, size_type n);
    explicit istring(char c);
    // Copies the string's bytes up to its first NUL into a buffer of its own.
    istring(const string& other);
    ~istring() = default;

    istring& operator=(const istring& other);
    istring& operator=(const string& other);
    istring& assign(const istring& other);
    istring& assign(const char* text, size_type n = npos);
    istring& operator=(const char* text);
    istring& operator=(char c);
    void clear();

    size_type size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const char* c_str() const { return bytes_.c_str(); }
    std::string_view view() const { return bytes_.view(); }
    char operator[](size_type i) const { return bytes_.c_str()[i]; }
    size_type shareCount() const { return bytes_.shareCount(); }

    istring& operator+=(const istring& other);
    istring& operator+=(const string& other);
    istring& operator+=(const char* text);

    bool operator==(const istring& other) const;
    bool operator==(const string& other) const;
    bool operator==(const char* text) const;
    // Case-insensitive byte order of the C texts; a proper prefix is less.
    bool operator<(const istring& other) const;
    bool operator<(const string& other) const;
    bool operator<(const char* text) const;

    size_type find(const char* bytes, size_type pos, size_type n) const;
    size_type find(const istring& other, size_type pos = 0) const;
    size_type find(const string& other, size_type pos = 0) const;
    size_type find(const char* text, size_type pos = 0) const;
    size_type find(char c, size_type pos = 0) const;
    size_type rfind(const char* bytes, size_type pos, size_type n) const;
    size_type rfind(const istring& other, size_type pos = npos) const;
    size_type rfind(const string& other, size_type pos = npos) const;
    size_type rfind(const char* text, size_type pos = npos) const;
    size_type rfind(char c, size_type pos = npos) const;

    istring substr(size_type pos = 0, size_type n = npos) const;
    istring& replace(size_type pos, size_type n, const istring& replacement);
    istring& replace(size_type pos, size_type n, const string& replacement);
    istring& replace(size_type pos, size_type n, const char* replacement);

private:
    explicit istring(StringDetail::SharedBytes bytes) : bytes_(std::move(bytes)) {}

    StringDetail::SharedBytes bytes_;
};

istring operator+(const istring& left, const istring& right);
istring operator+(const istring& left, const string& right);
istring operator+(const istring& left, const char* right);
istring operator+(const char* left, const istring& right);
std::ostream& operator<<(std::ostream& out, const istring& text);

}  // namespace Common

template <>
struct std::hash<Common::string> {
    std::size_t operator()(const Common::string& text) const noexcept
    {
        return std::hash<std::string_view>{}(text.view());
    }
};
