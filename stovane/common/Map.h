#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "common/Convertible.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/Pair.h"

namespace Common {

// Ordered map: a list of (key, value) pairs in ascending key order (by the key's <),
// found by walking with the key's ==. The last lookup is cached, so repeated lookups of
// one key cost one key comparison; a lookup that found nothing is cached too.
template <class K, class V, class A = DefaultAllocator>
class map : public Convertible {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = pair<K, V>;
    using iterator = ListIterator<value_type>;
    using const_iterator = ListIterator<const value_type>;

    map() = default;
    map(const map& other) : Convertible(other), entries_(other.entries_) {}
    // Takes the other map's entries over; the other map is left empty.
    map(map&& other) noexcept : Convertible(other), entries_(std::move(other.entries_)) { other.cached_.reset(); }
    map& operator=(const map& other)
    {
        if (this == &other) {
            return *this;
        }
        entries_ = other.entries_;
        cached_.reset();
        return *this;
    }
    ~map() = default;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The entry with an equal key, or end().
    iterator find(const K& key) { return mutablePosition(lookup(key)); }
    const_iterator find(const K& key) const { return lookup(key); }

    // Inserts the pair, or replaces the value of the entry with its key; a pair handed over
    // is taken, not copied. The result holds the entry and whether it is new.
    pair<iterator, bool> insert(const value_type& entry) { return insertOrAssign(entry); }
    pair<iterator, bool> insert(value_type&& entry) { return insertOrAssign(std::move(entry)); }

    // The value of the key's entry; a missing key is first inserted with a default value.
    V& operator[](const K& key)
    {
        iterator found = find(key);
        if (found != end()) {
            return found->second;
        }
        return insert(value_type(key, V())).first->second;
    }

    // Erases the entry; returns the position after it.
    iterator erase(const_iterator position)
    {
        cached_.reset();
        return entries_.erase(position);
    }

    void clear()
    {
        entries_.clear();
        cached_.reset();
    }

private:
    struct Lookup {
        Lookup(const K& k, const_iterator p) : key(k), position(p) {}
        K key;
        const_iterator position;
    };

    const_iterator lookup(const K& key) const
    {
        if (cached_ && cached_->key == key) {
            return cached_->position;
        }
        const_iterator position = begin();
        while (position != end() && !(position->first == key)) {
            ++position;
        }
        cached_.emplace(key, position);
        return position;
    }

    iterator mutablePosition(const_iterator position) { return iterator(position.node()); }

    template <class Entry>
    pair<iterator, bool> insertOrAssign(Entry&& entry)
    {
        iterator found = find(entry.first);
        if (found != end()) {
            found->second = std::forward<Entry>(entry).second;
            return pair<iterator, bool>(found, false);
        }
        iterator next = begin();
        while (next != end() && next->first < entry.first) {
            ++next;
        }
        iterator added = entries_.insert(next, std::forward<Entry>(entry));
        cached_.emplace(added->first, added);
        return pair<iterator, bool>(added, true);
    }

    list<value_type, A> entries_;
    mutable std::optional<Lookup> cached_;
};

}  // namespace Common
