#pragma once

#include "transport/IMHandle.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The enumeration walk shared by the device iterators: one level of the library's tree
// through the command cache, index after index, under the transport lock. An entry answered
// with "not found again" (0x80000007) or another failure is skipped; the walk ends on "no
// more entries" (3), and also on "invalid handle" (0x80000008) and "not supported"
// (0x80000004), which do not depend on the index, and at a hard index bound.
namespace EnumerationWalk {

inline constexpr std::int32_t MAX_INDEX = 65536;

using ChildStep = std::function<void(IMHandle child)>;

// Whether an enumeration result ends the walk.
bool endsWalk(std::uint32_t result);

// Walks the children of the type below the parent (no class open or close).
void walkChildren(IMHandle parent, std::uint32_t childType, const ChildStep& step);

// Checks that the library is ready, opens the class with the rescan flag, walks its host
// controllers and closes the class handle. Nothing is called when the library is not ready.
void walkClass(std::uint32_t classType, const ChildStep& step);

// Asks the library to rediscover the array-controller and Fibre Channel classes, as the drive
// walks do before theirs; the results are not looked at.
void rescanControllerClasses();

// Reads an information record of the handle into a zeroed buffer of exactly its size: the
// library's result, or (readInfo) whether it is success.
std::uint32_t readInfoResult(IMHandle handle, std::int32_t infoCode, void* record, std::size_t size);
bool readInfo(IMHandle handle, std::int32_t infoCode, void* record, std::size_t size);

template <class Record>
bool readInfo(IMHandle handle, std::int32_t infoCode, Record& record)
{
    return readInfo(handle, infoCode, &record, sizeof(Record));
}

template <class Record>
std::uint32_t readInfoResult(IMHandle handle, std::int32_t infoCode, Record& record)
{
    return readInfoResult(handle, infoCode, &record, sizeof(Record));
}

} // namespace EnumerationWalk
