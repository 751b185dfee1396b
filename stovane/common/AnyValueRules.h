#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/Convertible.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/String.h"

namespace Common {

// How a value held in a Common::Any prints and compares. By default a Convertible
// prints its own text and anything else prints as the empty text; values compare with
// their ==, and a type without one only equals the very same value. The held types with
// rules of their own specialise this template.
template <class T>
struct AnyValueRules {
    static string text(const T& value)
    {
        if constexpr (std::is_base_of_v<Convertible, T>) {
            return value.toString();
        } else {
            return string();
        }
    }

    static bool equal(const T& left, const T& right)
    {
        if constexpr (std::equality_comparable<T>) {
            return left == right;
        } else {
            return &left == &right;
        }
    }
};

namespace AnyDetail {

// Number of elements of a container, found by walking it.
template <class C>
std::size_t countByWalking(const C& container)
{
    std::size_t count = 0;
    for (auto it = container.begin(); it != container.end(); ++it) {
        ++count;
    }
    return count;
}

// Equal when both hold as many elements and every element of the left side has a match
// on the right side.
template <class C, class Match>
bool sameElements(const C& left, const C& right, Match match)
{
    if (countByWalking(left) != countByWalking(right)) {
        return false;
    }
    for (const auto& wanted : left) {
        bool found = false;
        for (const auto& candidate : right) {
            if (match(wanted, candidate)) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// Decimal digits without leading zeros.
string decimalText(unsigned long long value);
// "%f", cut to 63 characters.
string fixedPointText(double value);
// The text of a shared object: its address and use count in lower-case hexadecimal.
string sharedObjectText(const void* object, std::uint32_t useCount);

}  // namespace AnyDetail

template <>
struct AnyValueRules<string> {
    static string text(const string& value) { return value; }
    static bool equal(const string& left, const string& right) { return left == right; }
};

// Unsigned integers print in decimal (std::uint64_t is unsigned long on this platform).
template <class T>
    requires std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short> ||
             std::is_same_v<T, unsigned int> || std::is_same_v<T, unsigned long> ||
             std::is_same_v<T, unsigned long long>
struct AnyValueRules<T> {
    static string text(const T& value) { return AnyDetail::decimalText(value); }
    static bool equal(const T& left, const T& right) { return left == right; }
};

// "%f", cut to 63 characters; a NaN equals nothing.
template <>
struct AnyValueRules<double> {
    static string text(const double& value) { return AnyDetail::fixedPointText(value); }
    static bool equal(const double& left, const double& right) { return left == right; }
};

// C texts print as the text pointed to and compare by pointer, not by text.
template <class T>
    requires std::is_same_v<T, char*> || std::is_same_v<T, const char*>
struct AnyValueRules<T> {
    static string text(const T& value) { return value ? string(value) : string(); }
    static bool equal(const T& left, const T& right) { return left == right; }
};

// A shared object prints as its address and use count and compares by identity.
template <class U>
struct AnyValueRules<shared_ptr<U>> {
    static string text(const shared_ptr<U>& value)
    {
        return AnyDetail::sharedObjectText(value.get(), value.use_count());
    }
    static bool equal(const shared_ptr<U>& left, const shared_ptr<U>& right)
    {
        return left.get() == right.get();
    }
};

// A list prints as its elements' texts joined by one blank.
template <class T, class A>
struct AnyValueRules<list<T, A>> {
    static string text(const list<T, A>& value)
    {
        string joined;
        bool first = true;
        for (const T& element : value) {
            if (!first) {
                joined += " ";
            }
            joined += AnyValueRules<T>::text(element);
            first = false;
        }
        return joined;
    }
    static bool equal(const list<T, A>& left, const list<T, A>& right)
    {
        return AnyDetail::sameElements(left, right, [](const T& wanted, const T& candidate) {
            return AnyValueRules<T>::equal(wanted, candidate);
        });
    }
};

// Maps are equal when every entry has an entry with the same key and an equal value.
template <class K, class V, class A>
struct AnyValueRules<map<K, V, A>> {
    static string text(const map<K, V, A>& value) { return value.toString(); }
    static bool equal(const map<K, V, A>& left, const map<K, V, A>& right)
    {
        using Entry = pair<K, V>;
        return AnyDetail::sameElements(left, right, [](const Entry& wanted, const Entry& candidate) {
            return wanted.first == candidate.first &&
                   AnyValueRules<V>::equal(wanted.second, candidate.second);
        });
    }
};

// The table of unsigned short pairs only equals the very same held table.
template <>
struct AnyValueRules<map<unsigned short, unsigned short, DefaultAllocator>> {
    using Table = map<unsigned short, unsigned short, DefaultAllocator>;
    static string text(const Table& value) { return value.toString(); }
    static bool equal(const Table& left, const Table& right) { return &left == &right; }
};

// Pairs are equal when both halves are.
template <class A, class B>
struct AnyValueRules<pair<A, B>> {
    static string text(const pair<A, B>& value) { return value.toString(); }
    static bool equal(const pair<A, B>& left, const pair<A, B>& right)
    {
        return left.first == right.first && AnyValueRules<B>::equal(left.second, right.second);
    }
};

}  // namespace Common
