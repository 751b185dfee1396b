#include "simulator/machine/VolumeFileFields.h"

#include <optional>

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/RaidLevel.h"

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
        readChoice(read, "algorithm", caching.algorithm, false, {"hashing", "oneline", "regional", "simple"});
        readChoice(read, "writePolicy", caching.writePolicy, false, {"readonly", "writethrough", "writebacksafe", "writebackunsafe"});
        read.number("lineSize", caching.lineSize, false);
        readChoice(read, "state", caching.state, false,
                   {"good", "limited", "cache offline", "primary offline", "destroyed", "flushing", "configuring"});
        readStatistics(read, caching.statistics);
    });
}

nlohmann::ordered_json cachingJson(const CachingDescription& caching)
{
    const CacheStatisticsDescription& counters = caching.statistics;
    nlohmann::ordered_json value = {{"primary", *caching.primary},
                                    {"algorithm", caching.algorithm},
                                    {"writePolicy", caching.writePolicy},
                                    {"lineSize", caching.lineSize},
                                    {"state", caching.state}};
    value["statistics"] = {{"readHits", counters.readHits},
                           {"readMisses", counters.readMisses},
                           {"writeHits", counters.writeHits},
                           {"writeMisses", counters.writeMisses}};
    return value;
}

} // namespace

void readVolumeRoles(JsonFields& fields, LogicalDriveDescription& drive)
{
    readParityGroups(fields, drive);
    readCaching(fields, drive.roles.caching);
}

void writeVolumeRoles(nlohmann::ordered_json& value, const LogicalDriveDescription& drive)
{
    if (drive.roles.parityGroups != 0)
        value["parityGroups"] = drive.roles.parityGroups;
    if (drive.roles.caching.primary)
        value["caching"] = cachingJson(drive.roles.caching);
}

} // namespace Simulator
