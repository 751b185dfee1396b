#include "diagnostics/DumpRecord.h"

#include "common/Any.h"
#include "interface/DiagnosticRecordNames.h"

namespace Operations {

namespace Names = Interface::DiagnosticMod::AttributeComposite;

Core::AttributeValue constantText(const char* text)
{
    return Core::AttributeValue(Common::Any(text));
}

DumpRecord makeRecord(const char* kind, const AttributeMap& map)
{
    return DumpRecord(new Core::AttributeComposite(Common::string(kind), Core::AttributeValue(map)));
}

DumpRecord appendRecord(const DumpRecord& parent, const char* kind, const AttributeMap& map)
{
    DumpRecord record = makeRecord(kind, map);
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

} // namespace Operations
