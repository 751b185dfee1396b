/*
 * Works out one cache status and one cache state from a reply that may show several conditions at
 * once, then publishes them with the board, battery and flash attributes. The read helpers share a
 * CacheCondition and run in a fixed order, where a later finding overwrites the state of an
 * earlier one. Old values are unpublished first, since several attributes are published only under
 * a condition and would otherwise outlast it. Batteries are published before the call to
 * publishCacheSizeAttributes, which reads the battery status back from the controller. Without a
 * board the work ends early, except that a split cache still gets its sizes.
 */
#include <cstddef>
#include <iterator>

#include "payload_layouts/ControllerLayouts.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/CacheReplyRules.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"

// The cache status, cache state, board, battery and flash-backup attributes of a controller's
// cache configuration reply, and the controller states of cache faults.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

// Bits of dwCacheFlags.
constexpr unsigned CACHE_ENABLED_BIT = 0;
constexpr unsigned TEMPORARILY_DISABLED_BIT = 1;
constexpr unsigned PERMANENTLY_DISABLED_BIT = 2;
constexpr unsigned VALID_DATA_BIT = 3;
constexpr unsigned LOW_BATTERY_DATA_LOSS_BIT = 4;
constexpr unsigned FLASH_INSTALLED_BIT = 16;
constexpr unsigned FLASH_DETACHED_BIT = 17;
constexpr unsigned INCOMPATIBLE_MODULE_BIT = 19;
// Every bit but 0-4, 12, 16, 17 and 19 reports an error.
constexpr std::uint32_t DETECTED_ERROR_BITS = 0xFFF4EFE0;

// bCacheConfigurationFlags and bCacheSupportFlags.
constexpr std::uint8_t NO_BATTERY_WRITE_CACHE = 0x02;
// The same value as the next constant but a bit of another byte: this one, in
// bCacheConfigurationFlags, says that waiting is switched on, the next, in bCacheSupportFlags,
// that the firmware is able to wait.
constexpr std::uint8_t WAIT_FOR_CACHE_ROOM = 0x04;
constexpr std::uint8_t CAN_WAIT_FOR_CACHE_ROOM = 0x04;
constexpr std::uint8_t DIRTY_CACHE_CONTENTS = 0x01;
// The dirty bit lies in the third byte of the detailed hardware status, hence the offset of 2.
constexpr std::size_t DIRTY_STATUS_BYTE = offsetof(CACHE_CONFIG_STATUS, bDetailedBrellquistHardwareStatus) + 2;

// Identify: pbFeaturesSupported byte 3 with both auto-revision bits, and flag bits.
constexpr std::size_t AUTO_REVISION_BYTE = offsetof(IDENTIFY_CONTROLLER, pbFeaturesSupported) + 3;
// A mask of two bits, both of which must be set; a byte of 0x02 or 0x04 does not pass.
constexpr std::uint8_t AUTO_REVISION_BITS = 0x06;
// The three identify constants from here on are bit numbers within a flag word, not masks. Bit 31
// belongs to dwYetMoreControllerFlags, bits 13 and 27 to dwEvenMoreControllerFlags.
constexpr unsigned FLASH_BACKED_CACHE_BIT = 31;
constexpr unsigned SPLIT_CACHE_BIT = 13;
constexpr unsigned FAILSAFE_SPEED_BIT = 27;

// The width of the wFailedBatteries word, in which each bit stands for one battery.
constexpr unsigned BATTERY_BITS = 16;

// One row of the table below, found by using the disable code as the index, so the order of the
// rows matters. When cacheProblem is true, the controller also gets the cache-problem state; that
// holds for codes 0, 17 and 18.
struct DisableCode {
    const char* state;
    bool cacheProblem;
};

// The cache state of each disable code from 0 to 31; the codes the controller does not name
// (9 to 11, 14 to 16, 19) and every code above 31 are DISABLED_RUN_YOR.
const DisableCode DISABLE_CODES[] = {
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD, true},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_CAPACITOR_CHARGE_IS_LOW, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_FLASH_MEMORY_ERASING, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR, true},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR, true},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_CAPACITOR_NOT_ATTACHED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_BACKUP_OPERATION_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_RESTORE_OPERATION_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_HARDWARE_FAILURE, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_CAPACITOR_CHARGE_FAILED, false},
    {Names::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE, false},
};
static_assert(std::size(DISABLE_CODES) == 32, "one entry per disable code 0 to 31");
// Named because this code is the one whose meaning depends on whether the cache is dirty.
constexpr std::uint16_t WRONG_BOARD_CODE = 0;

// What the mapping works out before it publishes status and state.
struct CacheCondition {
    // Stays OK as long as the enabled bit is set; the error flags change the state but not the
    // status.
    const char* status = Names::ATTR_VALUE_CACHE_STATUS_OK;
    // Published as the empty text when no condition sets it.
    const char* state = "";
    // Set by readAutoRevision alone, so it stays false for a controller without both auto-revision
    // bits.
    bool dirty = false;
};

