/*
 * Reads and writes a controller's `tuning` object, which takes two forms. With the tuning options
 * reported, the full set of members is written; without them, a short form marked `options` false
 * holds only the priorities, the prompt time-out and the drives' write cache, and is left out when
 * these have their factory values. The flag `present` decides between the two. The write cache
 * reader is shared with the `settings` object and needs the logical drives to be in the
 * description already.
 */
#include "simulator/machine/ControllerTuningFields.h"

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"
#include "simulator/machine/LogicalDriveLookup.h"

namespace Simulator {

namespace {

constexpr unsigned LARGEST_QUEUE_DEPTH = 32;
constexpr unsigned LARGEST_MONITOR_DELAY = 1440;

// 0 is the automatic depth.
void readQueueDepth(JsonFields& fields, unsigned& depth)
{
    // A power of two has a single bit set, so clearing its lowest bit gives 0: 16 & 15 is 0, while
    // 12 & 11 is 8 and is reported. The expression also gives 0 for 1, hence the separate test for
    // depths below 2.
    if (fields.number("queueDepth", depth, false, LARGEST_QUEUE_DEPTH) && depth != 0 && (depth < 2 || (depth & (depth - 1)) != 0))
        fields.problem().report(fields.pathOf("queueDepth"), "expected 0 (automatic), 2, 4, 8, 16 or 32");
}

// A controller that reports no tuning options keeps the settings its controller parameters
// hold, once they differ from the factory's.
void writeControllerParameterSettings(JsonTextWriter& out, const ControllerTuning& tuning)
{
    // A default-constructed tuning supplies the factory values, so a changed default in the struct
    // is followed here. The fields compared are the ones written below, and the two lists have to
    // stay alike.
    const ControllerTuning factory;
    if (tuning.rebuildPriority == factory.rebuildPriority && tuning.expandPriority == factory.expandPriority &&
        tuning.postPromptTimeout == factory.postPromptTimeout && tuning.driveWriteCache == factory.driveWriteCache)
        return;
    out.openObject("tuning");
    // Needed for reading back: the reader takes the presence of the object as options reported
    // unless this member says otherwise.
    out.member("options", false);
    out.member("rebuildPriority", tuning.rebuildPriority);
    out.member("expandPriority", tuning.expandPriority);
    out.member("postPromptTimeout", tuning.postPromptTimeout);
    out.member("driveWriteCache", tuning.driveWriteCache);
    out.closeObject();
}

} // namespace

void readDriveWriteCache(JsonFields& fields, const ControllerDescription& controller, bool& driveWriteCache)
{
    constexpr const char* name = "driveWriteCache";
    // Read into a local that starts false, so an absent member counts as off and the value already
    // held is not overwritten.
    bool on = false;
    fields.flag(name, on);
    if (on && !holdsLogicalDrives(controller))
        fields.problem().report(fields.pathOf(name),
                                "expected false: a controller without logical drives keeps its drives' write cache off");
    // Either source can switch the cache on but neither can switch it off again: true in `tuning`
    // followed by false in `settings` stays true.
    driveWriteCache = driveWriteCache || on;
}

void readControllerTuning(JsonFields& fields, ControllerDescription& controller)
{
    ControllerTuning& tuning = controller.tuning;
    fields.object("tuning", false, [&](JsonFields& read) {
        // The object alone turns the options on, and `options` may then turn them off. The order
        // matters, since an absent `options` has to leave the value true.
        tuning.present = true;
        read.flag("options", tuning.present);
        readChoice(read, "rebuildPriority", tuning.rebuildPriority, false, {"low", "medium", "high"});
        readChoice(read, "expandPriority", tuning.expandPriority, false, {"low", "medium", "high"});
        read.number("postPromptTimeout", tuning.postPromptTimeout, false, largestByte);
        readQueueDepth(read, tuning.queueDepth);
        read.flag("elevatorSort", tuning.elevatorSort);
        read.number("monitorDelay", tuning.monitorDelay, false, LARGEST_MONITOR_DELAY);
        read.flag("degradedPerformanceOptimization", tuning.degradedPerformanceOptimization);
        read.flag("inconsistencyRepair", tuning.inconsistencyRepair);
        read.flag("waitForCacheRoom", tuning.waitForCacheRoom);
        read.flag("inconsistencyNotification", tuning.inconsistencyNotification);
        read.flag("raid1WriteBuffering", tuning.raid1WriteBuffering);
        readDriveWriteCache(read, controller, tuning.driveWriteCache);
        read.flag("requestCoalescing", tuning.requestCoalescing);
        read.flag("failDrivesWithReravErrors", tuning.failDrivesWithReravErrors);
    });
}

void writeControllerTuning(JsonTextWriter& out, const ControllerDescription& controller)
{
    const ControllerTuning& tuning = controller.tuning;
    // The short form covers both a file without the object and one whose `options` is false.
    if (!tuning.present) {
        writeControllerParameterSettings(out, tuning);
        return;
    }
    // No `options` member is needed here, because the reader assumes true when the object is
    // given.
    out.openObject("tuning");
    out.member("rebuildPriority", tuning.rebuildPriority);
    out.member("expandPriority", tuning.expandPriority);
    out.member("postPromptTimeout", tuning.postPromptTimeout);
    out.member("queueDepth", tuning.queueDepth);
    out.member("elevatorSort", tuning.elevatorSort);
    out.member("monitorDelay", tuning.monitorDelay);
    out.member("degradedPerformanceOptimization", tuning.degradedPerformanceOptimization);
    out.member("inconsistencyRepair", tuning.inconsistencyRepair);
    out.member("waitForCacheRoom", tuning.waitForCacheRoom);
    out.member("inconsistencyNotification", tuning.inconsistencyNotification);
    out.member("raid1WriteBuffering", tuning.raid1WriteBuffering);
    out.member("driveWriteCache", tuning.driveWriteCache);
    out.member("requestCoalescing", tuning.requestCoalescing);
    out.member("failDrivesWithReravErrors", tuning.failDrivesWithReravErrors);
    out.closeObject();
}

} // namespace Simulator
