/*
 * Walks the children of a record and builds the report nodes below it, changing the order or
 * nesting where plain record order would not do. ReportRecord puts a sense code ahead of its
 * qualifier, ReportDriveErrorLog lists log entries oldest first, and
 * ReportFlattenedMemberStructure leaves out a level. The remaining children go to ReportStructure,
 * and index and bit position records are skipped by the first two methods.
 */
#include <cstdint>
#include <iterator>
#include <vector>

#include "common/NumberParsing.h"
#include "diagnostics/report/RecordNames.h"
#include "diagnostics/report/ReportGenerator.h"

namespace QVYUDCOMMON {

namespace {

namespace Names = RecordNames;

Common::string declaredNameOf(const RecordPtr& record)
{
    return CYORGen::GetField(record, Common::string(Names::NAME)).second.toString();
}

bool isIndexOrBit(const RecordPtr& record)
{
    return record->first == Names::INDEX || record->first == Names::BIT_POSITION;
}

// The hexadecimal count of a member's value text ("0x" and at most `digits` digits); an empty
// text leaves the count as it was.
void readCount(const RecordPtr& member, std::size_t digits, std::uint32_t& count)
{
    const Common::string value = CYORGen::GetField(member, Common::string(Names::VALUE)).second.toString();
    // Drops the "0x" and limits the digits: "0x0000001F" with 8 digits gives "0000001F", a count
    // of 31.
    const Common::string hex = value.size() > 2 ? value.substr(2, static_cast<Common::size_type>(digits)) : Common::string();
    Common::parseHex(hex, count);
}

// The positions of the log's entries oldest first: from the oldest slot to the end, then from
// the start, once the log has wrapped; otherwise the first errorsLogged slots. A wrapped log
// without an entry count shows its slots in order.
std::vector<std::size_t> logOrder(std::size_t slots, std::uint32_t errorsLogged, std::uint32_t entryCount)
{
    std::vector<std::size_t> order;
    if (errorsLogged > entryCount) {
        // With 7 errors in a log of 5 entries the oldest slot is 7 % 5 = 2, and the order is 2, 3,
        // 4, 0, 1. The zero test avoids a division by zero.
        const std::size_t start = entryCount == 0 ? 0 : errorsLogged % entryCount;
        for (std::size_t position = start; position < slots; ++position) {
            order.push_back(position);
        }
        // The start can lie beyond the slots present when there are fewer than the entry count
        // says, so both bounds are checked.
        for (std::size_t position = 0; position < start && position < slots; ++position) {
            order.push_back(position);
        }
        return order;
    }
    for (std::size_t position = 0; position < slots && position < errorsLogged; ++position) {
        order.push_back(position);
    }
    return order;
}

} // namespace

NodePtr CYORGen::ReportRecord(RecordPtr record, NodePtr parent)
{
    const NodePtr node = BuildRecordNode(record, false);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        if (isIndexOrBit(*child)) {
            continue;
        }
        if (!(declaredNameOf(*child) == "bQualifier")) {
            ReportStructure(*child, node);
            continue;
        }
        const auto next = std::next(child);
        // The end test must precede the look at the next child. Only a sense code directly after
        // the qualifier is swapped with it.
        if (next != record->EndAttribute() && declaredNameOf(*next) == "bSenseCode") {
            ReportRecord(*next, node);
            ReportRecord(*child, node);
            // Steps onto the sense code so that the loop's own increment passes both; otherwise it
            // would be reported twice.
            child = next;
            continue;
        }
        ReportStructure(*child, node);
    }
    parent->AddProperty(node);
    return node;
}

// Works in one pass, so both counts must come before the entries. With the counts still at zero,
// no entry would be listed.
void CYORGen::ReportDriveErrorLog(RecordPtr record, NodePtr parent)
{
    const NodePtr node = BuildRecordNode(record, false);
    std::uint32_t errorsLogged = 0;
    std::uint32_t entryCount = 0;
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        const Common::string declaredName = declaredNameOf(*child);
        if ((*child)->first == Names::MEMBER && declaredName == "dwErrorsLogged") {
            readCount(*child, 8, errorsLogged);
        } else if (declaredName == "wEntryCount") {
            readCount(*child, 4, entryCount);
        }
        if (declaredName == "PhysicalDriveErrorLogEntries") {
            const NodePtr entriesNode = BuildRecordNode(*child, false);
            // The copied list of pointers allows access by position, which the reordering needs.
            std::vector<RecordPtr> entries((*child)->BeginAttribute(), (*child)->EndAttribute());
            for (std::size_t position : logOrder(entries.size(), errorsLogged, entryCount)) {
                ReportStructure(entries[position], entriesNode);
            }
            node->AddProperty(entriesNode);
        } else if (!isIndexOrBit(*child)) {
            ReportStructure(*child, node);
        }
    }
    parent->AddProperty(node);
}

// Expands just the first instance and adds its children directly to the parent, with no node for
// the structure or the instance. A record without children adds nothing.
void CYORGen::ReportFlattenedMemberStructure(RecordPtr record, NodePtr parent)
{
    if (record->BeginAttribute() == record->EndAttribute()) {
        return;
    }
    const RecordPtr instance = *record->BeginAttribute();
    for (auto child = instance->BeginAttribute(); child != instance->EndAttribute(); ++child) {
        ReportStructure(*child, parent);
    }
}

} // namespace QVYUDCOMMON
