/*
 * Copies chosen attributes of a device into a new structure record and returns that record for
 * further additions.
 */
#include "diagnostics/collection/AttributeInfoRecord.h"

#include "diagnostics/HandBuiltMembers.h"

namespace Diagnostics {

DumpRecord appendAttributeInfo(const Core::Device& device, const DumpRecord& record, const char* structureName,
                               std::span<const AttributeInfoMember> members)
{
    const DumpRecord info = appendStructureRecord(record, structureName);
    for (const AttributeInfoMember& row : members) {
        if (!device.HasAttribute(row.attribute)) {
            continue;
        }
        const Common::string whole = device.GetValueFor(row.attribute);
        // Text no longer than the dropped prefix still yields a member, empty and of size 0:
        // dropping 4 from "abcd" leaves nothing, from "abcdef" it leaves "ef".
        const Common::string text = whole.size() > row.dropped ? whole.substr(row.dropped) : Common::string();
        appendValueMember(info, MemberTypeName::CHARACTERS, row.member, static_cast<unsigned int>(text.size()), text);
    }
    return info;
}

} // namespace Diagnostics