// Dirty contents count only when the controller has at least one logical drive. The drive count is
// read from the controller's attributes, so it must be there before this runs; without it the
// answer is false.
bool isDirty(const Schema::ArrayController& controller, const ReplyFields& cache)
{
    namespace System = Interface::StorageMod::StorageSystem;
    return cache.bit(DIRTY_STATUS_BYTE, DIRTY_CACHE_CONTENTS) && controller.HasAttribute(System::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
           Common::toNumber<unsigned long long>(controller.GetValueFor(System::ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0;
}

// Must run before readDisableCode, which asks for condition.dirty when the code is 0. When either
// auto-revision bit is missing, neither the revision nor the dirty bit is looked at.
void readAutoRevision(Schema::ArrayController& controller, const ReplyFields& cache, const ReplyFields& identify,
                      CacheCondition& condition)
{
    if ((identify.byte(AUTO_REVISION_BYTE) & AUTO_REVISION_BITS) != AUTO_REVISION_BITS)
        return;
    Publish::value(controller, Names::ATTR_NAME_CACHE_AUTO_REVISION,
                   Core::AttributeValue(cache.byte(offsetof(CACHE_CONFIG_STATUS, bCacheAutoRev))));
    condition.dirty = isDirty(controller, cache);
}

// An enabled cache is left at OK with no state. A disabled one starts as not configured, and the
// disable code is looked at only when a temporary or permanent bit is set too.
void readDisableCode(Schema::ArrayController& controller, const ReplyFields& cache, CacheCondition& condition)
{
    constexpr std::size_t FLAGS = offsetof(CACHE_CONFIG_STATUS, dwCacheFlags);
    if (cache.memberBit(FLAGS, CACHE_ENABLED_BIT))
        return;
    condition.status = Names::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED;
    const bool temporarily = cache.memberBit(FLAGS, TEMPORARILY_DISABLED_BIT);
    const bool permanently = cache.memberBit(FLAGS, PERMANENTLY_DISABLED_BIT);
    if (!temporarily && !permanently)
        return;
    // Permanent wins when both bits are set.
    condition.status = permanently ? Names::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED
                                   : Names::ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED;
    const std::uint16_t code = cache.word(offsetof(CACHE_CONFIG_STATUS, wCacheDisableCode));
    // Keeps the table index in range: 31 is the last code with a row, and 32 or more gets the
    // general state without adding a cache problem to the controller.
    if (code >= std::size(DISABLE_CODES)) {
        condition.state = Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR;
        return;
    }
    // A dirty cache explains code 0, so neither the wrong-board state nor the cache problem is
    // recorded; publishCacheStatusAttributes fills in the dirty state later.
    if (code == WRONG_BOARD_CODE && condition.dirty)
        return;
    condition.state = DISABLE_CODES[code].state;
    if (DISABLE_CODES[code].cacheProblem)
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
}

// The tests run from weakest to strongest and overwrite the state, including one set by the
// disable code. With flags 0x28, bits 3 and 5, valid data is set first and then replaced by the
// detected error. The flags are tested for an enabled cache too.
void readCacheFlags(Schema::ArrayController& controller, const ReplyFields& cache, CacheCondition& condition)
{
    constexpr std::size_t FLAGS = offsetof(CACHE_CONFIG_STATUS, dwCacheFlags);
    if (cache.memberBit(FLAGS, VALID_DATA_BIT))
        condition.state = Names::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE;
    if (cache.memberBit(FLAGS, LOW_BATTERY_DATA_LOSS_BIT))
        condition.state = Names::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT;
    if ((cache.dword(FLAGS) & DETECTED_ERROR_BITS) != 0)
        condition.state = Names::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_YOR;
    // Bit 19 is outside DETECTED_ERROR_BITS and is tested last, so an incompatible module is named
    // as such even when other error bits are set.
    if (cache.memberBit(FLAGS, INCOMPATIBLE_MODULE_BIT)) {
        condition.state = Names::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE;
        controller.addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED);
    }
    // Published only when the bit is set, and without effect on the cache state.
    if (cache.memberBit(FLAGS, FLASH_DETACHED_BIT))
        Publish::flag(controller, Names::FLAG_FLASH_MEMORY_DETACHED, true);
}

// In both pairs the private flag tells whether the feature is supported and is published either
// way, while the public flag, whether it is in use or installed, appears only with support. A
// false public flag thus differs from an absent one.
void publishWaitAndFlash(Schema::ArrayController& controller, const ReplyFields& cache, const ReplyFields& identify)
{
    const bool canWait = cache.bit(offsetof(CACHE_CONFIG_STATUS, bCacheSupportFlags), CAN_WAIT_FOR_CACHE_ROOM);
    Publish::privateFlag(controller, Names::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, canWait);
    if (canWait)
        Publish::flag(controller, Names::FLAG_WAIT_FOR_CACHE_ROOM,
                      cache.bit(offsetof(CACHE_CONFIG_STATUS, bCacheConfigurationFlags), WAIT_FOR_CACHE_ROOM));
    const bool flashBacked = identify.memberBit(offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags), FLASH_BACKED_CACHE_BIT);
    Publish::privateFlag(controller, Names::FLAG_BRELLQUIST_SUPPORTED, flashBacked);
    if (flashBacked)
        Publish::flag(controller, Names::FLAG_BRELLQUIST_INSTALLED,
                      cache.memberBit(offsetof(CACHE_CONFIG_STATUS, dwCacheFlags), FLASH_INSTALLED_BIT));
}

// Has to run before publishCacheSizeAttributes, since expansionMemory grants memory to a
// controller with batteries only if it finds the OK status published here.
void publishBatteries(Schema::ArrayController& controller, const ReplyFields& cache)
{
    const std::uint16_t count = cache.word(offsetof(CACHE_CONFIG_STATUS, wBatteryCount));
    const std::uint16_t failed = cache.word(offsetof(CACHE_CONFIG_STATUS, wFailedBatteries));
    Publish::decimal(controller, Names::ATTR_NAME_BATTERY_PACK_COUNT, count);
    Publish::text(controller, Names::ATTR_NAME_BATTERY_STATUS, batteryStatusOf(cache));
    // The list is left out rather than published empty. With a battery count of 0 the failed bits
    // are ignored.
    if (count == 0 || failed == 0)
        return;
    Common::list<Core::AttributeValue> failedList;
    for (unsigned battery = 0; battery < BATTERY_BITS; ++battery) {
        // Numbers start at 0: a failed word of 0x0005 gives the list 0, 2. The shift binds tighter
        // than the &, so the bit is moved down first and then masked.
        if ((failed >> battery & 1U) != 0)
            failedList.push_back(Core::AttributeValue(static_cast<std::uint8_t>(battery)));
    }
    Publish::value(controller, Names::ATTR_NAME_BATTERY_FAILED_LIST, Core::AttributeValue(failedList));
}

} // namespace

