#include "simulator/machine/VolumeFileFields.h"

#include <algorithm>
#include <optional>

#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/RaidLevel.h"
#include "simulator/machine/SplitMirrorFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr unsigned DEFAULT_PARITY_GROUPS = 2;
constexpr unsigned LARGEST_PARITY_GROUPS = 32;
constexpr unsigned LARGEST_LOGICAL_DRIVE_NUMBER = 0xFFFF;

bool hasParityGroups(const LogicalDriveDescription& drive)
{
    const std::optional<RaidLevel> level = raidLevelNamed(drive.raid);
    return level && level->parityGroups;
}

void readParityGroups(JsonFields& fields, LogicalDriveDescription& drive)
{
    if (!hasParityGroups(drive)) {
        if (fields.has("parityGroups"))
            fields.problem().report(fields.pathOf("parityGroups"), "only RAID 50 and 60 have parity groups");
        return;
    }
    drive.roles.parityGroups = DEFAULT_PARITY_GROUPS;
    fields.number("parityGroups", drive.roles.parityGroups, false, LARGEST_PARITY_GROUPS);
}

void readStatistics(JsonFields& fields, CacheStatisticsDescription& statistics)
{
    fields.object("statistics", false, [&](JsonFields& read) {
        const auto counter = [&](const char* name, std::uint64_t& target) {
            unsigned value = 0;
            if (read.number(name, value, false))
                target = value;
        };
        counter("readHits", statistics.readHits);
        counter("readMisses", statistics.readMisses);
        counter("writeHits", statistics.writeHits);
        counter("writeMisses", statistics.writeMisses);
    });
}

void readCaching(JsonFields& fields, CachingDescription& caching)
{
    fields.object("caching", false, [&](JsonFields& read) {
        unsigned primary = 0;
        if (read.number("primary", primary, true, LARGEST_LOGICAL_DRIVE_NUMBER))
            caching.primary = primary;
        readChoice(read, "algorithm", caching.algorithm, false, CACHING_ALGORITHMS);
        readChoice(read, "writePolicy", caching.writePolicy, false, CACHING_WRITE_POLICIES);
        read.number("lineSize", caching.lineSize, false);
        readChoice(read, "state", caching.state, false, CACHING_STATES);
        readStatistics(read, caching.statistics);
    });
}

void writeCaching(JsonTextWriter& out, const CachingDescription& caching)
{
    const CacheStatisticsDescription& counters = caching.statistics;
    out.openObject("caching");
    out.member("primary", *caching.primary);
    out.member("algorithm", caching.algorithm);
    out.member("writePolicy", caching.writePolicy);
    out.member("lineSize", caching.lineSize);
    out.member("state", caching.state);
    out.openObject("statistics");
    out.member("readHits", counters.readHits);
    out.member("readMisses", counters.readMisses);
    out.member("writeHits", counters.writeHits);
    out.member("writeMisses", counters.writeMisses);
    out.closeObject();
    out.closeObject();
}

bool hasLogicalDrive(const ControllerDescription& controller, unsigned number)
{
    return std::any_of(controller.arrays.begin(), controller.arrays.end(), [number](const ArrayDescription& array) {
        return std::any_of(array.logicalDrives.begin(), array.logicalDrives.end(),
                           [number](const LogicalDriveDescription& drive) { return drive.number == number; });
    });
}

void readInitiator(JsonFields& fields, const ControllerDescription& controller, PresentedInitiatorDescription& initiator)
{
    wideHexNumber(fields, "portWwn", initiator.portWwn, true);
    fields.text("connectionName", initiator.connectionName, false);
    const std::vector<std::string>& modes = hostModeNames();
    if (fields.text("hostMode", initiator.hostMode, false) && std::find(modes.begin(), modes.end(), initiator.hostMode) == modes.end())
        fields.problem().report(fields.pathOf("hostMode"), "expected a host mode of the storage system (see machines/README.md)");
    fields.number("lunOffset", initiator.lunOffset, false);
    fields.flag("allLogicalDrives", initiator.allLogicalDrives);
    if (initiator.allLogicalDrives) {
        if (fields.has("logicalDrives"))
            fields.problem().report(fields.pathOf("logicalDrives"), "an initiator with all logical drives lists none");
        return;
    }
    fields.list("logicalDrives", true, [&](JsonValue value, const JsonPath& at) {
        if (!value.isWholeNumber() || value.wholeNumber() > UINT32_MAX ||
            !hasLogicalDrive(controller, static_cast<unsigned>(value.wholeNumber())))
            fields.problem().report(at, "expected the number of a logical drive of this storage system");
        else
            initiator.logicalDrives.push_back(static_cast<unsigned>(value.wholeNumber()));
    });
}

} // namespace

void readVolumeRoles(JsonFields& fields, LogicalDriveDescription& drive)
{
    readParityGroups(fields, drive);
    readCaching(fields, drive.roles.caching);
    readSplitMirror(fields, drive);
}

void readPresentation(JsonFields& fields, ControllerDescription& controller)
{
    if (!fields.has("selectivePresentation"))
        return;
    if (controller.driver != "fibre") {
        fields.problem().report(fields.pathOf("selectivePresentation"), "only a storage system (driver \"fibre\") presents selectively");
        return;
    }
    fields.object("selectivePresentation", true, [&](JsonFields& read) {
        controller.presentation.selective = true;
        if (read.text("accessCode", controller.presentation.accessCode, false) &&
            controller.presentation.accessCode.size() > MANAGEMENT_CODE_LENGTH)
            read.problem().report(read.pathOf("accessCode"), "expected at most 8 characters");
        readList(read, "initiators", true, controller.presentation.initiators,
                 [&](JsonFields& f, PresentedInitiatorDescription& initiator, unsigned) { readInitiator(f, controller, initiator); });
    });
}

void writePresentation(JsonTextWriter& out, const ControllerDescription& controller)
{
    if (!controller.presentation.selective)
        return;
    out.openObject("selectivePresentation");
    out.openList("initiators");
    for (const PresentedInitiatorDescription& initiator : controller.presentation.initiators) {
        out.openObject();
        out.member("portWwn", wideHexText(initiator.portWwn));
        out.memberIfAny("connectionName", initiator.connectionName);
        out.memberIfAny("hostMode", initiator.hostMode);
        if (initiator.lunOffset != 0)
            out.member("lunOffset", initiator.lunOffset);
        if (initiator.allLogicalDrives)
            out.member("allLogicalDrives", true);
        else
            out.member("logicalDrives", initiator.logicalDrives);
        out.closeObject();
    }
    out.closeList();
    out.memberIfAny("accessCode", controller.presentation.accessCode);
    out.closeObject();
}

void writeVolumeRoles(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    if (drive.roles.parityGroups != 0)
        out.member("parityGroups", drive.roles.parityGroups);
    if (drive.roles.caching.primary)
        writeCaching(out, drive.roles.caching);
    writeSplitMirror(out, drive);
}

} // namespace Simulator
