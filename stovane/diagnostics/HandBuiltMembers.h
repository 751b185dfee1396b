#pragma once

#include "common/String.h"
#include "diagnostics/DumpRecord.h"

#include <cstdint>

namespace Operations {

// The records of a structure that a dumper builds by hand from a reply taken apart by its
// command: the one "array" member of the structure, its instances and their members. None of
// them carries the offsets of the reply itself.

// The type names these members carry, those of the registered proxies that render them.
namespace MemberTypeName {
inline constexpr const char BYTE[] = "BYTE";
inline constexpr const char WORDS[] = "WORD []";
inline constexpr const char DWORD[] = "DWORD";
inline constexpr const char CHARACTERS[] = "char []";
} // namespace MemberTypeName

// Appends the ATTR_NAME_MEMBER_STRUCTURE record "array" of that element type (a constant
// text such as "SSP2_ACLENTRY []") to the structure record.
DumpRecord appendArrayRecord(const DumpRecord& structure, const char* elementType);
// Appends an ATTR_NAME_MEMBER_STRUCTURE_INSTANCE record with that offset alone.
DumpRecord appendInstanceRecord(const DumpRecord& array, unsigned int offset);
// Appends an ATTR_NAME_MEMBER record with the type and name (constant texts), the size (held
// as the type given) and the value text, and no offset.
void appendValueMember(const DumpRecord& instance, const char* type, const char* name, unsigned char size,
                       const Common::string& value);
void appendValueMember(const DumpRecord& instance, const char* type, const char* name, unsigned int size,
                       const Common::string& value);

// The bytes as a text of exactly that many characters, zero bytes included, as the proxy of
// "char []" renders them.
Common::string formatCharacters(const std::uint8_t* bytes, std::uint32_t size);
// The bytes as upper-case hexadecimal digits, two per byte in memory order, no prefix.
Common::string formatHexDigits(const std::uint8_t* bytes, std::uint32_t size);

} // namespace Operations
