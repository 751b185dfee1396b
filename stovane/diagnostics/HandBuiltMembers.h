#pragma once

#include "common/String.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// The records of a structure that a dumper builds by hand rather than through the dictionary,
// from a reply taken apart by its command: members without the reply's offsets, "array"
// member structures and their instances.

// The type names these members carry, those of the registered proxies that render them.
namespace MemberTypeName {
inline constexpr const char BYTE[] = "BYTE";
inline constexpr const char BYTES[] = "BYTE []";
inline constexpr const char WORDS[] = "WORD []";
inline constexpr const char DWORD[] = "DWORD";
inline constexpr const char CHARACTERS[] = "char []";
} // namespace MemberTypeName

// The start of a record built by hand: ATTR_NAME_NAME and ATTR_NAME_TYPE, both constant texts.
// The dumper adds the offset, size and value it shows, each held as its record form says.
AttributeMap namedMember(const char* name, const char* typeName);

// Appends the ATTR_NAME_MEMBER_STRUCTURE record "array" of that element type (a constant
// text such as "SSP2_ACLENTRY []") to the structure record.
DumpRecord appendArrayRecord(const DumpRecord& structure, const char* elementType);
// Appends an ATTR_NAME_MEMBER_STRUCTURE_INSTANCE record with its ATTR_NAME_OFFSET (an
// unsigned int) alone.
DumpRecord appendInstanceRecord(const DumpRecord& memberStructure, unsigned int offset);
// Appends an ATTR_NAME_MEMBER record with the type and name (constant texts), the size (held
// as the type given) and the value text, and no offset.
DumpRecord appendValueMember(const DumpRecord& parent, const char* type, const char* name, unsigned char size,
                             const Common::string& value);
DumpRecord appendValueMember(const DumpRecord& parent, const char* type, const char* name, unsigned int size,
                             const Common::string& value);

// The bytes of the string as formatByteArray shows them; empty for none.
Common::string byteArrayText(const Common::string& bytes);
// The bytes as a text of exactly that many characters, zero bytes included, as the proxy of
// "char []" renders them.
Common::string formatCharacters(const std::uint8_t* bytes, std::uint32_t size);
// The bytes as upper-case hexadecimal digits, two per byte in memory order, no prefix.
Common::string formatHexDigits(const std::uint8_t* bytes, std::uint32_t size);

} // namespace Diagnostics
