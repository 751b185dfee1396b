#pragma once

#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DumpRecord.h"

#include <string>
#include <string_view>

namespace TestSupport {

// A record tree as text, one record a line, children indented by two blanks: the kind and
// then each key of its map in the map's order as KEY=text, both without "ATTR_NAME_"; a NUL
// character of a text shows as "\0".
inline std::string shortName(std::string_view name)
{
    constexpr std::string_view PREFIX = "ATTR_NAME_";
    if (name.substr(0, PREFIX.size()) == PREFIX) {
        name.remove_prefix(PREFIX.size());
    }
    return std::string(name);
}

inline std::string visibleText(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return shown;
}

// A value's text; a meta value shows as NAME>value and an attribute map as {KEY=text ...},
// names again without "ATTR_NAME_".
inline std::string valueText(const Core::AttributeValue& value)
{
    using Meta = Common::pair<Common::string, Core::AttributeValue>;
    if (const auto* meta = value.GetAs<Meta>()) {
        return shortName(meta->first.view()) + ">" + visibleText(meta->second.toString().view());
    }
    if (const auto* map = value.GetAs<Diagnostics::AttributeMap>()) {
        std::string shown = "{";
        for (const auto& entry : *map) {
            shown += (shown.size() > 1 ? " " : "") + shortName(entry.first.view()) + "=" + valueText(entry.second);
        }
        return shown + "}";
    }
    return visibleText(value.toString().view());
}

inline void appendTreeText(const Core::AttributeComposite& record, const std::string& indent, std::string& out)
{
    out += indent + shortName(record.first.view());
    for (const auto& entry : Diagnostics::recordMap(record)) {
        out += " " + shortName(entry.first.view()) + "=" + valueText(entry.second);
    }
    out += "\n";
    auto& node = const_cast<Core::AttributeComposite&>(record);
    for (auto child = node.BeginAttribute(); child != node.EndAttribute(); ++child) {
        appendTreeText(**child, indent + "  ", out);
    }
}

inline std::string treeText(const Diagnostics::DumpRecord& record)
{
    std::string out;
    appendTreeText(*record, "", out);
    return out;
}

inline std::size_t childCount(const Diagnostics::DumpRecord& record)
{
    std::size_t count = 0;
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        ++count;
    }
    return count;
}

// The trees below the structure's member of that name (its decorations), without the member's
// own line; empty when the structure holds no such member.
inline std::string memberChildrenText(const Diagnostics::DumpRecord& structure, const char* member)
{
    std::string text;
    const Diagnostics::DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
        appendTreeText(**child, "", text);
    }
    return text;
}

} // namespace TestSupport
