#pragma once

#include "transport/IMHandle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace CacheMod {

// The picture of parent and child that the command cache has, filled by successful
// enumerations: per parent handle, per object type (as the enumeration passed it, flag bits
// included), the child handles in enumeration order. A child index keeps every parent
// that lists a handle, so finding the parent (the lowest parent handle that lists it) does
// not walk the tree.
class HandleTree {
public:
    using ChildLists = std::map<std::uint32_t, std::vector<IMHandle>>;

    bool isKey(IMHandle handle) const;
    // Makes the handle a key with no children; a key stays as it is.
    void addKey(IMHandle handle);
    // Records the child that an enumeration of the parent returned at the index: index 0
    // starts the type's list anew. Nothing is recorded for a parent that is not a key.
    void recordChild(IMHandle parent, std::uint32_t objectType, std::int32_t index, IMHandle child);
    // The children of a key by type, ascending; null for a handle that is not a key.
    const ChildLists* childrenOf(IMHandle handle) const;
    // The lowest parent handle whose lists hold the handle.
    std::optional<IMHandle> parentOf(IMHandle handle) const;
    void clear();

    // Visits the children of the handle by type ascending, each type's list in order.
    template <class Visit>
    void forEachChild(IMHandle handle, Visit visit) const
    {
        const ChildLists* lists = childrenOf(handle);
        if (lists == nullptr)
            return;
        for (const auto& [type, children] : *lists) {
            for (const IMHandle child : children) {
                visit(child);
            }
        }
    }

private:
    void forgetListing(IMHandle parent, IMHandle child);

    std::map<IMHandle, ChildLists> m_children;
    // child -> parent -> number of times the parent lists it
    std::unordered_map<IMHandle, std::map<IMHandle, std::size_t>> m_parents;
};

} // namespace CacheMod
