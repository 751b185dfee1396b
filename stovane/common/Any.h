#pragma once

#include <concepts>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "common/AnyValueRules.h"
#include "common/String.h"

namespace Common {

// A value of any copyable type, held through a holder that knows the held type, copies,
// prints and compares it (by the rules of AnyValueRules). Copying an Any copies the value.
class Any {
public:
    class ValueInterface {
    public:
        virtual ~ValueInterface() = default;
        virtual const std::type_info& type() const = 0;
        virtual ValueInterface* clone() const = 0;
        virtual string toString() const = 0;
        // True when the other holder (possibly null) holds the same type and an equal value.
        virtual bool equals(const ValueInterface* other) const = 0;

    protected:
        ValueInterface() = default;
        ValueInterface(const ValueInterface&) = default;
        ValueInterface& operator=(const ValueInterface&) = default;
    };

    template <class T>
    class Value : public ValueInterface {
    public:
        explicit Value(const T& value) : held_(value) {}
        explicit Value(T&& value) : held_(std::move(value)) {}

        const std::type_info& type() const override { return typeid(T); }
        ValueInterface* clone() const override { return new Value(held_); }
        string toString() const override { return AnyValueRules<T>::text(held_); }
        bool equals(const ValueInterface* other) const override
        {
            const auto* same = dynamic_cast<const Value*>(other);
            return same != nullptr && AnyValueRules<T>::equal(held_, same->held_);
        }

        const T& value() const { return held_; }

    private:
        T held_;
    };

    Any() = default;
    // Holds a copy of the value, or takes over a value handed as a temporary; arrays (C texts)
    // are held as pointers to their elements.
    template <class T>
        requires(!std::is_base_of_v<Any, std::decay_t<T>>)
    explicit Any(T&& value) : holder_(new Value<std::decay_t<T>>(std::forward<T>(value)))
    {
    }
    Any(const Any& other) : holder_(other.holder_ ? other.holder_->clone() : nullptr) {}
    // Takes the other's value over; the other holds nothing afterwards.
    Any(Any&& other) noexcept : holder_(other.holder_) { other.holder_ = nullptr; }
    Any& operator=(Any&& other) noexcept
    {
        if (this != &other) {
            delete holder_;
            holder_ = other.holder_;
            other.holder_ = nullptr;
        }
        return *this;
    }
    Any& operator=(const Any& other)
    {
        if (this == &other) {
            return *this;
        }
        ValueInterface* copy = other.holder_ ? other.holder_->clone() : nullptr;
        delete holder_;
        holder_ = copy;
        return *this;
    }
    ~Any() { delete holder_; }

    bool empty() const { return holder_ == nullptr; }
    // The held type; void's when nothing is held.
    const std::type_info& type() const { return holder_ ? holder_->type() : typeid(void); }
    const ValueInterface* holder() const { return holder_; }

    // The held value when it is a T, otherwise null.
    template <class T>
    const T* get() const
    {
        const auto* held = dynamic_cast<const Value<T>*>(holder_);
        return held ? &held->value() : nullptr;
    }

    // The holder's text; the empty text when nothing is held.
    string toString() const { return holder_ ? holder_->toString() : string(); }

    // Both hold something of the same type and the values compare equal.
    bool operator==(const Any& other) const
    {
        return holder_ != nullptr && other.holder_ != nullptr &&
               holder_->type() == other.holder_->type() && holder_->equals(other.holder_);
    }

private:
    ValueInterface* holder_ = nullptr;
};

}  // namespace Common
