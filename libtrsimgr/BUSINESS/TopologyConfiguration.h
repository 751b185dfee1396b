#pragma once

#include <cstdint>
#include <list>

#include "libtrsimgr/DATA/LiveMarker.h"

// The typed shape of the object tree: which object types may stand below which, with the
// expected number of children of each (only the initial capacity of a parent's list of that
// type; it limits nothing), and the names of the types. Build one on the stack where needed.
//
// The rows of the device-class types (1, 2, 3, 5) list every type that can occur anywhere
// in the class's subtree, since a device class keeps a flat list per type of all its
// devices; the row of 0xFFFFFFFF gives the children of a device class's top object.
class TopologyConfiguration {
public:
    struct ChildSpec {
        std::uint32_t childType;
        std::uint32_t expectedCount;
    };

    // One row of the relation table; its child list ends with an entry of child type 0.
    struct ParentChildRelation {
        std::uint32_t parentType;
        const ChildSpec* children;
    };

    // The type's name, or the empty text when the type has no name.
    const char* getTypeStrName(std::uint32_t type) const;
    // The type's allowed child types in table order; empty when the type has no row.
    std::list<ChildSpec> getChildrenTypes(std::uint32_t type) const;
    bool isParentChildRelation(std::uint32_t parent, std::uint32_t child) const;
    // Whether `descendant` can stand anywhere below `ancestor` (a type that lists itself is
    // not followed into itself).
    bool isAncestorDescendantRelation(std::uint32_t ancestor, std::uint32_t descendant) const;

private:
    LiveMarker m_live;
};
