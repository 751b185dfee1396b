#pragma once

#include <cstddef>
#include <cstdint>

// Controller payloads are byte-packed and little-endian. Each payload layout is written once,
// as a list macro NAME_LAYOUT(Field, Array, Gap) of its members in ascending offset:
//   Field(type, member, offset)         one element
//   Array(type, member, offset, count)  an array of count elements
//   Gap(offset, size)                   bytes that the layout leaves undescribed
// The type is VT_BYTE, VT_WORD, VT_DWORD, VT_QWORD, VT_RESERVED, char, SCSI_DEVICE_INFO or
// the name of a layout defined before. PAYLOAD_STRUCTURE(NAME, size) then makes from that
// one list the packed struct NAME (the field accessors), its member table
// PayloadLayout::Layout<NAME> (the source of the payload-structure dictionary) and the
// compile-time checks of its size and of every member offset.

namespace PayloadLayout {

// One member as the dictionary registers it.
struct MemberLayout {
    const char* name;
    std::uint32_t offset;
    // Size of the whole member in bytes, all elements of an array.
    std::uint32_t size;
    // Basic types carry the "VT_" prefix, which the dictionary drops; arrays end in " []".
    const char* typeName;
};

// Element types by the type token of the layout lists.
using Element_VT_BYTE = std::uint8_t;
using Element_VT_WORD = std::uint16_t;
using Element_VT_DWORD = std::uint32_t;
using Element_VT_QWORD = std::uint64_t;
using Element_VT_RESERVED = std::uint8_t;
using Element_char = char;
// The 8-byte device information header of the inquiry pages; no layout describes it.
using Element_SCSI_DEVICE_INFO = std::uint8_t[8];

// Name, size and member table of one payload structure; specialised by PAYLOAD_STRUCTURE.
template <class Structure>
struct Layout;

} // namespace PayloadLayout

#define PAYLOAD_DECLARE_FIELD(type, member, offset) PayloadLayout::Element_##type member;
#define PAYLOAD_DECLARE_ARRAY(type, member, offset, count) PayloadLayout::Element_##type member[count];
#define PAYLOAD_DECLARE_GAP(offset, size) std::uint8_t undescribedAt##offset[size];

#define PAYLOAD_DESCRIBE_FIELD(type, member, offset) {#member, offset, sizeof(Type::member), #type},
#define PAYLOAD_DESCRIBE_ARRAY(type, member, offset, count) {#member, offset, sizeof(Type::member), #type " []"},
#define PAYLOAD_DESCRIBE_GAP(offset, size)

#define PAYLOAD_CHECK_FIELD(type, member, offset) \
    static_assert(offsetof(Type, member) == (offset), "offset of " #member);
#define PAYLOAD_CHECK_ARRAY(type, member, offset, count) PAYLOAD_CHECK_FIELD(type, member, offset)
#define PAYLOAD_CHECK_GAP(offset, size) \
    static_assert(offsetof(Type, undescribedAt##offset) == (offset), "offset of an undescribed area");

#define PAYLOAD_STRUCTURE(NAME, SIZE)                                                           \
    struct __attribute__((packed)) NAME {                                                     \
        NAME##_LAYOUT(PAYLOAD_DECLARE_FIELD, PAYLOAD_DECLARE_ARRAY, PAYLOAD_DECLARE_GAP)      \
    };                                                                                        \
    namespace PayloadLayout {                                                                 \
    using Element_##NAME = ::NAME;                                                            \
    template <>                                                                               \
    struct Layout<::NAME> {                                                                   \
        using Type = ::NAME;                                                                  \
        static constexpr const char* name = #NAME;                                            \
        static constexpr std::uint32_t size = (SIZE);                                         \
        static constexpr MemberLayout members[] = {                                           \
            NAME##_LAYOUT(PAYLOAD_DESCRIBE_FIELD, PAYLOAD_DESCRIBE_ARRAY, PAYLOAD_DESCRIBE_GAP)}; \
        static_assert(sizeof(Type) == (SIZE), "size of " #NAME);                               \
        NAME##_LAYOUT(PAYLOAD_CHECK_FIELD, PAYLOAD_CHECK_ARRAY, PAYLOAD_CHECK_GAP)             \
    };                                                                                        \
    }
