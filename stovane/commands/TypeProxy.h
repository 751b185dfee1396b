#pragma once

#include "common/String.h"

#include <cstdint>
#include <type_traits>

// A type proxy turns the bytes of one payload member into text and back, for the members
// whose dictionary type name equals its name.
class TypeProxy {
public:
    explicit TypeProxy(const Common::string& name) : m_name(name) {}
    TypeProxy(const TypeProxy&) = delete;
    TypeProxy& operator=(const TypeProxy&) = delete;
    virtual ~TypeProxy() = default;

    const Common::string& getName() const { return m_name; }

    // Sets the text to the value of the member's size bytes.
    virtual void toString(const unsigned char* member, const std::uint32_t& size, Common::string& text) const = 0;
    // Writes the member's size bytes from the text; false, with the member unchanged, when the
    // text is not a value of the member.
    virtual bool fromString(unsigned char* member, const std::uint32_t& size, const Common::string& text) const = 0;

private:
    Common::string m_name;
};

namespace TypeProxyText {

// Each element of width bytes, least significant byte first, as "0x" and 2 * width
// upper-case hexadecimal digits, elements separated by one blank. The element count is the
// integer quotient of size by width.
void renderNumbers(const unsigned char* member, std::uint32_t size, std::uint32_t width, Common::string& text);
// Reads exactly as many blank-separated hexadecimal numbers (with or without "0x") as the
// member has elements, each fitting width bytes, and stores them least significant byte
// first. Anything else leaves the member unchanged and gives false.
bool parseNumbers(unsigned char* member, std::uint32_t size, std::uint32_t width, const Common::string& text);

} // namespace TypeProxyText

// Numbers of type T, one or an array; only the hexadecimal form is shown, signed numbers by
// their two's-complement bytes.
template <class T, bool HEXADECIMAL>
class NumberArrayTypeProxy : public TypeProxy {
    static_assert(std::is_integral_v<T>, "payload numbers are integers");
    static_assert(HEXADECIMAL, "payload numbers are shown in hexadecimal");

public:
    using TypeProxy::TypeProxy;

    void toString(const unsigned char* member, const std::uint32_t& size, Common::string& text) const override
    {
        TypeProxyText::renderNumbers(member, size, sizeof(T), text);
    }

    bool fromString(unsigned char* member, const std::uint32_t& size, const Common::string& text) const override
    {
        return TypeProxyText::parseNumbers(member, size, sizeof(T), text);
    }
};

// One number of type T; shown and read as its array form.
template <class T, bool HEXADECIMAL>
class NumberTypeProxy : public NumberArrayTypeProxy<T, HEXADECIMAL> {
public:
    using NumberArrayTypeProxy<T, HEXADECIMAL>::NumberArrayTypeProxy;
};

// Characters: every byte of the member, NUL bytes included.
class StringTypeProxy : public TypeProxy {
public:
    using TypeProxy::TypeProxy;

    void toString(const unsigned char* member, const std::uint32_t& size, Common::string& text) const override;
    // Copies at most size characters and fills the rest with NUL bytes.
    bool fromString(unsigned char* member, const std::uint32_t& size, const Common::string& text) const override;
};

// Reserved space: shown as the empty text, written as zero bytes.
class NullTypeProxy : public TypeProxy {
public:
    using TypeProxy::TypeProxy;

    void toString(const unsigned char* member, const std::uint32_t& size, Common::string& text) const override;
    bool fromString(unsigned char* member, const std::uint32_t& size, const Common::string& text) const override;
};

// The stand-in for a type that has no registered proxy: the member's bytes in hexadecimal.
class HexTypeProxy : public NumberArrayTypeProxy<unsigned char, true> {
public:
    // The name of the stand-in, and the type name that views report for such a member.
    static constexpr const char UNKNOWN_TYPE_NAME[] = "[unknown]";

    HexTypeProxy() : NumberArrayTypeProxy(UNKNOWN_TYPE_NAME) {}
};
