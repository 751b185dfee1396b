#include "simulator/machine/VolumeRecordFields.h"

#include "simulator/machine/MachineFileFields.h"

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

void writeVolumeRecord(nlohmann::ordered_json& value, const LogicalDriveDescription& drive)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    if (drive.record.signature)
        object["signature"] = hexText(*drive.record.signature, SIGNATURE_DIGITS);
    for (const RecordSetting& setting : SETTINGS) {
        if (drive.record.*setting.member != 0)
            object[setting.name] = drive.record.*setting.member;
    }
    if (!object.empty())
        value["record"] = object;
    if (!drive.arrayAccelerator)
        value["arrayAccelerator"] = false;
}

} // namespace Simulator
