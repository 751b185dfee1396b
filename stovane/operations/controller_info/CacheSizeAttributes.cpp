/*
 * Turns the cache configuration and identify replies of a controller into published size
 * attributes. The sizes come from CacheSizes::of and may be unknown; their battery-backed part
 * feeds expansionMemory, which works out the memory for array transformations and may send further
 * commands to the controller. The code also relies on attributes already on the controller (name,
 * firmware version, location, battery status, board presence), so those must be published before
 * publishCacheSizeAttributes runs. A failed extra command does not stop the remaining attributes:
 * it counts as no expansion memory or, for the partner, as no battery problem.
 */
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/CacheRatio.h"
#include "operations/controller_info/CacheReplyRules.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"

// How a controller's cache is divided: parity-error counters, read, write, total and
// battery-backed sizes, the memory left to array transformations and the surface-analysis
// firmware check; then the cache ratio of a local controller.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Applied once, at publishing: the sizes stay in reply units until then, so a size of 1024 goes
// out as 2048.
constexpr unsigned BYTES_PER_SIZE_UNIT = 2;
// Compared with the read and write percentages added together; 98 still counts as low enough, 99
// does not.
constexpr unsigned MAX_PERCENT_FOR_SPLIT_SIZES = 98;
// Compared with the size after doubling, not with the size in reply units.
constexpr std::uint64_t TRANSFORMATION_SIZE_CAP = 65535;
// This and the next constant are bit numbers for memberBit, while BOARD_FLAG and
// ACTIVE_ACTIVE_MODES are masks within one byte; the two kinds are not interchangeable.
constexpr unsigned SPLIT_CACHE_BIT = 13;
constexpr unsigned EXPANSION_ABILITY_BIT = 22;
constexpr std::uint8_t BOARD_FLAG = 0x04;
// Either of the two bits is enough to count as active-active.
constexpr std::uint8_t ACTIVE_ACTIVE_MODES = 0x08 | 0x10;
constexpr std::uint8_t PARTNER_INDEX = 1;
// A float, like the parsed version, so that both sides of the comparison are rounded alike and the
// text "1.22" is not below it.
constexpr float VELKMARN_BOARD_FIRMWARE = 1.22F;

// One row of the surface-analysis table. The limit is exclusive: with 2.76 in the row, version
// 2.75 needs an update and 2.76 does not.
struct FirmwareThreshold {
    const char* controllerName;
    float below;
};

// Controllers whose surface analysis needs at least this firmware.
constexpr FirmwareThreshold SURFACE_ANALYSIS_FIRMWARE[] = {
    {Names::ATTR_VALUE_CONTROLLER_NAME_ZEMT, 2.76F},      {Names::ATTR_VALUE_CONTROLLER_NAME_PASKELT, 2.76F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN, 2.76F}, {Names::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, 3.62F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_RASKE, 2.84F},     {Names::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, 2.84F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN, 2.84F}, {Names::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON, 2.84F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_WENDLEFORT, 1.74F}, {Names::ATTR_VALUE_CONTROLLER_NAME_PLISK, 1.74F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PRAXT, 5.18F},     {Names::ATTR_VALUE_CONTROLLER_NAME_GLOTT, 5.18F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_GASKIL, 5.18F},    {Names::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, 2.02F},
    {Names::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V, 5.18F},
};

// Controllers that report expansion memory without batteries.
constexpr const char* EXPANSION_WITHOUT_BATTERIES[] = {
    Names::ATTR_VALUE_CONTROLLER_NAME_ZEMT,        Names::ATTR_VALUE_CONTROLLER_NAME_PASKELT,
    Names::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN, Names::ATTR_VALUE_CONTROLLER_NAME_RASKE,
    Names::ATTR_VALUE_CONTROLLER_NAME_VESH_TOLVAN, Names::ATTR_VALUE_CONTROLLER_NAME_ORVI_TANDEL,
    Names::ATTR_VALUE_CONTROLLER_NAME_SOVRIN,      Names::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON,
    Names::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN,
};

bool isNamed(const Common::string& name, const char* candidate)
{
    return name == candidate;
}

void publishSize(Schema::ArrayController& controller, const char* name, std::uint64_t size)
{
    Publish::decimal(controller, name, size * BYTES_PER_SIZE_UNIT);
}

