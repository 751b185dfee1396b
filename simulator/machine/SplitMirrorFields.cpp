#include "simulator/machine/SplitMirrorFields.h"

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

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

void writeSplitMirror(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    if (!drive.roles.splitMirror)
        return;
    const SplitMirrorDescription& split = *drive.roles.splitMirror;
    out.openObject("splitMirror");
    out.member("signature", hexText(split.signature, SIGNATURE_DIGITS));
    out.member("otherSignature", hexText(split.otherSignature, SIGNATURE_DIGITS));
    if (split.hidden)
        out.member("hidden", true);
    if (split.backup)
        out.member("backup", true);
    if (split.backupTimestamp != 0)
        out.member("backupTimestamp", split.backupTimestamp);
    out.closeObject();
}

} // namespace Simulator
