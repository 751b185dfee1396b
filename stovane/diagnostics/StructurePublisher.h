#pragma once

#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// Publishes a payload structure of the payload-structure dictionary into the record (an
// ATTR_NAME_STRUCTURE record, or an element's instance record): the record's map gains
// ATTR_NAME_SIZE, and each member becomes, in the dictionary's member order, an
// ATTR_NAME_MEMBER record (name, offset, size, type name, value text) or, for a member whose
// type is a structure, an ATTR_NAME_MEMBER_STRUCTURE record with one
// ATTR_NAME_MEMBER_STRUCTURE_INSTANCE per element. "RESERVED" members leave no record.
//
// Only the first `delivered` bytes of the payload are read: a member that does not lie wholly
// within them is not published. A structure that the dictionary does not hold (or holds with
// size 0), and a member whose element structure has size 0 or that lies too deep in nested
// structures, is published as one "[unknown]" member holding its bytes in hexadecimal.
// Members that hold a password are published with an empty value. An empty record receives
// nothing.
void publishStructureMember(const char* structureName, const std::uint8_t* payload, std::uint32_t delivered,
                            const DumpRecord& record);

// The record's first child whose ATTR_NAME_NAME text equals the member name; when none
// does (or when the record is empty, as a failed dump leaves it), a new empty record that
// belongs to no tree.
DumpRecord findStructureMember(const DumpRecord& record, const char* memberName);

} // namespace Diagnostics