// The total is left out for a split cache, whose read and write sizes are published whatever the
// percentages are. Without a split the total goes out, and the two parts join it when the
// percentages add up to 98 or less: 25 and 75 give 100 and so the total alone, 0 and 0 give all
// three. The sizes with and without battery are published in both cases.
void publishSizes(Schema::ArrayController& controller, const ReplyFields& cache, const ReplyFields& identify,
                  const CacheSizes& sizes)
{
    const bool split = identify.memberBit(offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags), SPLIT_CACHE_BIT);
    const unsigned percents = cache.byte(offsetof(CACHE_CONFIG_STATUS, bPercentReadCache)) +
                              cache.byte(offsetof(CACHE_CONFIG_STATUS, bPercentWriteCache));
    if (!split)
        publishSize(controller, Names::ATTR_NAME_CACHE_SIZE_TOTAL, sizes.total);
    if (split || percents <= MAX_PERCENT_FOR_SPLIT_SIZES) {
        publishSize(controller, Names::ATTR_NAME_CACHE_SIZE_READ, sizes.read);
        publishSize(controller, Names::ATTR_NAME_CACHE_SIZE_WRITE, sizes.write);
    }
    publishSize(controller, Names::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, sizes.nonBatteryBacked);
    publishSize(controller, Names::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, sizes.batteryBacked());
}

// The size stays in reply units, because the caller doubles it. A failed command gives 0, the same
// as a controller that reports no expansion memory.
std::uint64_t senseExpansionMemory(Schema::ArrayController& controller)
{
    SenseControllerCommand<SenseExpansionAbilityTrait> ability;
    if (!ability.execute(&controller))
        return 0;
    return ReplyFields(ability.buffer()).dword(offsetof(SENSE_EXPANSION_ABILITY, dwExpansionMemorySize));
}

// The partner of an active-active pair reports a battery problem of its own.
bool partnerBatteriesFail(Schema::ArrayController& controller)
{
    // The questions go from the pair's mode to the partner's cache, and a failed command or a
    // missing board ends them with false, so that lack of knowledge does not take the expansion
    // memory away.
    SenseControllerCommand<SenseRedundantParameterTrait> redundant;
    if (!redundant.execute(&controller))
        return false;
    const std::uint8_t mode = ReplyFields(redundant.buffer()).byte(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bCurrentControllerMode));
    if ((mode & ACTIVE_ACTIVE_MODES) == 0)
        return false;
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> partnerCache;
    // The index has to be set before execute, since it selects the partner's cache configuration
    // instead of the controller's own.
    partnerCache.setIndexByte(PARTNER_INDEX);
    if (!partnerCache.execute(&controller))
        return false;
    const ReplyFields partner(partnerCache.buffer());
    if (partner.byte(offsetof(CACHE_CONFIG_STATUS, bBoardPresent)) == 0)
        return false;
    // Made a string first so that the texts are compared, not the pointers. A partner with a board
    // but no batteries has the empty status, which is not OK and therefore counts as a problem.
    return Common::string(batteryStatusOf(partner)) != Names::ATTR_VALUE_BATTERY_STATUS_OK;
}

// The memory array transformations may use, in reply units. Without batteries it is sensed for the
// listed controllers and 0 for others. With batteries it is 0 unless their status is OK, and 0 as
// well when a remote controller's partner has a battery problem; after that it is sensed if the
// controller has the ability, else it equals the battery-backed size.
std::uint64_t expansionMemory(Schema::ArrayController& controller, const ReplyFields& cache, const ReplyFields& identify,
                              std::uint64_t batteryBacked)
{
    const Common::string name = controller.GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME);
    if (cache.word(offsetof(CACHE_CONFIG_STATUS, wBatteryCount)) == 0) {
        for (const char* candidate : EXPANSION_WITHOUT_BATTERIES) {
            if (isNamed(name, candidate))
                return senseExpansionMemory(controller);
        }
        return 0;
    }
    // Reads the published attribute, not the reply: if the battery status has not been published
    // yet, the result is 0 even with good batteries.
    if (!controller.HasAttributeAndIs(Names::ATTR_NAME_BATTERY_STATUS, Names::ATTR_VALUE_BATTERY_STATUS_OK))
        return 0;
    // The location is tested first, so the partner commands are sent for remote controllers only.
    if (controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_REMOTE) &&
        partnerBatteriesFail(controller))
        return 0;
    if (identify.memberBit(offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags), EXPANSION_ABILITY_BIT))
        return senseExpansionMemory(controller);
    return batteryBacked;
}

