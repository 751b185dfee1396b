#include "simulator/machine/SplitMirrorFields.h"

#include "simulator/machine/MachineFileFields.h"

namespace Simulator {

namespace {

constexpr int SIGNATURE_DIGITS = 8;

} // namespace

void readSplitMirror(JsonFields& fields, LogicalDriveDescription& drive)
{
    fields.object("splitMirror", false, [&](JsonFields& read) {
        SplitMirrorDescription split;
        read.hexNumber("signature", split.signature, true);
        read.hexNumber("otherSignature", split.otherSignature, true);
        read.flag("hidden", split.hidden);
        read.flag("backup", split.backup);
        read.number("backupTimestamp", split.backupTimestamp, false);
        drive.roles.splitMirror = split;
    });
}

void writeSplitMirror(nlohmann::ordered_json& value, const LogicalDriveDescription& drive)
{
    if (!drive.roles.splitMirror)
        return;
    const SplitMirrorDescription& split = *drive.roles.splitMirror;
    nlohmann::ordered_json object = {{"signature", hexText(split.signature, SIGNATURE_DIGITS)},
                                     {"otherSignature", hexText(split.otherSignature, SIGNATURE_DIGITS)}};
    if (split.hidden)
        object["hidden"] = true;
    if (split.backup)
        object["backup"] = true;
    if (split.backupTimestamp != 0)
        object["backupTimestamp"] = split.backupTimestamp;
    value["splitMirror"] = object;
}

} // namespace Simulator
