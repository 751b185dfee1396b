#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Schema {

// dynamic_cast<To*>(from), remembered per thread. The answer of a cast depends only on the
// object's address and its dynamic type, so an answer found for both again is the cast's
// answer, whatever object lived at that address before; anything else is cast anew. A
// cross-cast in the device classes' deep hierarchies costs a thousand instructions or so,
// and every forwarded request casts on each step up the tree.
template <class To, class From>
To* crossCast(From* from)
{
    struct Answer {
        From* address = nullptr;
        const std::type_info* type = nullptr;
        To* cast = nullptr;
    };
    static_assert(std::is_polymorphic_v<From>, "the object's dynamic type is read through its own type");
    constexpr std::size_t ANSWERS = 256;
    // Objects come from the heap in steps of at least 16 bytes.
    constexpr unsigned ALIGNMENT_BITS = 4;
    thread_local std::array<Answer, ANSWERS> answers;

    if (from == nullptr) {
        return nullptr;
    }
    const std::type_info* type = &typeid(*from);
    Answer& answer = answers[(reinterpret_cast<std::uintptr_t>(from) >> ALIGNMENT_BITS) % ANSWERS];
    if (answer.address != from || answer.type != type) {
        answer = Answer{from, type, dynamic_cast<To*>(from)};
    }
    return answer.cast;
}

}  // namespace Schema
