#include <cstddef>
#include <optional>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/drive_info/PerDriveArray.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/framework/InformationReads.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

constexpr std::uint8_t CACHE_LUN = 0x01;
constexpr std::uint8_t PRIMARY_LUN = 0x02;
constexpr unsigned OFFSET_WORD_BYTES = 2;

constexpr FixedPlace DISABLED_MAP{offsetof(CACHE_CONFIG_STATUS, dwCacheDisabledMap), sizeof(std::uint32_t) * 8, BIT_MAP};
constexpr ExtendedPlace EXTENDED_DISABLED_MAP{offsetof(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap), OFFSET_WORD_BYTES, BIT_MAP};

// Algorithm and write policy by their codes 1 to 4; any other code is unknown.
constexpr const char* CACHE_ALGORITHMS[] = {Names::ATTR_VALUE_CACHE_ALGORITHM_HASHING, Names::ATTR_VALUE_CACHE_ALGORITHM_ONE_LINE,
                                            Names::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL, Names::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE};
constexpr const char* WRITE_POLICIES[] = {Names::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY, Names::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH,
                                          Names::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE,
                                          Names::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE};

template <std::size_t N>
const char* byCode(const char* const (&values)[N], std::uint8_t code, const char* unknown)
{
    return code >= 1 && code <= N ? values[code - 1] : unknown;
}

struct CacheState {
    std::uint8_t code;
    const char* value;
};

constexpr CacheState CACHE_STATES[] = {
    {0x01, Names::ATTR_VALUE_LU_CACHE_STATE_GOOD},
    {0x02, Names::ATTR_VALUE_LU_CACHE_STATE_LIMITED},
    {0x04, Names::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE},
    {0x08, Names::ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE},
    {0x10, Names::ATTR_VALUE_LU_CACHE_STATE_DESTROYED},
    {0x20, Names::ATTR_VALUE_LU_CACHE_STATE_FLUSHING},
    {0x40, Names::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING},
};

const char* cacheStateValue(std::uint8_t code)
{
    for (const CacheState& state : CACHE_STATES) {
        if (state.code == code)
            return state.value;
    }
    return Names::ATTR_VALUE_LU_CACHE_STATE_UNKNOWN;
}

// Whether the controller's array accelerator serves the logical drive; not known when the cache
// status was not read whole, which is marked on the drive.
std::optional<bool> isAcceleratorOn(Schema::LogicalDrive& drive)
{
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> status;
    if (const std::optional<ReadFault> fault = wholeReadFault(status, drive)) {
        markUnread(drive, SenseControllerCacheConfigStatusTrait::OPCODE, *fault);
        return std::nullopt;
    }
    TOLKDevice& channel = drive;
    const ReplyFields reply(status.buffer());
    const PerDriveArray disabled = PerDriveArray::choose(reply, channel.getMaxLogicalDrives(), TOLKDevice::LOGICAL_DRIVE_THRESHOLD,
                                                         DISABLED_MAP, EXTENDED_DISABLED_MAP);
    return reply.byte(offsetof(CACHE_CONFIG_STATUS, bDisableFlag)) == 0 && !disabled.isSet(drive.getDriveNumber());
}

void publishCacheDetails(Schema::LogicalDrive& drive, const LOGICAL_DRIVE_CONFIG& record)
{
    Publish::text(drive, Names::ATTR_NAME_CACHE_ALGORITHM,
                  byCode(CACHE_ALGORITHMS, record.bLUCacheCachingAlgorithm, Names::ATTR_VALUE_CACHE_ALGORITHM_UNKNOWN));
    Publish::text(drive, Names::ATTR_NAME_CACHE_WRITE_POLICY,
                  byCode(WRITE_POLICIES, record.bLUCacheWritePolicy, Names::ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN));
    Publish::value(drive, Names::ATTR_NAME_CACHE_LINE_SIZE, Core::AttributeValue(std::uint32_t{record.dwCacheLineSizeBlocks}));
}

void publishPair(Schema::LogicalDrive& drive, const char* association, std::uint16_t primary, std::uint16_t cache)
{
    Publish::text(drive, Names::ATTR_NAME_CACHING_ASSOCIATION, association);
    Publish::value(drive, Names::ATTR_NAME_PRIMARY_LUN, Core::AttributeValue(primary));
    Publish::value(drive, Names::ATTR_NAME_CACHE_LUN, Core::AttributeValue(cache));
}

// A state whose statistics were not read whole is not known: an earlier one is not kept.
void readCacheState(Schema::LogicalDrive& drive)
{
    SenseControllerCacheConfigStatistics statistics;
    statistics.setLunIndex(drive.getDriveNumber());
    if (const std::optional<ReadFault> fault = wholeReadFault(statistics, drive)) {
        drive.UnpublishAttribute(Names::ATTR_NAME_LU_CACHE_STATE);
        markUnread(drive, SenseControllerCacheConfigStatistics::Trait::OPCODE, *fault);
        return;
    }
    Publish::text(drive, Names::ATTR_NAME_LU_CACHE_STATE,
                  cacheStateValue(ReplyFields(statistics.buffer()).byte(offsetof(LU_CACHE_STATS, bCacheState))));
}

// Publishes how the logical drive takes part in a solid-state caching pair; true when it is
// the primary logical drive of one, cached by solid-state drives.
bool readSolidStateCaching(Schema::LogicalDrive& drive, const LOGICAL_DRIVE_CONFIG& record)
{
    Publish::unpublish(drive, {Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_NAME_PRIMARY_LUN, Names::ATTR_NAME_CACHE_LUN});
    const std::uint8_t bits = record.bLUCacheBits;
    if (bits == 0) {
        Publish::text(drive, Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        return false;
    }
    const std::uint16_t own = drive.getDriveNumber();
    const std::uint16_t other = record.wLUCacheOtherUnitNumber;
    bool cached = false;
    if ((bits & CACHE_LUN) != 0) {
        publishPair(drive, Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN, other, own);
        publishCacheDetails(drive, record);
    } else if ((bits & PRIMARY_LUN) != 0) {
        publishPair(drive, Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, own, other);
        cached = true;
        publishCacheDetails(drive, record);
    }
    readCacheState(drive);
    return cached;
}

} // namespace

void ReadLogicalDriveInfo::readCacheSettings(Schema::LogicalDrive& drive, const CommandBuffer& configuration)
{
    const auto record = recordOf<LOGICAL_DRIVE_CONFIG>(configuration);
    const std::optional<bool> acceleratorOn = isAcceleratorOn(drive);
    if (acceleratorOn)
        Publish::flag(drive, Names::FLAG_ARRAY_ACCELERATOR, *acceleratorOn);
    else
        drive.UnpublishAttribute(Names::ATTR_NAME_ARRAY_ACCELERATOR);
    bool cachedBySolidState = false;
    const Common::shared_ptr<Core::Device> controller = findArrayControllerOf(drive.GetSharedPtr());
    if (controller && Publish::hasPrivateFlag(*controller, Interface::StorageMod::ArrayController::FLAG_SSD_CACHING_SUPPORTED))
        cachedBySolidState = readSolidStateCaching(drive, record);
    if (!cachedBySolidState && !acceleratorOn) {
        drive.UnpublishAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR);
        return;
    }
    const char* accelerator = cachedBySolidState ? Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE
                              : *acceleratorOn   ? Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE
                                                 : Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED;
    Publish::text(drive, Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, accelerator);
}

} // namespace Operations
