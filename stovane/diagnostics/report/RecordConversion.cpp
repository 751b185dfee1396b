/*
 * Turns diagnostic records, each a name paired with a map of fields, into report nodes whose
 * metadata is display text. CYORPresenter supplies the shown names and values, and the builders
 * here decide which fields become metadata of a node and which become text members below it. The
 * Build methods return a node that the caller still has to attach, while the Report methods add to
 * the given parent themselves. The state in reportedDevice and reportingAlone steers how
 * associations to other devices are described.
 */
#include <cstdio>

#include "core/CYUDModRoot.h"
#include "core/DeviceFinder.h"
#include "diagnostics/report/DeviceDescription.h"
#include "diagnostics/report/RecordNames.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportPresenter.h"
#include "diagnostics/report/ReportTextFormatting.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "interface/MAVEModNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Names = RecordNames;
namespace Vocabulary = ReportVocabulary;

// Gives a shared empty map when the record's value holds no fields, so callers can loop or search
// without a null check. Otherwise the reference points into the record and is valid only as long
// as the record lives.
const FieldMap& fieldsOf(const RecordPtr& record)
{
    static const FieldMap none;
    const FieldMap* fields = record->second.GetAs<FieldMap>();
    return fields != nullptr ? *fields : none;
}

Common::string lengthText(std::size_t length)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(length));
    return Common::string(text);
}

Common::string displayName(const char* key) { return CYORPresenter::GetDisplayName(Common::string(key)); }

// A value that is not a pair yields an empty name and empty text; comparisons with a field name
// then simply fail.
Core::Attribute metaValuePair(const Core::AttributeValue& value)
{
    const Core::Attribute* pair = value.GetAs<Core::Attribute>();
    return pair != nullptr ? *pair : Core::Attribute(Common::string(), Core::AttributeValue(Common::string()));
}

AssociationCriteria criteriaOf(const Core::AttributeValue& value)
{
    const AssociationCriteria* criteria = value.GetAs<AssociationCriteria>();
    return criteria != nullptr ? *criteria : AssociationCriteria();
}

// A text member with the four metadata of the field rendering.
void addTextMember(const NodePtr& parent, const Common::string& id, const Common::string& size,
                   const Common::string& value)
{
    const NodePtr member(new PropertyComposite(displayName(Names::MEMBER)));
    member->SetMetaData(Vocabulary::KEY_ID, id);
    member->SetMetaData(Vocabulary::KEY_SIZE, size);
    member->SetMetaData(Vocabulary::KEY_TYPE, Names::TEXT_TYPE);
    member->SetMetaData(Vocabulary::KEY_VALUE, value);
    parent->AddProperty(member);
}

// The size shown is the length of the value text in bytes, without a terminator: "Disk" gives "4".
void addTextMember(const NodePtr& parent, const char* id, const Common::string& value)
{
    addTextMember(parent, Common::string(id), lengthText(value.size()), value);
}

// The digits of every "0xNN" group of a byte dump, separated by single blanks; never reads
// past the text.
Common::string compactHexDump(const Common::string& dump)
{
    const std::size_t length = dump.size();
    // A group with its blank takes five characters, and the last group normally has no blank.
    // "0x12 0xAB 0x0F" has 14 characters, so 14 / 5 + 1 = 3 groups: the loop takes "12 " and "AB
    // ", the last step takes "0F", and the result is "12 AB 0F".
    const std::size_t groups = length / 5 + 1;
    std::string compact;
    auto take = [&](std::size_t position, std::size_t count) {
        // substr throws for a start beyond the end. A dump with a trailing blank reaches this
        // case: with 15 characters the count is 4 and the last start is 17, so nothing is added.
        if (position < length) {
            compact.append(dump.view().substr(position, count));
        }
    };
    for (std::size_t group = 0; group + 1 < groups; ++group) {
        take(5 * group + 2, 3);
    }
    take(5 * (groups - 1) + 2, 2);
    return Common::string(std::string_view(compact));
}

} // namespace

