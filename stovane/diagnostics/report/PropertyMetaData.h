#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "common/String.h"

namespace QVYUDCOMMON {

// The metadata of one report node: texts by key, in key order (byte order) like an ordered
// map, kept in one compact list. A report tree holds many nodes but few distinct texts, so
// each distinct key and value text is held once for the whole process (sharedText) and a
// node only points to the texts it holds.
class PropertyMetaData {
    struct Slot {
        const Common::string* key;
        const Common::string* value;
    };

public:
    class const_iterator {
    public:
        using value_type = std::pair<const Common::string&, const Common::string&>;

        explicit const_iterator(std::vector<Slot>::const_iterator at) : m_at(at) {}
        value_type operator*() const { return value_type(*m_at->key, *m_at->value); }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        std::vector<Slot>::const_iterator m_at;
    };

    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }
    const_iterator find(const Common::string& key) const;
    std::size_t count(const Common::string& key) const { return find(key) == end() ? 0 : 1; }
    std::size_t size() const { return m_slots.size(); }
    // Sets the value of the key, adding the key when it is new.
    void set(const Common::string& key, const Common::string& value);

private:
    // The first slot whose key is not before the key.
    template <class Slots>
    static auto lowerBound(Slots& slots, const Common::string& key)
    {
        return std::lower_bound(slots.begin(), slots.end(), key,
                                [](const Slot& slot, const Common::string& wanted) { return *slot.key < wanted; });
    }

    std::vector<Slot> m_slots;
};

// The one copy of the text that the report's nodes share; it lives as long as the process.
const Common::string& sharedText(const Common::string& text);

} // namespace QVYUDCOMMON
