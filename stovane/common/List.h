#pragma once

#include <cstddef>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "common/DefaultAllocator.h"

namespace Common {

namespace ListDetail {

// The links of a node; the list's end marker is a bare link that closes the circle.
struct Links {
    Links* next;
    Links* prev;
};

template <class T>
struct Node : Links {
    explicit Node(const T& v) : Links{nullptr, nullptr}, value(v) {}
    explicit Node(T&& v) : Links{nullptr, nullptr}, value(std::move(v)) {}
    T value;
};

}  // namespace ListDetail

// Position in a Common::list: a pointer to a node, the end marker being the end position.
// ListIterator<const T> reads the elements of a constant list.
template <class T>
class ListIterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::remove_const_t<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    ListIterator() = default;
    explicit ListIterator(ListDetail::Links* node) : node_(node) {}
    operator ListIterator<const T>() const
        requires(!std::is_const_v<T>)
    {
        return ListIterator<const T>(node_);
    }

    T& operator*() const { return static_cast<Node*>(node_)->value; }
    T* operator->() const { return &static_cast<Node*>(node_)->value; }

    ListIterator& operator++()
    {
        node_ = node_->next;
        return *this;
    }
    ListIterator operator++(int)
    {
        ListIterator before = *this;
        node_ = node_->next;
        return before;
    }
    ListIterator& operator--()
    {
        node_ = node_->prev;
        return *this;
    }
    ListIterator operator--(int)
    {
        ListIterator before = *this;
        node_ = node_->prev;
        return before;
    }

    bool operator==(const ListIterator& other) const { return node_ == other.node_; }

    ListDetail::Links* node() const { return node_; }

private:
    using Node = ListDetail::Node<std::remove_const_t<T>>;

    ListDetail::Links* node_ = nullptr;
};

// Doubly linked circular list through an end marker; it keeps no element count, so
// size() walks the circle. Every node comes from the allocator A.
template <class T, class A = DefaultAllocator>
class list {
public:
    using value_type = T;
    using iterator = ListIterator<T>;
    using const_iterator = ListIterator<const T>;

    list() = default;
    list(const list& other)
    {
        append(other);
    }
    list& operator=(const list& other)
    {
        if (this == &other) {
            return *this;
        }
        clear();
        append(other);
        return *this;
    }
    // Takes the other list's nodes over; the other list is left empty.
    list(list&& other) noexcept { take(other); }
    ~list() { clear(); }

    iterator begin() { return iterator(end_.next); }
    iterator end() { return iterator(&end_); }
    const_iterator begin() const { return const_iterator(end_.next); }
    const_iterator end() const { return const_iterator(marker()); }

    bool empty() const { return end_.next == &end_; }
    std::size_t size() const
    {
        std::size_t count = 0;
        for (const ListDetail::Links* node = end_.next; node != &end_; node = node->next) {
            ++count;
        }
        return count;
    }

    void push_back(const T& value) { insert(end(), value); }
    void push_back(T&& value) { insert(end(), std::move(value)); }

    // Links a new node holding a copy of the value, or the value itself when it is handed
    // over, before the position.
    iterator insert(const_iterator position, const T& value)
    {
        return link(position, new (allocator_.allocate(sizeof(Node))) Node(value));
    }
    iterator insert(const_iterator position, T&& value)
    {
        return link(position, new (allocator_.allocate(sizeof(Node))) Node(std::move(value)));
    }

    // Unlinks the element, destroys and frees it; returns the position after it.
    iterator erase(const_iterator position)
    {
        ListDetail::Links* node = position.node();
        ListDetail::Links* next = node->next;
        node->prev->next = next;
        next->prev = node->prev;
        Node* doomed = static_cast<Node*>(node);
        doomed->~Node();
        allocator_.deallocate(doomed);
        return iterator(next);
    }

    void clear()
    {
        while (!empty()) {
            erase(begin());
        }
    }

private:
    using Node = ListDetail::Node<T>;

    ListDetail::Links* marker() const { return const_cast<ListDetail::Links*>(&end_); }

    iterator link(const_iterator position, Node* node)
    {
        ListDetail::Links* next = position.node();
        node->next = next;
        node->prev = next->prev;
        next->prev->next = node;
        next->prev = node;
        return iterator(node);
    }

    void take(list& other)
    {
        if (other.empty()) {
            return;
        }
        end_.next = other.end_.next;
        end_.prev = other.end_.prev;
        end_.next->prev = &end_;
        end_.prev->next = &end_;
        other.end_.next = &other.end_;
        other.end_.prev = &other.end_;
    }

    void append(const list& other)
    {
        for (const T& value : other) {
            push_back(value);
        }
    }

    ListDetail::Links end_{&end_, &end_};
    A allocator_;
};

}  // namespace Common
