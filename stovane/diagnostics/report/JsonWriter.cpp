/*
 * Writes a property tree as JSON, piece by piece, straight to the output stream. WriteJson handles
 * the root: it puts the leading property items in one list through WriteJsonProperty and the
 * devices after them in another through WriteJsonStructure, which calls itself for nested devices.
 * Commas and brackets are written by hand, so each method relies on what its caller has already
 * put out. The report type travels through the calls and decides only whether indentation and line
 * ends appear; the depth counts indentation levels.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include "diagnostics/report/Property.h"
#include "diagnostics/report/ReportOutput.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "diagnostics/report/Utf8Repair.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;
using ReportOutput::write;

constexpr unsigned JSON_INDENT = 3;
constexpr char MEMBER_REPORT[] = "VantisSSDWearGaugeReport";
constexpr char MEMBER_PROPERTY_LIST[] = "MetaPropertyList";
constexpr char MEMBER_DEVICE_LIST[] = "DeviceList";

// The structure groups a device object carries, by the group's "id", in test order.
struct JsonGroup {
    const char* id;
    const char* member;
};

// Maps the id of a group to its member name. The table only selects groups; their order in the
// output is that of the node's children.
constexpr JsonGroup JSON_GROUPS[] = {
    {"VantisSSD Wear Gauge", "VantisSSDWearGauge"},
    {"Physical Drive Status", "PhysicalDriveStatus"},
    {"Physical Drive Info", "PhysicalDriveInfo"},
    {"Identify Controller", "IdentifyController"},
};

std::string level(int reportType, unsigned n)
{
    // Depth 2 gives 2 * 3 = 6 blanks in the wear JSON report. For another report type the result
    // is empty, which together with lineEnd yields the compact form from the same calls.
    return reportType == Vocabulary::REPORT_WEAR_JSON ? std::string(JSON_INDENT * n, ' ') : std::string();
}

std::string_view lineEnd(int reportType)
{
    return reportType == Vocabulary::REPORT_WEAR_JSON ? std::string_view(ReportOutput::LINE_END) : std::string_view();
}

// The text as JSON string contents: quotation marks and backslashes behind a backslash,
// control characters as \u escapes, and the rest as well-formed UTF-8.
std::string escapeJson(const Common::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text.view()) {
        // The unsigned value matters for the control character test: where char is signed, a byte
        // of a multi-byte UTF-8 character is negative and would pass as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (byte < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(byte));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    // The repair can run after the escaping because the escapes add plain ASCII only and do not
    // split a multi-byte character.
    return repairUtf8(escaped);
}

// The member of a structure group's "id"; null for a group that is not written.
const char* groupMember(const Common::string& id)
{
    for (const JsonGroup& group : JSON_GROUPS) {
        if (id == group.id) {
            return group.member;
        }
    }
    return nullptr;
}

// Writes the pairs in the map's iteration order, each value as a JSON string, even a numeric one.
// Nothing follows the last pair, neither comma nor line end, so the caller can close the object or
// go on with a comma.
void writeMetadataMembers(Common::OutputStream& out, int reportType, unsigned depth,
                          const PropertyMetaData& metadata)
{
    bool first = true;
    for (const auto& [key, value] : metadata) {
        if (!first) {
            write(out, ",");
            write(out, lineEnd(reportType));
        }
        first = false;
        write(out, level(reportType, depth));
        write(out, "\"");
        write(out, escapeJson(key));
        write(out, "\" : \"");
        write(out, escapeJson(value));
        write(out, "\"");
    }
}

} // namespace

// Ignores the report type and the depth; the indentation in front of the name is the caller's
// task.
void PropertyComposite::WriteJsonName(Common::OutputStream& out, int, unsigned, Common::string memberName)
{
    write(out, "\"");
    write(out, escapeJson(memberName));
    write(out, "\" : ");
}

void PropertyComposite::WriteJsonProperty(Common::OutputStream& out, int reportType, unsigned depth)
{
    write(out, level(reportType, depth));
    write(out, "{");
    write(out, lineEnd(reportType));
    // Only the metadata goes into the object; children of a property item are not written here.
    writeMetadataMembers(out, reportType, depth + 1, m_metaData);
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth));
    write(out, "}");
}

// Begins with a comma, so the enclosing object must already hold a member when this is called; in
// WriteJsonStructure that is the metadata. The list is written even when no child qualifies, and
// is then empty.
void PropertyComposite::WriteJsonPropertyList(Common::OutputStream& out, int reportType, unsigned depth,
                                              Common::string memberName)
{
    write(out, ",");
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth));
    WriteJsonName(out, reportType, depth + 1, memberName);
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth));
    write(out, "[");
    write(out, lineEnd(reportType));
    bool first = true;
    for (auto child = BeginChild(); child != EndChild(); ++child) {
        const PropertyPtr item = *child;
        // Other nodes are passed over before the separator is handled, so a skipped child leaves
        // no stray comma.
        if (item->GetName() != Vocabulary::NODE_PROPERTY) {
            continue;
        }
        if (!first) {
            write(out, ", ");
            write(out, lineEnd(reportType));
        }
        first = false;
        item->WriteJsonProperty(out, reportType, depth + 1);
    }
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth));
    write(out, "]");
}

// Writes one device object: metadata, then known groups as lists, then nested devices. It walks
// the children twice to get that order.
void PropertyComposite::WriteJsonStructure(Common::OutputStream& out, int reportType, unsigned depth)
{
    write(out, level(reportType, depth));
    write(out, "{");
    write(out, lineEnd(reportType));
    writeMetadataMembers(out, reportType, depth + 1, m_metaData);
    // The groups first, then the child devices, so that a group listed after a device
    // still becomes a member of the device object and not an element of its device list.
    for (auto child = BeginChild(); child != EndChild(); ++child) {
        const PropertyPtr group = *child;
        if (group->GetName() != Vocabulary::NODE_STRUCTURE) {
            continue;
        }
        // A group whose id is not in JSON_GROUPS is left out together with its children.
        const char* member = groupMember(group->GetMetaData(Common::string(Vocabulary::KEY_ID)));
        if (member != nullptr) {
            group->WriteJsonPropertyList(out, reportType, depth + 1, Common::string(member));
        }
    }
    // The device list is opened at the first nested device, so a device without any gets no such
    // member at all.
    bool listOpen = false;
    for (auto child = BeginChild(); child != EndChild(); ++child) {
        const PropertyPtr device = *child;
        if (device->GetName() != Vocabulary::NODE_DEVICE) {
            continue;
        }
        // One comma serves two purposes: before the first device it separates the list from the
        // preceding member, before later ones it separates the list elements.
        write(out, ",");
        write(out, lineEnd(reportType));
        if (!listOpen) {
            write(out, level(reportType, depth + 1));
            WriteJsonName(out, reportType, depth + 1, Common::string(MEMBER_DEVICE_LIST));
            write(out, lineEnd(reportType));
            write(out, level(reportType, depth + 1));
            write(out, "[");
            write(out, lineEnd(reportType));
            listOpen = true;
        }
        // Two levels deeper, since the list brackets sit at depth + 1 and the elements inside
        // them.
        device->WriteJsonStructure(out, reportType, depth + 2);
    }
    if (listOpen) {
        write(out, lineEnd(reportType));
        write(out, level(reportType, depth + 1));
        write(out, "]");
    }
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth));
    write(out, "}");
}

void PropertyComposite::WriteJson(Common::OutputStream& out, int reportType, unsigned depth)
{
    write(out, level(reportType, depth));
    write(out, "{ ");
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth + 1));
    write(out, "\"");
    write(out, MEMBER_REPORT);
    write(out, "\" : ");
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth + 1));
    write(out, "{");
    write(out, lineEnd(reportType));
    // Without children the report member is an empty object. With children both lists are written,
    // even if one of them has no elements.
    if (HasChildren()) {
        write(out, level(reportType, depth + 2));
        WriteJsonName(out, reportType, depth + 2, Common::string(MEMBER_PROPERTY_LIST));
        write(out, lineEnd(reportType));
        write(out, level(reportType, depth + 2));
        write(out, "[");
        write(out, lineEnd(reportType));
        // Both loops share this iterator: the second goes on where the first stopped. The root's
        // children must therefore be ordered, property items first and devices next; a child of
        // another kind ends the loop that meets it.
        auto child = BeginChild();
        for (bool first = true; child != EndChild() && (*child)->GetName() == Vocabulary::NODE_PROPERTY; ++child) {
            if (!first) {
                write(out, ", ");
                write(out, lineEnd(reportType));
            }
            first = false;
            (*child)->WriteJsonProperty(out, reportType, depth + 3);
        }
        write(out, lineEnd(reportType));
        write(out, level(reportType, depth + 2));
        // The comma can be fixed text here because the device list always follows.
        write(out, "],");
        write(out, lineEnd(reportType));
        write(out, level(reportType, depth + 2));
        WriteJsonName(out, reportType, depth + 2, Common::string(MEMBER_DEVICE_LIST));
        write(out, lineEnd(reportType));
        write(out, level(reportType, depth + 2));
        write(out, "[");
        write(out, lineEnd(reportType));
        for (bool first = true; child != EndChild() && (*child)->GetName() == Vocabulary::NODE_DEVICE; ++child) {
            if (!first) {
                write(out, ", ");
                write(out, lineEnd(reportType));
            }
            first = false;
            (*child)->WriteJsonStructure(out, reportType, depth + 3);
        }
        write(out, lineEnd(reportType));
        write(out, level(reportType, depth + 2));
        write(out, "]");
        write(out, lineEnd(reportType));
    }
    write(out, level(reportType, depth + 1));
    write(out, "}");
    write(out, lineEnd(reportType));
    write(out, level(reportType, depth));
    write(out, "}");
}

} // namespace QVYUDCOMMON
