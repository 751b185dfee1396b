#pragma once

#include "DumpTreeText.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"

#include <string>

namespace TestSupport {

// The text of one key of a record's map; "<none>" when the map has no such key.
inline std::string keyOf(const Diagnostics::DumpRecord& record, const char* key)
{
    const Diagnostics::AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : valueText(found->second);
}

// Every member of the record that a dumper decorated (a meaning or a severity in its own map,
// or entries below it), one line each as NAME: META_VALUE=... STATUS=..., its entries
// indented below it; members that the generic publication alone made are left out.
inline std::string decoratedMembers(const Diagnostics::DumpRecord& structure)
{
    namespace Names = Interface::DiagnosticMod::AttributeComposite;
    std::string text;
    for (auto member = structure->BeginAttribute(); member != structure->EndAttribute(); ++member) {
        const std::string meta = keyOf(*member, Names::ATTR_NAME_META_VALUE);
        const std::string status = keyOf(*member, Names::ATTR_NAME_STATUS);
        if (meta == "<none>" && status == "<none>" && childCount(*member) == 0) {
            continue;
        }
        text += keyOf(*member, Names::ATTR_NAME_NAME);
        text += meta == "<none>" ? "" : " META_VALUE=" + meta;
        text += status == "<none>" ? "" : " STATUS=" + status;
        text += "\n";
        for (auto child = (*member)->BeginAttribute(); child != (*member)->EndAttribute(); ++child) {
            appendTreeText(**child, "  ", text);
        }
    }
    return text;
}

} // namespace TestSupport
