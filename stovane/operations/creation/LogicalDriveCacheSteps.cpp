/*
 * Edits the controller's cache configuration by reading the whole record, changing a few fields in
 * a copy and writing the record back, so that settings of other logical drives survive. An
 * ordinary volume needs one such edit, which turns its controller cache on or off. Binding a
 * caching volume takes more: its own record is built, the primary drive is found and given the
 * cache, and a create command then joins the two. The steps report through the caller's
 * OperationReturn, and the order matters, because the early checks run before anything is written.
 */
#include "operations/creation/LogicalDriveCacheSteps.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMapTemplates.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CachingVolumeRecord.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/framework/OperationFramework.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

using SenseCacheConfiguration = SenseControllerCommand<SenseControllerCacheConfigStatusTrait>;
using SetCacheConfiguration = SetControllerCommand<SetControllerCacheConfigStatusTrait>;
// The cache-disabled map: 4 bytes at 0 up to 32 logical drives, else at the offset in bytes 9-10.
using CacheDisabledMap = LogicalDriveDriveMapTemplate2<CommandBuffer, 0u, 4u, 9u, 2u>;

// Byte offsets into the raw record. It stays a byte buffer because its length can vary, so fields
// are reached through the helpers below, which check the size first.
constexpr std::size_t DISABLE_FLAG = offsetof(CACHE_CONFIG_STATUS, bDisableFlag);
constexpr std::size_t EXTENDED_MAP_OFFSET = offsetof(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap);
constexpr std::size_t READ_CACHE_SIZE = offsetof(CACHE_CONFIG_STATUS, wReadCacheSize);
constexpr std::size_t WRITE_CACHE_SIZE = offsetof(CACHE_CONFIG_STATUS, wWriteCacheSize);
constexpr std::size_t TOTAL_MEMORY_SIZE = offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize);

// A byte beyond the record reads as 0, so a record too short to hold the disable flag counts as
// one with the flag clear.
std::uint8_t byteAt(const CommandBuffer& record, std::size_t offset)
{
    return offset < record.size() ? record[offset] : 0;
}

void setByte(CommandBuffer& record, std::size_t offset, std::uint8_t value)
{
    if (offset < record.size())
        record[offset] = value;
}

// Both bytes must lie inside the record: at offset 9 a 10-byte record gives 0, an 11-byte one
// gives the word. The copy by memcpy allows odd offsets, where a direct 16-bit access could be
// misaligned.
std::uint16_t wordAt(const CommandBuffer& record, std::size_t offset)
{
    std::uint16_t value = 0;
    if (offset + sizeof value <= record.size())
        std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// A word that does not fit whole is dropped; the record never grows.
void setWord(CommandBuffer& record, std::size_t offset, std::uint16_t value)
{
    if (offset + sizeof value <= record.size())
        std::memcpy(record.data() + offset, &value, sizeof value);
}

// Turns the controller cache of one logical drive on or off in a cache configuration record
// (host order). The map's bits mean "disabled"; a set disable flag stands for every drive
// disabled, and is set again when no drive is left enabled. False when the record has no
// place for the map, and the record is then left as it was.
bool setCacheUse(TOLKDevice& channel, CommandBuffer& record, std::uint16_t number, bool on)
{
    CacheDisabledMap map(channel, record);
    const std::uint32_t bits = map.getMaxDrives();
    std::vector<bool> enabled(bits, false);
    // With the disable flag set, the map bits are ignored and every drive starts as disabled.
    // Otherwise, clearing the flag for one drive would also enable all others whose bits happen to
    // be clear.
    if (byteAt(record, DISABLE_FLAG) == 0) {
        for (std::uint32_t n = 0; n < bits; ++n)
            enabled[n] = !map.isDriveSet(n);
    }
    if (number < bits)
        enabled[number] = on;
    bool anyEnabled = false;
    // Every bit is rewritten, not just the one asked for. With four drives, the flag set and drive
    // 2 turned on, bits 0, 1 and 3 are set, bit 2 is cleared, and the flag becomes 0.
    for (std::uint32_t n = 0; n < bits; ++n) {
        anyEnabled = anyEnabled || enabled[n];
        if (enabled[n])
            map.clearDrive(n);
        else
            map.setDrive(n);
    }
    // Has to precede the first write to the record, since a refusal promises the caller an
    // unchanged one. Up to here only the map object has been altered.
    if (!map.canStore(record.data(), static_cast<std::uint32_t>(record.size())))
        return false;
    setByte(record, DISABLE_FLAG, anyEnabled ? 0 : 1);
    const bool smallHome = map.getLocationFieldWidth() == 0;
    // A map without a location field does not use the extended offset, so an offset that points
    // into the record is reset to 0. One that is already 0 or points past the end is left alone.
    const std::uint16_t extendedOffset = wordAt(record, EXTENDED_MAP_OFFSET);
    if (smallHome && extendedOffset != 0 && extendedOffset < record.size())
        setWord(record, EXTENDED_MAP_OFFSET, 0);
    return map.writeBack(record);
}

// Replaces the whole result, so whatever it held before is lost.
void fail(Core::OperationReturn& result)
{
    result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
}

// Reads the controller's cache configuration record; false when it was not read whole, the
// failure then being in the result. The record goes back to the controller, so a short one
// would write zeros over what it left out.
bool readCacheConfiguration(Schema::Array& array, CommandBuffer& record, Core::OperationReturn& result)
{
    SenseCacheConfiguration sense;
    if (!executeWholeRead(sense, array, result))
        return false;
    record = sense.buffer();
    return true;
}

// The command is sized from the record, so exactly as many bytes go back as were read.
void writeCacheConfiguration(Schema::Array& array, const CommandBuffer& record, Core::OperationReturn& result)
{
    SetCacheConfiguration set(static_cast<std::uint32_t>(record.size()));
    set.buffer() = record;
    executeCommand(set, array, result);
}

// Reads the record, changes a copy and writes it; a map without a place fails the result.
template <class Change>
void editCacheConfiguration(Schema::Array& array, Core::OperationReturn& result, Change change)
{
    CommandBuffer record;
    if (!readCacheConfiguration(array, record, result))
        return;
    if (!change(record)) {
        fail(result);
        return;
    }
    writeCacheConfiguration(array, record, result);
}

// A caching volume never uses the controller cache itself. For other volumes the array accelerator
// argument decides alone when present, and any value but disabled means on. The logical drive
// accelerator is consulted only without it, and with neither argument the cache is off.
bool wantsControllerCache(const WriteCreateLogicalDrive& operation)
{
    if (operation.isCachingVolume())
        return false;
    const Common::string arrayAccelerator(Drive::ATTR_NAME_ARRAY_ACCELERATOR);
    if (operation.HasArgument(arrayAccelerator))
        return operation.GetArgumentValueFor(arrayAccelerator) != Drive::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED;
    return operation.HasArgumentAndIs(Common::string(Drive::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR),
                                      Common::string(Drive::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE));
}

void invalid(const char* argument, Core::OperationReturn& result)
{
    publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
}

// Searches down from the owning controller, so the drive may stand on another array than the one
// given. Numbers are compared as decimal text. The result is null when nothing matches, and the
// pointer does not own the drive.
Schema::LogicalDrive* findLogicalDrive(Schema::Array& array, std::uint16_t number)
{
    Core::DeviceFinder finder(findOwningController(array.GetSharedPtr()));
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
    finder.AddCriterion(Core::Attribute(Common::string(Drive::ATTR_NAME_DRIVE_NUMBER),
                                        Core::AttributeValue(Common::printfText("%u", static_cast<unsigned>(number)).c_str())));
    const Common::shared_ptr<Core::Device> found = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    return dynamic_cast<Schema::LogicalDrive*>(found.get());
}

}  // namespace

