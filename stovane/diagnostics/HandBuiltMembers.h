#pragma once

#include "diagnostics/DumpRecord.h"

namespace Operations {

// The start of a record that a dumper builds by hand rather than through the dictionary:
// ATTR_NAME_NAME and ATTR_NAME_TYPE, both constant texts. The dumper adds the offset, size
// and value it shows, each held as its record form says.
AttributeMap namedMember(const char* name, const char* typeName);

// The bytes of the string as formatByteArray shows them; empty for none.
Common::string byteArrayText(const Common::string& bytes);

// An ATTR_NAME_MEMBER record without an offset, as the SCSI page dumps show their members:
// name, type name, size (an unsigned char) and value text, appended to the parent.
DumpRecord appendUnplacedMember(const DumpRecord& parent, const char* name, const char* typeName, unsigned char size,
                                const Common::string& value);

// An ATTR_NAME_MEMBER_STRUCTURE_INSTANCE record with only its ATTR_NAME_OFFSET (an unsigned
// int), appended to the member structure.
DumpRecord appendInstanceRecord(const DumpRecord& memberStructure, unsigned int offset);

} // namespace Operations
