#include "simulator/machine/VolumeRecordFields.h"

#include <algorithm>

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr int SIGNATURE_DIGITS = 8;
constexpr unsigned BYTE_LIMIT = 0xFF;
constexpr unsigned WORD_LIMIT = 0xFFFF;

struct RecordSetting {
    const char* name;
    unsigned VolumeRecordDescription::*member;
    unsigned limit;
};

constexpr RecordSetting SETTINGS[] = {
    {"cpcPort", &VolumeRecordDescription::cpcPort, WORD_LIMIT},
    {"surfaceAnalysisControl", &VolumeRecordDescription::surfaceAnalysisControl, BYTE_LIMIT},
    {"moreUnitFlags", &VolumeRecordDescription::moreUnitFlags, BYTE_LIMIT},
    {"fastParityInitialization", &VolumeRecordDescription::fastParityInitialization, BYTE_LIMIT},
    {"parityDistributionMode", &VolumeRecordDescription::parityDistributionMode, BYTE_LIMIT},
    {"parityShiftFactor", &VolumeRecordDescription::parityShiftFactor, BYTE_LIMIT},
    {"biosDisableFlag", &VolumeRecordDescription::biosDisableFlag, BYTE_LIMIT},
    {"logicalDriveProperty", &VolumeRecordDescription::logicalDriveProperty, BYTE_LIMIT},
    {"configModMajor", &VolumeRecordDescription::configModMajor, BYTE_LIMIT},
    {"configModMinor", &VolumeRecordDescription::configModMinor, BYTE_LIMIT},
    {"driveTypeMixFlag", &VolumeRecordDescription::driveTypeMixFlag, BYTE_LIMIT},
    {"sectorsPerTrack", &VolumeRecordDescription::sectorsPerTrack, BYTE_LIMIT},
};

} // namespace

void readVolumeRecord(JsonFields& fields, LogicalDriveDescription& drive)
{
    fields.flag("arrayAccelerator", drive.arrayAccelerator);
    fields.object("record", false, [&](JsonFields& read) {
        VolumeRecordDescription record;
        std::uint32_t signature = 0;
        if (read.hexNumber("signature", signature, false))
            record.signature = signature;
        for (const RecordSetting& setting : SETTINGS)
            read.number(setting.name, record.*setting.member, false, setting.limit);
        drive.record = record;
    });
}

void writeVolumeRecord(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    const VolumeRecordDescription& record = drive.record;
    const bool anySetting =
        std::any_of(std::begin(SETTINGS), std::end(SETTINGS), [&](const RecordSetting& setting) { return record.*setting.member != 0; });
    if (record.signature || anySetting) {
        out.openObject("record");
        if (record.signature)
            out.member("signature", hexText(*record.signature, SIGNATURE_DIGITS));
        for (const RecordSetting& setting : SETTINGS) {
            if (record.*setting.member != 0)
                out.member(setting.name, record.*setting.member);
        }
        out.closeObject();
    }
    if (!drive.arrayAccelerator)
        out.member("arrayAccelerator", false);
}

} // namespace Simulator
