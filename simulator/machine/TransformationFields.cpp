#include "simulator/machine/TransformationFields.h"

#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

// A change held at 100 percent would be done; it is held below.
constexpr unsigned LARGEST_HELD_PERCENT = 99;

} // namespace

void readTransformation(JsonFields& fields, LogicalDriveDescription& drive)
{
    if (!fields.has("transformation"))
        return;
    TransformationDescription change;
    fields.object("transformation", true, [&](JsonFields& read) {
        readChoice(read, "kind", change.kind, true, TRANSFORMATION_KINDS);
        unsigned startedAt = 0;
        if (read.number("startedAt", startedAt, true))
            change.startedAt = startedAt;
        unsigned seconds = 0;
        if (read.number("seconds", seconds, true)) {
            if (seconds == 0)
                read.problem().report(read.pathOf("seconds"), "a change runs for 1 second or more");
            change.seconds = seconds;
        }
        unsigned held = 0;
        if (read.number("percent", held, false, LARGEST_HELD_PERCENT))
            change.heldPercent = held;
        if (change.kind == "rebuild" && drive.raid == "0")
            read.problem().report(read.pathOf("kind"), "a RAID 0 logical drive has nothing to rebuild from");
    });
    drive.transformation = change;
}

void writeTransformation(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    if (!drive.transformation)
        return;
    const TransformationDescription& change = *drive.transformation;
    out.openObject("transformation");
    out.member("kind", change.kind);
    out.member("startedAt", change.startedAt);
    out.member("seconds", change.seconds);
    if (change.heldPercent)
        out.member("percent", *change.heldPercent);
    out.closeObject();
}

void readBackgroundActivity(JsonFields& fields, ControllerDescription& controller)
{
    fields.object("backgroundActivity", false, [&](JsonFields& read) {
        unsigned pausedAt = 0;
        if (read.number("pausedAt", pausedAt, true))
            controller.background.pausedAt = pausedAt;
    });
}

void writeBackgroundActivity(JsonTextWriter& out, const ControllerDescription& controller)
{
    if (!controller.background.pausedAt)
        return;
    out.openObject("backgroundActivity");
    out.member("pausedAt", *controller.background.pausedAt);
    out.closeObject();
}

} // namespace Simulator
