/*
 * Decides which Report method writes a record of the diagnostic tree under a given parent node.
 * ReportStructure branches first on the record's own name, then on its declared name and the shape
 * of its children, which the predicates before it test. A record that fits no special case goes to
 * ReportRecord, while one kind of structure can be left out of the report altogether.
 */
#include <initializer_list>

#include "diagnostics/report/RecordNames.h"
#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportVocabulary.h"

namespace QVYUDCOMMON {

namespace {

namespace Names = RecordNames;

bool isOneOf(const Common::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// The value of the record's NAME field, as opposed to record->first, which tells what kind of
// record it is.
Common::string declaredNameOf(const RecordPtr& record)
{
    return CYORGen::GetField(record, Common::string(Names::NAME)).second.toString();
}

bool hasChildNamed(const RecordPtr& record, const char* name)
{
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        if ((*child)->first == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// Only the first child decides; an ERROR child further back does not count. The emptiness test
// must come before the dereference of BeginAttribute.
bool CYORGen::IsErrorStructure(RecordPtr record)
{
    return record->first == Names::STRUCTURE && record->BeginAttribute() != record->EndAttribute() &&
           (*record->BeginAttribute())->first == Names::ERROR;
}

bool CYORGen::HasBitPositions(RecordPtr record) { return hasChildNamed(record, Names::BIT_POSITION); }

// Looks one level deeper than HasBitPositions: the bit positions must sit below an INDEX child,
// not directly below the record.
bool CYORGen::HasIndexedBitPositions(RecordPtr record)
{
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        if ((*child)->first == Names::INDEX && hasChildNamed(*child, Names::BIT_POSITION)) {
            return true;
        }
    }
    return false;
}

bool CYORGen::IsSurfaceStatus(RecordPtr record)
{
    return record->first == Names::STRUCTURE && declaredNameOf(record) == "SURFACE_STATUS";
}

bool CYORGen::IsDriveErrorLog(RecordPtr record)
{
    return record->first == Names::STRUCTURE &&
           isOneOf(declaredNameOf(record),
                   {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"});
}

bool CYORGen::IsBoxInquiryOrAlarmData(RecordPtr record)
{
    return record->first == Names::MEMBER_STRUCTURE && isOneOf(declaredNameOf(record), {"boxInquiryData", "alarmData"});
}

void CYORGen::ReportStructure(RecordPtr record, NodePtr parent)
{
    const bool hasChildren = record->BeginAttribute() != record->EndAttribute();
    const Common::string declaredName = declaredNameOf(record);
    const Common::string& recordName = record->first;
    if (recordName == Names::STRUCTURE) {
        // The error test precedes the drive error log test, so a structure whose first child is an
        // ERROR goes to ReportRecord whatever its declared name.
        if (hasChildren && IsErrorStructure(record)) {
            ReportRecord(record, parent);
        } else if (IsDriveErrorLog(record)) {
            // A surface status is written only below a parent whose device type is the array
            // controller; under any other parent it matches no branch and adds nothing to the
            // report.
            ReportDriveErrorLog(record, parent);
        } else if (!IsSurfaceStatus(record) ||
                   parent->GetMetaData(ReportVocabulary::KEY_DEVICE_TYPE) == ReportVocabulary::DEVICE_TYPE_ARRAY_CONTROLLER) {
            ReportRecord(record, parent);
        }
        return;
    }
    if (recordName == Names::MEMBER) {
        // Indexed bit positions are tested first, so a member that has both indexed and direct
        // ones is handled as indexed.
        if (hasChildren && HasIndexedBitPositions(record)) {
            // The names listed here take the instance path even without bit positions, but only if
            // the member has children; a childless wDeviceNumber ends in ReportRecord.
            ReportIndexedBitMember(record, parent);
        } else if (hasChildren && (HasBitPositions(record) ||
                                   isOneOf(declaredName, {"pwPairedDrive", "wExtendedPairedDrive", "wDeviceNumber",
                                                          "wPhysicalDriveEraseState", "wLogicalDriveEraseState"}))) {
            // Raw buffers are recognised only without children; a bBuffer that has some is written
            // as an ordinary record.
            ReportMemberInstances(record, parent);
        } else if (!hasChildren && isOneOf(declaredName, {"bBuffer", "bNVRAMRawHexDump"})) {
            ReportRawBuffer(record, parent);
        } else {
            ReportRecord(record, parent);
        }
        return;
    }
    if (recordName == Names::MEMBER_STRUCTURE) {
        if (IsBoxInquiryOrAlarmData(record)) {
            ReportFlattenedMemberStructure(record, parent);
        } else if (isOneOf(declaredName, {"internalPortInfo", "externalPortInfo", "additionalInternalPortInfo",
                                          "additionalExternalPortInfo"})) {
            ReportPortInfo(record, parent);
        } else {
            ReportRecord(record, parent);
        }
        return;
    }
    // Any other kind of record takes the general path.
    ReportRecord(record, parent);
}

} // namespace QVYUDCOMMON
