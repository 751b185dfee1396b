#include "diagnostics/records/DumpRecord.h"

#include "common/Any.h"

#include <utility>
#include "interface/DiagnosticRecordNames.h"

namespace Diagnostics {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

Core::AttributeValue constantText(const char* text)
{
    return Core::AttributeValue(Common::Any(text));
}

DumpRecord makeRecord(const char* kind, const AttributeMap& map)
{
    return makeRecord(kind, AttributeMap(map));
}

// The map goes into the record's value without being copied again.
DumpRecord makeRecord(const char* kind, AttributeMap&& map)
{
    DumpRecord record(new Core::AttributeComposite());
    record->first = Common::string(kind);
    record->second = Core::AttributeValue(Common::Any(std::move(map)));
    return record;
}

DumpRecord appendRecord(const DumpRecord& parent, const char* kind, const AttributeMap& map)
{
    return appendRecord(parent, kind, AttributeMap(map));
}

DumpRecord appendRecord(const DumpRecord& parent, const char* kind, AttributeMap&& map)
{
    DumpRecord record = makeRecord(kind, std::move(map));
    if (parent) {
        parent->PublishAttributeComposite(record);
    }
    return record;
}

AttributeMap recordMap(const Core::AttributeComposite& record)
{
    const AttributeMap* held = record.second.GetAs<AttributeMap>();
    return held != nullptr ? *held : AttributeMap();
}

void storeRecordMap(Core::AttributeComposite& record, const AttributeMap& map)
{
    record.second = Core::AttributeValue(map);
}

DumpRecord appendStructureRecord(const DumpRecord& parent, const char* structureName, const char* variation)
{
    AttributeMap map;
    map[Names::ATTR_NAME_NAME] = constantText(structureName);
    if (variation != nullptr) {
        map[Names::ATTR_NAME_VARIATION] = constantText(variation);
    }
    return appendRecord(parent, Names::ATTR_NAME_STRUCTURE, map);
}

} // namespace Diagnostics