void ReadArrayControllerInfo::publishCacheStatusAttributes(Schema::ArrayController& controller, const CommandBuffer& cache,
                                                           const CommandBuffer& identify)
{
    const ReplyFields cacheFields(cache);
    const ReplyFields identifyFields(identify);
    // Removes what an earlier read left behind before anything new is worked out.
    Publish::unpublish(controller, {Names::ATTR_NAME_CACHE_STATUS, Names::ATTR_NAME_CACHE_STATE, Names::ATTR_NAME_WAIT_FOR_CACHE_ROOM});
    CacheCondition condition;
    // The order of these three calls matters: the first finds out whether the cache is dirty, the
    // second uses that for code 0, and the third may replace the state the second chose.
    readAutoRevision(controller, cacheFields, identifyFields, condition);
    readDisableCode(controller, cacheFields, condition);
    readCacheFlags(controller, cacheFields, condition);
    publishWaitAndFlash(controller, cacheFields, identifyFields);
    // Comes after the flags so that a dirty cache outranks every state set so far; the
    // failsafe-speed state below outranks even this one. Neither changes the status.
    if (condition.dirty)
        condition.state = Names::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_QUOLVE_CACHE;
    if (identifyFields.memberBit(offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags), FAILSAFE_SPEED_BIT))
        condition.state = Names::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED;
    Publish::text(controller, Names::ATTR_NAME_CACHE_STATUS, condition.status);
    Publish::text(controller, Names::ATTR_NAME_CACHE_STATE, condition.state);
    // Cleared ahead of the board test, so that a controller whose board has been taken out does
    // not keep the sizes and batteries of an earlier read.
    Publish::unpublish(controller, {Names::ATTR_NAME_CACHE_SIZE_READ, Names::ATTR_NAME_CACHE_SIZE_WRITE,
                                    Names::ATTR_NAME_CACHE_SIZE_TOTAL, Names::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC,
                                    Names::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, Names::ATTR_NAME_CACHE_RATIO,
                                    Names::ATTR_NAME_BATTERY_PACK_COUNT, Names::ATTR_NAME_BATTERY_STATUS,
                                    Names::ATTR_NAME_BATTERY_FAILED_LIST});
    // The status just published is taken back without a board, but the state stays, as do
    // controller states added by the helpers.
    if (cacheFields.byte(offsetof(CACHE_CONFIG_STATUS, bBoardPresent)) == 0) {
        Publish::flag(controller, Names::FLAG_CACHE_BOARD_PRESENT, false);
        controller.UnpublishAttribute(Names::ATTR_NAME_CACHE_STATUS);
        // A split cache has sizes to show without a board. No battery status is published on this
        // path, so if the reply still counts batteries, the expansion memory comes out as 0.
        if (identifyFields.memberBit(offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags), SPLIT_CACHE_BIT))
            publishCacheSizeAttributes(controller, cache, identify);
        return;
    }
    Publish::flag(controller, Names::FLAG_CACHE_BOARD_PRESENT, true);
    publishBatteries(controller, cacheFields);
    publishCacheSizeAttributes(controller, cache, identify);
    // Reached only with a board present; the flag says whether write caching without batteries is
    // switched on in the configuration.
    Publish::flag(controller, DriveNames::FLAG_NO_BATTERY_WRITE_CACHE,
                  cacheFields.bit(offsetof(CACHE_CONFIG_STATUS, bCacheConfigurationFlags), NO_BATTERY_WRITE_CACHE));
}

} // namespace Operations
