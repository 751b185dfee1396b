#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Common {

// Shared ownership of a polymorphic object. Every pointer, an empty one too, holds a
// use-count cell; copies share the object and the cell. The count is atomic because
// shared pointers are handed between the main thread and background threads. The last
// owner destroys the object through its virtual destructor.
template <class T>
class shared_ptr {
public:
    using element_type = T;

    shared_ptr() : shared_ptr(nullptr) {}
    // Takes ownership of the object.
    explicit shared_ptr(T* object) : object_(object), count_(new Count(1)) {}
    shared_ptr(const shared_ptr& other) : object_(other.object_), count_(other.share()) {}
    // Shares an object of a derived class; it is destroyed through T's virtual destructor.
    template <class U>
        requires std::convertible_to<U*, T*>
    shared_ptr(const shared_ptr<U>& other) : object_(other.object_), count_(other.share())
    {
        static_assert(std::is_same_v<T, U> || std::has_virtual_destructor_v<T>,
                      "a base pointer must be able to destroy the derived object");
    }
    ~shared_ptr() { release(); }

    shared_ptr& operator=(const shared_ptr& other)
    {
        if (count_ == other.count_) {
            return *this;
        }
        Count* count = other.share();
        release();
        object_ = other.object_;
        count_ = count;
        return *this;
    }

    // Drops this share and owns the given object (or nothing) with a count of its own.
    void reset(T* object = nullptr) { *this = shared_ptr(object); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    std::uint32_t use_count() const { return count_->load(std::memory_order_relaxed); }

private:
    template <class U>
    friend class shared_ptr;
    using Count = std::atomic<std::uint32_t>;

    Count* share() const
    {
        count_->fetch_add(1, std::memory_order_relaxed);
        return count_;
    }

    void release()
    {
        if (count_->fetch_sub(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        delete object_;
        delete count_;
    }

    T* object_;
    Count* count_;
};

// Two shared pointers are equal when they point to the same object.
template <class T, class U>
bool operator==(const shared_ptr<T>& left, const shared_ptr<U>& right)
{
    return left.get() == right.get();
}

}  // namespace Common
