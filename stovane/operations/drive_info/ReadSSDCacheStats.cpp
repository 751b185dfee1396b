/*
 * Reads the hit and miss counters kept for a caching pair and publishes them with a hit rate for
 * each direction. The filter turns away drives whose controller lacks the caching flag, then
 * drives outside a pair. The visit picks the logical drive number to ask about, sends one sense
 * command and decodes its reply twice, once with the read offsets and once with the write offsets.
 * Both passes share one decision on whether the record is basic or extended, which settles where
 * the miss total comes from. Nothing is published unless the reply was read whole.
 */
#include "operations/drive_info/ReadSSDCacheStats.h"

#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/framework/InformationReads.h"
#include "operations/framework/ReplyFields.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Statistics = Interface::DiagnosticMod::LogicalDrive;

// A layout word above this marks the extended record, which carries its own miss totals and
// the misses of locked lines.
constexpr std::uint16_t LARGEST_BASIC_LAYOUT = 98;
constexpr double WHOLE = 100.0;

// Either role in the pair qualifies. The visit later tells the two roles apart, because only the
// primary drive has to look up another drive's number.
bool inCachingPair(const Core::Device& device)
{
    return device.HasAttributeAndIs(Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) ||
           device.HasAttributeAndIs(Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

class ReadSSDCacheStatsFilter : public Core::Filter {
public:
    // An answer on which no reason is set leaves the operation available. The controller is tested
    // first, so a drive outside a pair on a controller without the feature reports the missing
    // feature and not that the operation does not apply.
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        const Common::shared_ptr<Core::Device> controller = findArrayControllerOf(device);
        // The null test must come first, since the flag lookup dereferences the controller. A
        // drive for which no controller is found is reported like one whose controller lacks the
        // feature.
        if (!controller || !Publish::hasPrivateFlag(*controller, Interface::StorageMod::ArrayController::FLAG_SSD_CACHING_SUPPORTED))
            answer.SetUnavailable(Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED);
        else if (!inCachingPair(*device))
            answer.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }
};

// Where one direction's counters lie in the statistics record, and the names they go by.
struct Side {
    // Byte offsets from the start of LU_CACHE_STATS, not counter values. The locked and total
    // offsets are used for extended records only.
    std::size_t hits;
    std::size_t doLoad;
    std::size_t loading;
    std::size_t skip;
    std::size_t locked;
    std::size_t total;
    const char* hitsName;
    const char* doLoadName;
    const char* loadingName;
    const char* skipName;
    const char* lockedName;
    const char* totalName;
    const char* rateName;
};

// The initializers are matched to the fields of Side by position. The offsets share one type and
// the names another, so swapping two of a kind still compiles but publishes a counter under the
// wrong name.
constexpr Side READS{offsetof(LU_CACHE_STATS, qwReadCacheHits),
                     offsetof(LU_CACHE_STATS, qwReadCacheMissDoLoad),
                     offsetof(LU_CACHE_STATS, qwReadCacheMissLoading),
                     offsetof(LU_CACHE_STATS, qwReadCacheMissSkip),
                     offsetof(LU_CACHE_STATS, qwReadCacheMissLocked),
                     offsetof(LU_CACHE_STATS, qwReadCacheMissTotal),
                     Statistics::ATTR_NAME_READ_CACHE_HITS,
                     Statistics::ATTR_NAME_READ_CACHE_MISSES_DO_LOAD,
                     Statistics::ATTR_NAME_READ_CACHE_MISSES_LOADING,
                     Statistics::ATTR_NAME_READ_CACHE_MISSES_SKIP,
                     Statistics::ATTR_NAME_READ_CACHE_MISSES_LOCKED,
                     Statistics::ATTR_NAME_READ_CACHE_MISSES_TOTAL,
                     Statistics::ATTR_NAME_READ_CACHE_HIT_RATE};

constexpr Side WRITES{offsetof(LU_CACHE_STATS, qwWriteCacheHits),
                      offsetof(LU_CACHE_STATS, qwWriteCacheMissDoLoad),
                      offsetof(LU_CACHE_STATS, qwWriteCacheMissLoading),
                      offsetof(LU_CACHE_STATS, qwWriteCacheMissSkip),
                      offsetof(LU_CACHE_STATS, qwWriteCacheMissLocked),
                      offsetof(LU_CACHE_STATS, qwWriteCacheMissTotal),
                      Statistics::ATTR_NAME_WRITE_CACHE_HITS,
                      Statistics::ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD,
                      Statistics::ATTR_NAME_WRITE_CACHE_MISSES_LOADING,
                      Statistics::ATTR_NAME_WRITE_CACHE_MISSES_SKIP,
                      Statistics::ATTR_NAME_WRITE_CACHE_MISSES_LOCKED,
                      Statistics::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL,
                      Statistics::ATTR_NAME_WRITE_CACHE_HIT_RATE};

void publishCounter(Core::OperationReturn& result, const char* name, std::uint64_t value)
{
    // The cast gives AttributeValue the same argument type on platforms where the 64-bit integer
    // is unsigned long and where it is unsigned long long.
    Publish::value(result, name, Core::AttributeValue(static_cast<unsigned long long>(value)));
}

// Publishes one direction's counters, then derives its rate from the same values, so the published
// hits, total and rate agree with each other.
void publishSide(Core::OperationReturn& result, const ReplyFields& record, bool extended, const Side& side)
{
    const std::uint64_t hits = record.qword(side.hits);
    const std::uint64_t doLoad = record.qword(side.doLoad);
    const std::uint64_t loading = record.qword(side.loading);
    const std::uint64_t skip = record.qword(side.skip);
    publishCounter(result, side.hitsName, hits);
    publishCounter(result, side.doLoadName, doLoad);
    publishCounter(result, side.loadingName, loading);
    publishCounter(result, side.skipName, skip);
    if (extended)
        publishCounter(result, side.lockedName, record.qword(side.locked));
    // A basic record has its total added up from the three miss kinds: 50, 30 and 20 give 100. An
    // extended record's own total is taken as it stands and not checked against the parts.
    const std::uint64_t total = extended ? record.qword(side.total) : doLoad + loading + skip;
    publishCounter(result, side.totalName, total);
    const std::uint64_t sum = hits + total;
    // A cache that has seen no traffic in this direction gets no rate attribute, which also avoids
    // dividing zero by zero. With 300 hits and 100 misses the sum is 400 and the rate 75.0.
    if (sum != 0)
        Publish::value(result, side.rateName, Core::AttributeValue(static_cast<double>(hits) / static_cast<double>(sum) * WHOLE));
}

} // namespace

