/*
 * Supplies the keys by which the converters recognise records and find fields, so a changed text
 * here stops the matching without a build error.
 */
#pragma once

// Record and field names of the diagnostic records that the report converts.
namespace QVYUDCOMMON::RecordNames {

// Compared with a record's own name to choose how it is rendered.
inline constexpr char DIAGNOSTIC_DATA[] = "ATTR_NAME_DIAGNOSTIC_DATA";
inline constexpr char STRUCTURE[] = "ATTR_NAME_STRUCTURE";
inline constexpr char MEMBER[] = "ATTR_NAME_MEMBER";
inline constexpr char MEMBER_STRUCTURE[] = "ATTR_NAME_MEMBER_STRUCTURE";
inline constexpr char MEMBER_STRUCTURE_INSTANCE[] = "ATTR_NAME_MEMBER_STRUCTURE_INSTANCE";
inline constexpr char INDEX[] = "ATTR_NAME_INDEX";
inline constexpr char BIT_POSITION[] = "ATTR_NAME_BIT_POSITION";
inline constexpr char ERROR[] = "ATTR_NAME_ERROR";

// Keys within a record's fields; ASSOCIATION and PARITY_GROUP are also compared with the name of
// the pair inside a META_VALUE field.
inline constexpr char NAME[] = "ATTR_NAME_NAME";
inline constexpr char OFFSET[] = "ATTR_NAME_OFFSET";
inline constexpr char SIZE[] = "ATTR_NAME_SIZE";
inline constexpr char VALUE[] = "ATTR_NAME_VALUE";
inline constexpr char STATUS[] = "ATTR_NAME_STATUS";
inline constexpr char TYPE[] = "ATTR_NAME_TYPE";
inline constexpr char META_VALUE[] = "ATTR_NAME_META_VALUE";
inline constexpr char ASSOCIATION[] = "ATTR_NAME_ASSOCIATION";
inline constexpr char PARITY_GROUP[] = "ATTR_NAME_PARITY_GROUP";

inline constexpr char STATUS_CRITICAL[] = "Critical";
inline constexpr char STATUS_INFORMATIONAL[] = "ATTR_VALUE_STATUS_INFORMATIONAL";
// Written to the node unchanged, without a display lookup.
inline constexpr char TEXT_TYPE[] = "char []";

} // namespace QVYUDCOMMON::RecordNames
