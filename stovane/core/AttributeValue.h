#pragma once

#include <type_traits>

#include "common/Any.h"
#include "common/AnyValueRules.h"
#include "common/Convertible.h"
#include "common/Pair.h"
#include "common/String.h"

namespace Core {

// The value of one attribute: one held value of any copyable type, or nothing. A default
// value holds the empty text. Numbers are held unsigned; there is no truth-value type.
class AttributeValue : public Common::Convertible {
public:
    AttributeValue();
    // Holds the characters up to the NUL as a Common::string.
    AttributeValue(const char* text);
    AttributeValue(const Common::string& text);
    // Holds a copy of the Any's value, or nothing when the Any is empty.
    explicit AttributeValue(const Common::Any& value);
    // Takes the Any's value over.
    explicit AttributeValue(Common::Any&& value);
    // Holds a copy of a value of any other type (an unsigned number, a double, a container,
    // a composite reference, ...).
    template <class T>
        requires(!std::is_base_of_v<AttributeValue, T> && !std::is_same_v<T, Common::Any> &&
                 !std::is_convertible_v<const T&, const char*> &&
                 !std::is_same_v<T, Common::string>)
    AttributeValue(const T& value) : m_value(value)
    {
        static_assert(!std::is_same_v<T, bool>, "flags are published as value constants");
        static_assert(!std::is_integral_v<T> || std::is_unsigned_v<T>, "numbers are held unsigned");
    }
    AttributeValue(const AttributeValue& other) = default;
    AttributeValue& operator=(const AttributeValue& other) = default;
    // The other holds nothing afterwards.
    AttributeValue(AttributeValue&& other) noexcept = default;
    AttributeValue& operator=(AttributeValue&& other) noexcept = default;
    ~AttributeValue() = default;

    // The held value's text; the empty text when nothing is held.
    Common::string toString() const override;

    bool HoldsValue() const { return !m_value.empty(); }
    const Common::Any& GetHeldValue() const { return m_value; }
    // The held value when it is a T, otherwise null.
    template <class T>
    const T* GetAs() const
    {
        return m_value.get<T>();
    }

    // Both hold something of the same type and the held values compare equal.
    bool operator==(const AttributeValue& other) const { return m_value == other.m_value; }

private:
    Common::Any m_value;
};

// One attribute: its name and its value.
using Attribute = Common::pair<Common::string, AttributeValue>;

}  // namespace Core

namespace Common {

// An attribute value inside a container prints as its text and compares by its held value.
template <>
struct AnyValueRules<Core::AttributeValue> {
    static string text(const Core::AttributeValue& value) { return value.toString(); }
    static bool equal(const Core::AttributeValue& left, const Core::AttributeValue& right)
    {
        return left == right;
    }
};

}  // namespace Common