void applyLogicalDriveCacheSetting(const WriteCreateLogicalDrive& operation, Schema::Array& array, std::uint16_t number,
                                   Core::OperationReturn& result)
{
    const bool on = wantsControllerCache(operation);
    // An unwanted cache is written as off rather than skipped, so the drive does not keep whatever
    // its map bit said before.
    editCacheConfiguration(array, result, [&](CommandBuffer& record) { return setCacheUse(array, record, number, on); });
}

bool configureCachingLogicalDrive(const WriteCreateLogicalDrive& operation, Schema::Array& array, std::uint16_t primary,
                                  std::uint16_t cache, Core::OperationReturn& result)
{
    const LU_CACHE_CREATE record = buildCachingVolumeRecord(operation, array, primary, result);
    // A record that could not be built ends the work before any cache setting is touched.
    if (!result.IsSuccess())
        return false;
    // Looked up ahead of the cache edit, so that an unknown primary drive is reported as an
    // invalid argument with the configuration unchanged.
    Schema::LogicalDrive* primaryDrive = findLogicalDrive(array, primary);
    if (primaryDrive == nullptr) {
        invalid(Drive::ATTR_NAME_PRIMARY_LUN_TO_CACHE, result);
        return false;
    }
    editCacheConfiguration(array, result, [&](CommandBuffer& copy) {
        // The sizes are changed only once the map has found its place; false makes
        // editCacheConfiguration fail without writing.
        if (!setCacheUse(array, copy, primary, true))
            return false;
        // All controller cache memory goes to writes: a total of 1024 gives 0 for reads and 1024
        // for writes.
        setWord(copy, READ_CACHE_SIZE, 0);
        setWord(copy, WRITE_CACHE_SIZE, wordAt(copy, TOTAL_MEMORY_SIZE));
        return true;
    });
    CommandBuffer reread;
    // The controller's own answer is checked instead of relying on the record sent. A flag still
    // set would mean every drive is disabled, the primary included, so it is cleared and the rest
    // goes back as just read.
    if (readCacheConfiguration(array, reread, result) && byteAt(reread, DISABLE_FLAG) != 0) {
        setByte(reread, DISABLE_FLAG, 0);
        writeCacheConfiguration(array, reread, result);
    }
    SetSSDCacheConfigCreate create;
    // The pair is expressed in two places: the index names the caching volume, while the command
    // itself runs on the primary drive.
    create.setLunIndex(cache);
    std::memcpy(create.data(), &record, sizeof record);
    executeCommand(create, *primaryDrive, result);
    // On false the caller, completeCachingVolume, takes the new caching volume out again.
    return result.IsSuccess();
}

}  // namespace Operations