ReadSSDCacheStats::ReadSSDCacheStats() : Core::DeviceOperation(FLAGS) {}

Common::string ReadSSDCacheStats::pNameImpl() const
{
    return Statistics::OPERATION_READ_SSD_CACHE_STATS;
}

Common::shared_ptr<Core::Filter> ReadSSDCacheStats::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadSSDCacheStatsFilter);
}

// A cached logical drive reads the statistics of its cache logical drive. A reply not read
// whole gives no statistics; the drive carries its mark.
Core::OperationReturn ReadSSDCacheStats::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    std::uint16_t number = drive.getDriveNumber();
    // The primary drive swaps its own number for the one in its cache attribute: drive 3 naming
    // cache drive 7 asks for index 7. The cache drive keeps its own number, so both members ask
    // for the same record.
    if (drive.HasAttributeAndIs(Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
        number = static_cast<std::uint16_t>(Common::toNumber<unsigned int>(drive.GetValueFor(Names::ATTR_NAME_CACHE_LUN)));
    SenseControllerCacheConfigStatistics command;
    command.setLunIndex(number);
    // The counters change while the cache works, so an earlier reply must not answer for the
    // present one.
    command.setBypassCacheLookup(true);
    if (const std::optional<ReadFault> fault = wholeReadFault(command, drive)) {
        markUnread(drive, SenseControllerCacheConfigStatistics::Trait::OPCODE, *fault);
        return result;
    }
    const ReplyFields record(command.buffer());
    // The layout word decides for both directions: 98 is still basic, 99 is extended. Reading the
    // locked or total fields of a basic record would publish values that it does not carry.
    const bool extended = record.word(offsetof(LU_CACHE_STATS, wValidDataLength)) > LARGEST_BASIC_LAYOUT;
    publishSide(result, record, extended, READS);
    publishSide(result, record, extended, WRITES);
    return result;
}

} // namespace Operations
