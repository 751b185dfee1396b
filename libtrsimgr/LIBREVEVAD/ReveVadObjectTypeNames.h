#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace ReveVad {

// One row of the object-type name table.
struct ValueToString {
    std::uint32_t type;
    const char* name;
};

// The object-type names, in their stored order; searched from the first row.
inline constexpr ValueToString OBJECT_TYPE_NAMES[] = {
    {ObjectType::root, "Root"},
    {ObjectType::fibreChannel, "FibreChannel"},
    {ObjectType::hostArray, "HostArray"},
    {ObjectType::hostScsi, "HostSCSI"},
    {ObjectType::hostController, "HostController"},
    {ObjectType::remoteDevice, "RemoteDevice"},
    {ObjectType::logicalDisk, "LogicalDisk"},
    {ObjectType::physicalDisk, "PhysicalDisk"},
    {ObjectType::csmiDevice, "CSMI Device"},
    {ObjectType::cvp, "CVP"},
    {ObjectType::tape, "Tape"},
    {ObjectType::chassis, "Chassis"},
    {ObjectType::diskExtent, "DiskExtent"},
    {ObjectType::logicalDiskLocal, "LogicalDiskLocal"},
    {ObjectType::logicalDiskExternal, "LogicalDiskExternal"},
    {ObjectType::failedHostController, "FailedHostController"},
    {ObjectType::nonVantisController, "NonVantisController"},
    {ObjectType::nonVantisPhysicalDisk, "NonVantisPhysicalDisk"},
};

// The name of an object type; the empty text for a type without a row.
constexpr const char* objectTypeName(std::uint32_t type)
{
    for (const ValueToString& row : OBJECT_TYPE_NAMES) {
        if (row.type == type)
            return row.name;
    }
    return "";
}

static_assert(std::size(OBJECT_TYPE_NAMES) == 18);
static_assert(std::string_view(objectTypeName(ObjectType::nonVantisClass)).empty());

} // namespace ReveVad
