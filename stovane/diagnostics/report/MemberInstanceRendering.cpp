/*
 * Turns records that occur several times, such as array elements or indexed bits, into property
 * nodes for the report. Each of the three methods builds one structure node for the member, adds a
 * node per instance, and attaches the structure to the parent at the end, so it appears there even
 * when it has no instances. Helpers supply the additional index and device entries, which go in as
 * ordinary members with id, size, type and value.
 */
#include <cstdio>

#include "common/NumberParsing.h"
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/RecordNames.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportPresenter.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "interface/MAVEModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Names = RecordNames;
namespace Vocabulary = ReportVocabulary;

constexpr char INDEX_ID[] = "Index";
constexpr char DEVICE_ID[] = "Device";
constexpr char NO_DEVICE[] = "None";

// The format must take exactly one 64-bit integer. Its longest output is 20 characters, sign
// included, so the buffer has room.
Common::string decimalText(const char* format, long long value)
{
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return Common::string(text);
}

NodePtr newNode(const char* key) { return NodePtr(new PropertyComposite(CYORPresenter::GetDisplayName(Common::string(key)))); }

void addMember(const NodePtr& parent, const char* id, const Common::string& size, const Common::string& value)
{
    const NodePtr member = newNode(Names::MEMBER);
    member->SetMetaData(Vocabulary::KEY_ID, id);
    member->SetMetaData(Vocabulary::KEY_SIZE, size);
    member->SetMetaData(Vocabulary::KEY_TYPE, Names::TEXT_TYPE);
    member->SetMetaData(Vocabulary::KEY_VALUE, value);
    parent->AddProperty(member);
}

// The size of such an entry is the length of its text: "None" gives "4".
Common::string sizeText(const Common::string& text) { return decimalText("%llu", static_cast<long long>(text.size())); }

const FieldMap& fieldsOf(const RecordPtr& record)
{
    // The function returns a reference, so the fallback for a record that holds no field map must
    // outlive the call.
    static const FieldMap none;
    const FieldMap* fields = record->second.GetAs<FieldMap>();
    return fields != nullptr ? *fields : none;
}

Common::string fieldText(const RecordPtr& record, const char* name)
{
    return CYORGen::GetField(record, Common::string(name)).second.toString();
}

} // namespace

void CYORGen::ReportMemberInstances(RecordPtr member, NodePtr parent)
{
    const NodePtr structure = BuildMemberStructureNode(member, true);
    for (auto child = member->BeginAttribute(); child != member->EndAttribute(); ++child) {
        const NodePtr instance = newNode(Names::MEMBER_STRUCTURE_INSTANCE);
        ReportFields(fieldsOf(*child), instance, true);
        structure->AddProperty(instance);
    }
    parent->AddProperty(structure);
}

// Flattens two levels: each bit of each index becomes an instance of its own that repeats the
// index and device. An index without bits adds none.
void CYORGen::ReportIndexedBitMember(RecordPtr member, NodePtr parent)
{
    const NodePtr structure = BuildMemberStructureNode(member, true);
    for (auto index = member->BeginAttribute(); index != member->EndAttribute(); ++index) {
        const Common::string indexText = fieldText(*index, Names::VALUE);
        const DevicePtr device = FindAssociatedDevice(*index);
        const Common::string description = device ? getDeviceDescription(device) : Common::string();
        // A device that is found but has no type value is reported as "None", just like a missing
        // one.
        const bool typed = device && !device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE).empty();
        for (auto bit = (*index)->BeginAttribute(); bit != (*index)->EndAttribute(); ++bit) {
            const NodePtr instance = newNode(Names::MEMBER_STRUCTURE_INSTANCE);
            addMember(instance, INDEX_ID, sizeText(indexText), indexText);
            if (typed) {
                addMember(instance, DEVICE_ID, sizeText(description), description);
            } else {
                addMember(instance, DEVICE_ID, sizeText(Common::string(NO_DEVICE)), Common::string(NO_DEVICE));
            }
            ReportFields(fieldsOf(*bit), instance, true);
            structure->AddProperty(instance);
        }
    }
    parent->AddProperty(structure);
}

void CYORGen::ReportPortInfo(RecordPtr member, NodePtr parent)
{
    const NodePtr structure = BuildMemberStructureNode(member, true);
    for (auto element = member->BeginAttribute(); element != member->EndAttribute(); ++element) {
        const auto offset = static_cast<std::int32_t>(Common::toNumber<unsigned long>(fieldText(*element, Names::OFFSET)));
        const auto size = static_cast<std::int32_t>(Common::toNumber<unsigned long>(fieldText(*element, Names::SIZE)));
        // The element number comes from its position: offset 24 and size 8 give 3. When the size
        // is zero the division is avoided and the offset itself serves as index.
        const std::int32_t index = size > 0 ? offset / size : offset;
        const Common::string indexText = decimalText("%lld", index);
        const NodePtr node = BuildRecordNode(*element, false);
        addMember(node, INDEX_ID, sizeText(indexText), indexText);
        for (auto child = (*element)->BeginAttribute(); child != (*element)->EndAttribute(); ++child) {
            // These two children get no structure of their own below the element; its index is
            // already there as the entry computed above.
            if (!((*child)->first == Names::INDEX) && !((*child)->first == Names::BIT_POSITION)) {
                ReportStructure(*child, node);
            }
        }
        structure->AddProperty(node);
    }
    parent->AddProperty(structure);
}

} // namespace QVYUDCOMMON