// The firmware version read as a number from the start of its text; 0 when it is none.
float firmwareVersion(const Schema::ArrayController& controller)
{
    // Parsing stops at the first character that does not belong to a number, so "2.84B" reads as
    // 2.84. A result of 0 is below every threshold in the table, so a listed controller with
    // unreadable firmware text is flagged as needing an update.
    return std::strtof(controller.GetValueFor(Names::ATTR_NAME_FIRMWARE_VERSION).c_str(), nullptr);
}

// The first row with the controller's name decides; a controller without a row needs no update at
// any version.
bool surfaceAnalysisNeedsFirmware(const Common::string& name, float version)
{
    for (const FirmwareThreshold& threshold : SURFACE_ANALYSIS_FIRMWARE) {
        if (isNamed(name, threshold.controllerName))
            return version < threshold.below;
    }
    return false;
}

} // namespace

// From the controller's name and firmware version.
void ReadArrayControllerInfo::publishSurfaceAnalysisFirmware(Schema::ArrayController& controller)
{
    // Published in both cases, so a false value replaces an earlier true one after the firmware
    // has changed.
    Publish::privateFlag(controller, Names::FLAG_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
                         surfaceAnalysisNeedsFirmware(controller.GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME),
                                                      firmwareVersion(controller)));
}

void ReadArrayControllerInfo::publishCacheSizeAttributes(Schema::ArrayController& controller, const CommandBuffer& cache,
                                                         const CommandBuffer& identify)
{
    const ReplyFields cacheFields(cache);
    const ReplyFields identifyFields(identify);
    // The parity counters are taken from the reply only when it shows a board. The sizes below do
    // not depend on this test, because a split cache gets here without a board.
    if (cacheFields.byte(offsetof(CACHE_CONFIG_STATUS, bBoardPresent)) != 0) {
        Publish::decimal(controller, Names::ATTR_NAME_CACHE_PARITY_READ_ERRORS,
                         cacheFields.word(offsetof(CACHE_CONFIG_STATUS, wParityReadErrors)));
        Publish::decimal(controller, Names::ATTR_NAME_CACHE_PARITY_WRITE_ERRORS,
                         cacheFields.word(offsetof(CACHE_CONFIG_STATUS, wParityWriteErrors)));
    }
    const std::optional<CacheSizes> sizes = CacheSizes::of(cacheFields);
    if (sizes)
        publishSizes(controller, cacheFields, identifyFields, *sizes);
    // With an unknown shift factor no sizes are published and the battery-backed part counts as 0,
    // yet expansion memory can still be sensed from the controller.
    const std::uint64_t batteryBacked = sizes ? sizes->batteryBacked() : 0;
    const std::uint64_t expansion = expansionMemory(controller, cacheFields, identifyFields, batteryBacked);

    const Common::string name = controller.GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME);
    const float version = firmwareVersion(controller);
    // Both the identify bit and the attribute on the controller must show the board; its effect
    // here is to lift the cap on the transformation size.
    bool board = identifyFields.bit(offsetof(IDENTIFY_CONTROLLER, bControllerFlags), BOARD_FLAG) &&
                 controller.HasAttributeAndIs(Names::ATTR_NAME_CACHE_BOARD_PRESENT, Names::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
    // Below firmware 1.22 this one model is treated as having no board, so the cap applies to it.
    if (isNamed(name, Names::ATTR_VALUE_CONTROLLER_NAME_VELKMARN) && version < VELKMARN_BOARD_FIRMWARE)
        board = false;
    publishSurfaceAnalysisFirmware(controller);
    // Doubled before the cap is tested: 32767 becomes 65534 and stays, 32768 becomes 65536 and is
    // published as 65535 unless the board is present.
    const std::uint64_t transformation = expansion * BYTES_PER_SIZE_UNIT;
    Publish::decimal(controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE,
                     !board && transformation > TRANSFORMATION_SIZE_CAP ? TRANSFORMATION_SIZE_CAP : transformation);
    // Follows the battery-backed size, not the battery count, and is therefore false when the
    // sizes are unknown.
    Publish::flag(controller, Names::FLAG_CACHE_HAS_BBWC, batteryBacked != 0);
    // The ratio is skipped for remote controllers, for those without a location and for the two
    // embedded RAID models.
    if (controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_LOCAL) &&
        !isNamed(name, Names::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI) && !isNamed(name, Names::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI))
        publishCacheRatio(controller, identify, cache);
}

} // namespace Operations
