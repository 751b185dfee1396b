#pragma once

#include <map>
#include <string_view>

#include "common/List.h"
#include "common/Pair.h"
#include "common/String.h"

namespace Core {

// A name or text borrowed from a string or a C text for one lookup or comparison, so that
// neither is copied into a new string first.
class NameView {
public:
    NameView(const Common::string& text) : m_view(text.view()) {}
    NameView(const char* text) : m_view(text) {}

    std::string_view view() const { return m_view; }

private:
    std::string_view m_view;
};

// One value per name, kept in a list in ascending byte order of the names and found through
// an ordered index of the names, so that a lookup or an insertion costs a logarithm of the
// entries rather than a walk of the list. Positions are those of the list: they stay valid
// until their own entry is removed. Lookups change nothing, so concurrent readers need no
// exclusion from one another.
template <class V>
class NamedValueStore {
public:
    using Entry = Common::pair<Common::string, V>;
    using Entries = Common::list<Entry>;
    using Position = typename Entries::const_iterator;

    NamedValueStore() = default;
    NamedValueStore(const NamedValueStore& other) : m_entries(other.m_entries) { Reindex(); }
    NamedValueStore& operator=(const NamedValueStore& other)
    {
        if (this != &other) {
            m_entries = other.m_entries;
            Reindex();
        }
        return *this;
    }
    ~NamedValueStore() = default;

    Position begin() const { return m_entries.begin(); }
    Position end() const { return m_entries.end(); }

    // The entry of that name; end() when absent.
    Position Find(NameView name) const
    {
        const auto found = m_index.find(name.view());
        return found == m_index.end() ? end() : Position(found->second);
    }

    // Inserts a copy of the entry in its place, or replaces the value of the entry of its name.
    void Insert(const Entry& entry)
    {
        const auto next = m_index.lower_bound(entry.first.view());
        if (next != m_index.end() && next->first == entry.first.view()) {
            next->second->second = entry.second;
            return;
        }
        const Position before = next == m_index.end() ? end() : Position(next->second);
        const Iterator added = m_entries.insert(before, entry);
        m_index.emplace_hint(next, added->first.view(), added);
    }

    // Removes the entry of that name; nothing happens when it is absent.
    void Erase(NameView name)
    {
        const auto found = m_index.find(name.view());
        if (found == m_index.end()) {
            return;
        }
        const Iterator doomed = found->second;
        m_index.erase(found);
        m_entries.erase(doomed);
    }

    void Clear()
    {
        m_index.clear();
        m_entries.clear();
    }

private:
    using Iterator = typename Entries::iterator;

    // The list is in name order already, so each name goes in at the index's end.
    void Reindex()
    {
        m_index.clear();
        for (Iterator entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            m_index.emplace_hint(m_index.end(), entry->first.view(), entry);
        }
    }

    Entries m_entries;
    // Each name's bytes belong to the name held in the list entry, which never changes while
    // the entry lives.
    std::map<std::string_view, Iterator> m_index;
};

}  // namespace Core
