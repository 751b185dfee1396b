#pragma once

#include "common/DefaultAllocator.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeComposite.h"
#include "core/AttributeValue.h"

#include <cstdint>

namespace Diagnostics {

// The value of every record of a structure dump: its keys in ascending byte-wise order.
using AttributeMap = Common::map<Common::string, Core::AttributeValue, Common::DefaultAllocator>;
using DumpRecord = Common::shared_ptr<Core::AttributeComposite>;

// A value that holds the C text itself, not a copy: the text must live for the process (a
// constant, or a name kept by the payload-structure dictionary).
Core::AttributeValue constantText(const char* text);

// A new record of that kind whose value holds a copy of the map, or the map itself when it is
// handed over.
DumpRecord makeRecord(const char* kind, const AttributeMap& map);
DumpRecord makeRecord(const char* kind, AttributeMap&& map);
// Builds a record as makeRecord does, appends it as the parent's last child (an empty parent
// keeps nothing) and returns it.
DumpRecord appendRecord(const DumpRecord& parent, const char* kind, const AttributeMap& map);
DumpRecord appendRecord(const DumpRecord& parent, const char* kind, AttributeMap&& map);

// A copy of the record's attribute map; an empty map when its value holds none.
AttributeMap recordMap(const Core::AttributeComposite& record);
// Replaces the record's value by a copy of the map.
void storeRecordMap(Core::AttributeComposite& record, const AttributeMap& map);

// Appends an ATTR_NAME_STRUCTURE record named after the structure (a constant text), and,
// when the variation is not null, with that ATTR_NAME_VARIATION (a constant text).
DumpRecord appendStructureRecord(const DumpRecord& parent, const char* structureName,
                                 const char* variation = nullptr);

} // namespace Diagnostics
