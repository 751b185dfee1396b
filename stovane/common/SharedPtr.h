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
    template <class U>
    friend class self_handle;
    using Count = std::atomic<std::uint32_t>;

    // One more holder of an object whose count cell exists already.
    shared_ptr(T* object, Count* count) : object_(object), count_(count)
    {
        count_->fetch_add(1, std::memory_order_relaxed);
    }

    Count* share() const
    {
        count_->fetch_add(1, std::memory_order_relaxed);
        return count_;
    }

    void release()
    {
        // Deleting through an incomplete type skips the destructor: refuse it at compile time.
        static_assert(sizeof(T) > 0, "a shared pointer is released where its type is complete");
        if (count_->fetch_sub(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        delete object_;
        delete count_;
    }

    T* object_;
    Count* count_;
};

// The handle through which an object that nothing owns hands out shared pointers to itself
// (the root of the device tree, which has no parent to own it). Every pointer it hands out
// shares one count cell, which starts at 0: the handle itself is not a holder. The last of
// those pointers destroys the object and frees the cell; when the object is destroyed
// without ever having been handed out, the handle frees the cell.
template <class T>
class self_handle {
public:
    explicit self_handle(T* self) : self_(self), count_(new Count(0)) {}
    self_handle(const self_handle&) = delete;
    self_handle& operator=(const self_handle&) = delete;
    ~self_handle()
    {
        if (!handedOut_.load(std::memory_order_acquire)) {
            delete count_;
        }
    }

    // One more holder of the object, sharing the handle's count.
    shared_ptr<T> share() const
    {
        handedOut_.store(true, std::memory_order_release);
        return shared_ptr<T>(self_, count_);
    }
    std::uint32_t use_count() const { return count_->load(std::memory_order_relaxed); }

private:
    using Count = typename shared_ptr<T>::Count;

    T* self_;
    Count* count_;
    mutable std::atomic<bool> handedOut_{false};
};

// Two shared pointers are equal when they point to the same object.
template <class T, class U>
bool operator==(const shared_ptr<T>& left, const shared_ptr<U>& right)
{
    return left.get() == right.get();
}

}  // namespace Common