// A missing field comes back as an empty name with empty text, so callers can read the text
// without checking first. The result is a copy and does not depend on the record's lifetime.
Core::Attribute CYORGen::GetField(RecordPtr record, const Common::string& name)
{
    const FieldMap& fields = fieldsOf(record);
    const auto found = fields.find(name);
    if (found == fields.end()) {
        return Core::Attribute(Common::string(), Core::AttributeValue(Common::string()));
    }
    return Core::Attribute(found->first, found->second);
}

// Fills the node's metadata from the record's fields but does not attach it. Without
// withDeviceType, a type field is handled like an ordinary field; an association field is left out
// altogether.
NodePtr CYORGen::BuildRecordNode(RecordPtr record, bool withDeviceType)
{
    const NodePtr node(new PropertyComposite(CYORPresenter::GetDisplayName(record->first)));
    const Common::string statusKey = displayName(Names::STATUS);
    Common::string declaredName;
    Common::string offset;
    for (const auto& field : fieldsOf(record)) {
        const Common::string text = field.second.toString();
        if (field.first == Names::STATUS) {
            node->SetMetaData(statusKey, CYORPresenter::GetDisplayValue(Names::STATUS, text, Common::string()));
        } else if (field.first == Names::TYPE && withDeviceType) {
            node->SetMetaData(Vocabulary::KEY_DEVICE_TYPE,
                              CYORPresenter::GetDisplayValue(Names::TYPE, text, Common::string()));
        } else if (field.first == Names::META_VALUE) {
            node->SetMetaData(Vocabulary::KEY_META_VALUE,
                              CYORPresenter::GetAttributeDisplayValue(field, reportedDevice));
        } else if (field.first == Names::OFFSET) {
            // The offset is not shown; it is kept for working out the member's meaning after the
            // loop.
            offset = text;
        } else if (!(field.first == Names::ASSOCIATION)) {
            node->SetMetaData(CYORPresenter::GetDisplayName(field.first),
                              CYORPresenter::GetDisplayValue(field.first, text, record->first));
            if (field.first == Names::NAME) {
                declaredName = text;
            }
        }
    }
    // Runs after the loop because it needs the name, value and offset together, whatever order the
    // map gives them in. A meaning that the record itself supplied is kept.
    if (!declaredName.empty() && node->GetMetaData(Vocabulary::KEY_META_VALUE).empty()) {
        const Common::string meaning =
            formatStructureMemberValue(declaredName, node->GetMetaData(Vocabulary::KEY_VALUE), offset);
        if (!meaning.empty()) {
            node->SetMetaData(Vocabulary::KEY_META_VALUE, meaning);
        }
    }
    // Must stay after the field loop: it replaces any status the record's own fields have set, so
    // an error record shows as critical.
    if (record->first == Names::ERROR) {
        node->SetMetaData(statusKey, CYORPresenter::GetDisplayValue(Names::STATUS, Names::STATUS_CRITICAL, Common::string()));
    }
    return node;
}

// Unlike BuildRecordNode, this shows every field, including offset and association, under its
// display name.
void CYORGen::ReportRawBuffer(RecordPtr record, NodePtr parent)
{
    const NodePtr node(new PropertyComposite(CYORPresenter::GetDisplayName(record->first)));
    for (const auto& field : fieldsOf(record)) {
        Common::string text = CYORPresenter::GetDisplayValue(field.first, field.second.toString(), record->first);
        // The length test comes first, so the two characters read after it exist. Two groups such
        // as "0x12 0xAB" have nine characters and keep their form; compaction starts at ten.
        if (field.first == Names::VALUE && text.size() > 9 && text[0] == '0' && text[1] == 'x') {
            text = compactHexDump(text);
        }
        node->SetMetaData(CYORPresenter::GetDisplayName(field.first), text);
    }
    parent->AddProperty(node);
}

