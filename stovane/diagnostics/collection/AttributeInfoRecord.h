#pragma once

#include "core/Device.h"
#include "diagnostics/records/DumpRecord.h"

#include <span>

namespace Diagnostics {

// One member of a record built from a device's attributes: its name, the attribute it copies
// and how many leading characters of the attribute's text it drops.
struct AttributeInfoMember {
    const char* member;
    const char* attribute;
    std::size_t dropped = 0;
};

// Appends the structure record of that name, with one "char []" member (size the length of
// its text, no offset) per attribute of the table that the device carries, in table order.
DumpRecord appendAttributeInfo(const Core::Device& device, const DumpRecord& record, const char* structureName,
                               std::span<const AttributeInfoMember> members);

} // namespace Diagnostics