// Without a value the size is "0" and the node gets no value entry at all. With one, the size is
// that of the raw text, not of the display text.
NodePtr CYORGen::BuildMemberStructureNode(RecordPtr record, bool withValue)
{
    const Common::string declaredName = GetField(record, Names::NAME).second.toString();
    const Common::string value = withValue ? GetField(record, Names::VALUE).second.toString() : Common::string();
    const NodePtr node(new PropertyComposite(displayName(Names::MEMBER_STRUCTURE)));
    node->SetMetaData(Vocabulary::KEY_ID, CYORPresenter::GetDisplayValue(Names::NAME, declaredName, Common::string()));
    node->SetMetaData(Vocabulary::KEY_SIZE, lengthText(value.size()));
    node->SetMetaData(Vocabulary::KEY_TYPE, Names::TEXT_TYPE);
    if (withValue) {
        node->SetMetaData(Vocabulary::KEY_VALUE, CYORPresenter::GetDisplayValue(Names::VALUE, value, Common::string()));
    }
    return node;
}

// Adds text members below the parent for the association, meta value and status fields; other
// fields are passed over, apart from the value, which serves as the position.
void CYORGen::ReportFields(const FieldMap& fields, NodePtr parent, bool addDefaultStatus)
{
    constexpr char POSITION[] = "Position";
    constexpr char DEVICE[] = "Device";
    constexpr char STATUS_MEMBER[] = "Status";
    constexpr char DEFAULT_STATUS_SIZE[] = "13";
    const auto valueField = fields.find(Common::string(Names::VALUE));
    // Looked up before the loop because the branches need it wherever the value field stands in
    // the map; it is empty when there is none.
    const Common::string position = valueField != fields.end() ? valueField->second.toString() : Common::string();
    bool statusSeen = false;
    for (const auto& field : fields) {
        if (field.first == Names::ASSOCIATION) {
            addTextMember(parent, POSITION, position);
            // When reporting alone no device is looked up, so the Device member is dropped while
            // Position remains.
            const Common::string description =
                reportingAlone ? Common::string()
                               : getAssociatedDeviceDescription(criteriaOf(field.second), reportedDevice);
            if (!description.empty()) {
                addTextMember(parent, DEVICE, description);
            }
        } else if (field.first == Names::META_VALUE) {
            const Core::Attribute pair = metaValuePair(field.second);
            if (reportingAlone && pair.first == Names::ASSOCIATION) {
                continue;
            }
            // Association and parity group pairs are written without a Position member in front.
            if (!(pair.first == Names::ASSOCIATION) && !(pair.first == Names::PARITY_GROUP)) {
                addTextMember(parent, POSITION, position);
            }
            // The lookups take the field itself and read the named pair out of its value.
            const Common::string value = CYORPresenter::GetAttributeDisplayValue(field, reportedDevice);
            addTextMember(parent, getAttributeNameText(field), lengthText(value.size()), value);
        } else if (field.first == Names::STATUS) {
            addTextMember(parent, STATUS_MEMBER,
                          CYORPresenter::GetDisplayValue(Names::STATUS, field.second.toString(), Common::string()));
            statusSeen = true;
        }
    }
    // The default is added only when no status field was met, so the parent never gets both from
    // one call.
    if (!statusSeen && addDefaultStatus) {
        addTextMember(parent, Common::string(STATUS_MEMBER), Common::string(DEFAULT_STATUS_SIZE),
                      CYORPresenter::GetDisplayValue(Names::STATUS, Names::STATUS_INFORMATIONAL, Common::string()));
    }
}

// Returns an empty pointer when the record has no association, when no device matches, or when the
// match is the root.
DevicePtr CYORGen::FindAssociatedDevice(RecordPtr record)
{
    const FieldMap& fields = fieldsOf(record);
    const auto association = fields.find(Common::string(Names::ASSOCIATION));
    if (association == fields.end()) {
        return {};
    }
    Core::DeviceFinder finder(CYUDModRoot::GetModRootForDiags());
    for (const auto& criterion : criteriaOf(association->second)) {
        finder.AddCriterion(Core::Attribute(criterion.first, criterion.second));
    }
    const DevicePtr found = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    // The search begins at the root, which may itself satisfy the criteria; such a hit does not
    // count as an associated device.
    if (found && !(found->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE) ==
                   Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)) {
        return found;
    }
    return {};
}

} // namespace QVYUDCOMMON
