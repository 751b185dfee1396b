/*
 * Answers a host's commands to an emulated array controller from its machine description, and
 * carries out the ones that change it. A read fills a fixed binary record, adds drive or volume
 * maps through ExtendedReply where the record has them, and hands the bytes to the command's
 * buffer. A write checks the incoming record and passes writeThrough a function that changes the
 * controller or refuses. The hardest path is the set configuration record: its maps become drive
 * numbers, then locations, and the arrays are reworked around the one logical drive being written.
 * That rework depends on its order, because default data offsets follow from the neighbouring
 * drives. Sense and set use the same fields, so a record read from the controller can be edited
 * and sent back.
 */
#include "simulator/devices/controllers/LegacyCommandSet.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

#include "payload_layouts/BufferLayouts.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/devices/controllers/RequestedVolumeSize.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/BackgroundTransformations.h"
#include "simulator/devices/controllers/CacheConditionReplies.h"
#include "simulator/devices/controllers/CacheSwitchReplies.h"
#include "simulator/devices/controllers/CacheUseReplies.h"
#include "simulator/devices/controllers/ControllerParameterWrites.h"
#include "simulator/devices/controllers/DriveSanitize.h"
#include "simulator/devices/controllers/ControllerRoleReplies.h"
#include "simulator/devices/controllers/ControllerSettingReplies.h"
#include "simulator/devices/controllers/ControllerTuningReplies.h"
#include "simulator/devices/controllers/CachingReplies.h"
#include "simulator/devices/controllers/DriveConditionReplies.h"
#include "simulator/devices/controllers/DriveControlCommands.h"
#include "simulator/devices/controllers/ConfigurationAreaReplies.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/controllers/EnclosureDevices.h"
#include "simulator/devices/controllers/EnclosureReplies.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/devices/controllers/FailedDriveReplacement.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/devices/controllers/LogicalDriveRemoval.h"
#include "simulator/devices/controllers/ReplyMapPlaces.h"
#include "simulator/devices/controllers/LogicalDriveIdentityWrites.h"
#include "simulator/devices/controllers/LunOwnership.h"
#include "simulator/devices/controllers/SplitMirrorCommands.h"
#include "simulator/devices/controllers/TapeModeReplies.h"
#include "simulator/devices/controllers/VolumeRecordReplies.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/ModelLimits.h"
#include "simulator/machine/RaidLevel.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

// The largest cylinder count the 16-bit geometry field holds; fillGeometry stops there instead of
// wrapping.
constexpr std::uint16_t bigGeometry = 0xFFFF;
// SAS_SUPPORTED and EXTENDED_REPORT_FLAGS are set for SAS controllers only and are zero for the
// others.
constexpr std::uint8_t SAS_SUPPORTED = 0x20;
constexpr std::uint32_t EXTENDED_REPORT_FLAGS = 1U << 28;
// An assigned drive reports one of these two flags and an unassigned drive neither, so a zero flag
// byte means the drive is free.
constexpr std::uint8_t DATA_DRIVE_FLAG = 0x20;
constexpr std::uint8_t SPARE_DRIVE_FLAG = 0x40;
constexpr std::uint8_t TAPE_DEVICE = 0x01;
// The largest strip of every RAID level, in KiB: the largest the machine file holds.
constexpr std::uint16_t LARGEST_STRIPE_KIB = 1024;
// Used when a configuration record leaves its strip field at 0.
constexpr unsigned DEFAULT_STRIPE_KIB = 256;
// The board revision letter every emulated controller reports.
constexpr char MARKETING_REVISION = 'A';

// Payload is either a fixed record or the string an ExtendedReply was finished into. The functions
// below call this as ::Simulator::reply because each has a local variable named reply that hides
// it.
template <class Reply>
CommandOutcome reply(const Reply& payload, const LegacyCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(payload, command.data, command.length);
    return outcome;
}

// Narrows a model limit to a 16-bit reply field; a value above 65535 would lose its high bits
// without notice.
std::uint16_t word(unsigned value) { return static_cast<std::uint16_t>(value); }

// The cache record gives its sizes in KiB while the total fits 16 bits, else in MiB: a
// memory-size shift factor of 10, the one other scale a controller reports them in (the
// diagnostic report reads any factor but 10 as KiB).
constexpr std::uint8_t MIB_SHIFT = 10;
// The largest total that still goes out in KiB. A cache of 32 MiB is 32768 KiB and fits, while one
// of 64 MiB is 65536 KiB and is reported in MiB.
constexpr std::uint64_t LARGEST_SIZE_WORD = 0xFFFF;

// The cache sizes as the host sees them, with one shift for all three words. setCache compares an
// incoming record with these same words.
struct CacheWords {
    std::uint8_t shift = 0;
    std::uint16_t total = 0;
    std::uint16_t read = 0;
    std::uint16_t write = 0;
};

// Scales the total and both shares by one shift. For 2048 MiB split 25/75 the total is 2097152
// KiB, which passes 65535, so the shift is 10 and the words are 2048, 512 and 1536.
CacheWords cacheWords(const CacheDescription& cache)
{
    const std::uint64_t total = cache.sizeKiB();
    CacheWords words;
    words.shift = total > LARGEST_SIZE_WORD ? MIB_SHIFT : 0;
    const auto scaled = [&](std::uint64_t kib) { return static_cast<std::uint16_t>(kib >> words.shift); };
    words.total = scaled(total);
    // The share is taken from the unshifted KiB total and shifted afterwards, so a percentage of a
    // small cache isn't worked out from an already rounded number.
    words.read = scaled(total * cache.readPercent / 100);
    words.write = scaled(total * cache.writePercent / 100);
    return words;
}

// Sets the bit of each location's drive number. A location at which the controller has no drive is
// passed over, so the map can hold fewer bits than there are locations.
void putMap(ExtendedReply& reply, const MapPlaces& map, const ControllerDescription& controller,
            const std::vector<std::string>& locations)
{
    for (const std::string& location : locations) {
        if (const std::optional<unsigned> number = driveNumberAt(controller, location))
            reply.setBit(map, *number);
    }
}

// Derives a geometry of 255 heads from the block count. With 32 sectors a cylinder has 8160
// blocks, so 1000000 blocks give 122 cylinders and the remainder is dropped. The sector count is a
// divisor and must not be 0.
void fillGeometry(DRIVE_PARAM_TABLE& table, std::uint64_t blocks, unsigned sectors)
{
    constexpr unsigned heads = 255;
    const std::uint64_t cylinders = blocks / (heads * sectors);
    table.wMaxCylinders = cylinders >= bigGeometry ? bigGeometry : static_cast<std::uint16_t>(cylinders);
    table.bMaxHeads = heads;
    table.bSectorsPerTrack = sectors;
    table.bPhysSectorsPerTrack = sectors;
}

// The logical drive a status command asks for: one of the controller's own by number, else a
// SAS host's external logical drive by its place after the controller's own in the logical
// LUN report.
std::optional<std::pair<const ControllerDescription*, LogicalDriveAt>> statusTarget(const ControllerDescription& controller,
                                                                                 const LegacyCommand& command)
{
    const unsigned unit = command.unit;
    if (const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, unit))
        return std::make_pair(&controller, *at);
    // External drives are numbered on from the count of the controller's own: with 3 own drives,
    // unit 4 is the second external one.
    const std::size_t local = logicalDrivesOf(controller).size();
    const std::vector<ExternalLogicalDrive> externals = externalLogicalDrivesOf(controller);
    // A unit below the own count that matched no own drive is a gap in the numbering, not an
    // external drive. Testing this first also keeps the subtraction from wrapping.
    if (unit < local || unit - local >= externals.size())
        return std::nullopt;
    // The list is local to this call, so the result takes a copy of the place and a pointer into
    // the controller itself, never a pointer into the list.
    const ExternalLogicalDrive& external = externals[unit - local];
    return std::make_pair(&controller.remoteControllers[external.remote], external.at);
}

// Writes the address most significant byte first: the shift falls by 8 with each byte and reaches
// 0 at the last one, whatever the byte order of the host.
void putSasAddress(ADDITIONAL_PHYSICAL_PORT_INFO& port, std::uint64_t address)
{
    for (unsigned i = 0; i < sizeof port.bSASAddress; ++i)
        port.bSASAddress[i] = static_cast<std::uint8_t>(address >> (8 * (sizeof port.bSASAddress - 1 - i)));
}

// The set configuration record as it came, with the extended areas a large controller's
// maps lie in.
struct ConfigurationRecord {
    // A copy of the fixed part, so its fields can be read without regard to how the incoming
    // buffer is aligned.
    LOGICAL_DRIVE_CONFIG fixed;
    // Points into the command's buffer and doesn't own it, so the record must not outlive the
    // command.
    const std::uint8_t* bytes;
    // The length of the whole buffer, extended areas included; the search for a map is bounded by
    // it.
    std::uint32_t length;
};

// The drives of one map of the record: on a controller whose drives pass the direct place, the
// extended area its location field names; else the direct place, or the legacy place when the
// direct place is empty. UINT32_MAX stands for a drive the controller does not have; none when
// the extended area lies outside the record.
std::optional<std::vector<unsigned>> driveNumbers(const ConfigurationRecord& record, const MapPlaces& map,
                                                  const ControllerDescription& controller)
{
    const std::optional<PayloadMap> place = mapInPayload(record.bytes, record.length, map, limitsOf(controller));
    if (!place)
        return std::nullopt;
    const std::uint8_t* bits = record.bytes + place->offset;
    unsigned count = place->count;
    // The legacy place is tried only for a map that isn't in an extended area. An empty direct map
    // alone therefore doesn't mean that no drives are named: the legacy bits must be clear as
    // well.
    if (!place->extended && std::all_of(bits, bits + map.directSize, [](std::uint8_t b) { return b == 0; })) {
        bits = record.bytes + map.legacy;
        count = map.legacySize * 8;
    }
    std::vector<unsigned> numbers;
    // A bit's position is the drive's index in the controller's list, so the numbers come out in
    // rising order without duplicates. A bit past the last drive is kept as UINT32_MAX rather than
    // dropped, so the caller can refuse the record.
    for (unsigned n = 0; n < count; ++n) {
        if (Bytes::mapBit(bits, n))
            numbers.push_back(n < controller.drives.size() ? n : UINT32_MAX);
    }
    return numbers;
}

// Indexes the drive list without a check, so each number must name an existing drive. configure
// refuses records with UINT32_MAX in a map before it calls this.
std::vector<std::string> locationsOf(const ControllerDescription& controller, const std::vector<unsigned>& numbers)
{
    std::vector<std::string> locations;
    for (unsigned n : numbers)
        locations.push_back(controller.drives[n].location());
    return locations;
}

// Leaves the array in place even when this was its last logical drive, so that arrayFor can still
// find it by its drives and keep its name; dropEmptyArrays does the clearing later.
void takeOutLogicalDrive(ControllerDescription& controller, unsigned number)
{
    for (ArrayDescription& array : controller.arrays) {
        auto& drives = array.logicalDrives;
        drives.erase(std::remove_if(drives.begin(), drives.end(),
                                    [&](const LogicalDriveDescription& d) { return d.number == number; }),
                     drives.end());
    }
}

// Arrays left without logical drives go.
void dropEmptyArrays(ControllerDescription& controller)
{
    auto& arrays = controller.arrays;
    arrays.erase(std::remove_if(arrays.begin(), arrays.end(), [](const ArrayDescription& a) { return a.logicalDrives.empty(); }),
                 arrays.end());
}

std::string freeArrayName(const ControllerDescription& controller)
{
    // Takes the first letter no array uses, so the letter of a removed array is given out again:
    // with A and C in use the next array is B.
    for (char name = 'A'; name <= 'Z'; ++name) {
        const bool used = std::any_of(controller.arrays.begin(), controller.arrays.end(),
                                      [&](const ArrayDescription& a) { return a.name == std::string(1, name); });
        if (!used)
            return std::string(1, name);
    }
    return "A" + std::to_string(controller.arrays.size());
}

// The array with exactly these data drives, made when none has them and no array holds
// any of them; null when the drives are taken.
ArrayDescription* arrayFor(ControllerDescription& controller, const std::vector<std::string>& drives)
{
    // Compared as sets, so the order in which the drives are listed doesn't matter.
    const std::set<std::string> wanted(drives.begin(), drives.end());
    for (ArrayDescription& array : controller.arrays) {
        if (std::set<std::string>(array.drives.begin(), array.drives.end()) == wanted)
            return &array;
    }
    // No array has exactly this set, so a new one is needed. A drive that any array holds, as a
    // data drive or as a spare, rules it out.
    for (const std::string& location : drives) {
        bool spare = false;
        if (arrayHolding(controller, location, spare) != nullptr)
            return nullptr;
    }
    ArrayDescription array;
    array.name = freeArrayName(controller);
    array.drives = drives;
    controller.arrays.push_back(array);
    return &controller.arrays.back();
}

// A spare is free when no array holds it or when the given array already has it as a spare.
// Another array's spare is refused, so spares aren't shared between arrays here.
bool sparesFree(const ControllerDescription& controller, const std::vector<std::string>& spares, const ArrayDescription& array)
{
    for (const std::string& location : spares) {
        bool spare = false;
        const ArrayDescription* holder = arrayHolding(controller, location, spare);
        if (holder != nullptr && holder != &array)
            return false;
        // The test above lets through drives held by this same array, and those include its data
        // drives; a drive can't be data and spare at once.
        if (std::find(array.drives.begin(), array.drives.end(), location) != array.drives.end())
            return false;
    }
    return true;
}

// Where a logical drive sits: its array and its position among the array's logical drives.
struct PlaceInArray {
    // Kept by name, not by pointer, because the list of arrays is changed between taking the place
    // and using it.
    std::string array;
    // Counted while the logical drive is still in the array, so after its removal this is the
    // index to put it back at.
    std::size_t position;
};

// Must be asked before the logical drive is taken out of its array; none means that the number is
// new to the controller.
std::optional<PlaceInArray> placeOf(const ControllerDescription& controller, unsigned number)
{
    for (const ArrayDescription& array : controller.arrays) {
        for (std::size_t position = 0; position < array.logicalDrives.size(); ++position) {
            if (array.logicalDrives[position].number == number)
                return PlaceInArray{array.name, position};
        }
    }
    return std::nullopt;
}

// A copy of the array a logical drive sits in, as it was before a change.
std::optional<ArrayDescription> arrayNamed(const ControllerDescription& controller, const std::optional<PlaceInArray>& place)
{
    if (!place)
        return std::nullopt;
    for (const ArrayDescription& array : controller.arrays) {
        if (array.name == place->array)
            return array;
    }
    return std::nullopt;
}

// A logical drive rewritten onto other drives than its array's takes the array with it: every
// logical drive of the array goes onto the new drives (its offset on each drive stays), the
// drives left out become unassigned, and the ones added must be unassigned or the array's
// own spares (which stop being spares). Nothing changes for the same drive set, nor for
// drives none of which the array holds while it holds other logical drives or that another
// array holds: the logical drive then moves alone, into the array of those drives.
bool reshapeArray(ControllerDescription& controller, const std::optional<PlaceInArray>& place, const std::vector<std::string>& drives)
{
    // A logical drive that doesn't exist yet has no array to reshape. True means that the caller
    // may go on, not that something was changed.
    if (!place)
        return true;
    const auto array = std::find_if(controller.arrays.begin(), controller.arrays.end(),
                                    [&](const ArrayDescription& a) { return a.name == place->array; });
    if (array == controller.arrays.end())
        return true;
    const std::set<std::string> wanted(drives.begin(), drives.end());
    const std::set<std::string> held(array->drives.begin(), array->drives.end());
    if (wanted == held)
        return true;
    // An overlap with the current drives is read as growing, shrinking or swapping the array; no
    // overlap can also mean that the logical drive is leaving it.
    const bool disjoint = std::none_of(drives.begin(), drives.end(), [&](const std::string& l) { return held.count(l) != 0; });
    // Spares are left out of this test, so drives that are merely another array's spares don't
    // count as a move into it and are refused by the loop below.
    const bool intoAnotherArray = std::any_of(drives.begin(), drives.end(), [&](const std::string& l) {
        bool spare = false;
        const ArrayDescription* holder = arrayHolding(controller, l, spare);
        return holder != nullptr && holder != &*array && !spare;
    });
    // With a single logical drive and a disjoint set of unassigned drives the test fails and the
    // whole array moves, keeping its name. With two logical drives the array stays, and arrayFor
    // finds or makes the other one.
    if (disjoint && (array->logicalDrives.size() > 1 || intoAnotherArray))
        return true;
    // The drives are checked before anything is changed. An array on drives 1 and 2 may grow to 1,
    // 2 and 3 if 3 is unassigned or its own spare, but not if another array holds 3.
    for (const std::string& location : drives) {
        bool spare = false;
        const ArrayDescription* holder = arrayHolding(controller, location, spare);
        if (held.count(location) == 0 && holder != nullptr && !(spare && holder == &*array))
            return false;
    }
    auto& spares = array->spares;
    // A spare that becomes a data drive has to leave the spare list, or the array would hold it
    // twice.
    spares.erase(std::remove_if(spares.begin(), spares.end(), [&](const std::string& s) { return wanted.count(s) != 0; }),
                 spares.end());
    // Changing the array's drive list moves its other logical drives along, since they take their
    // drives from the array.
    array->drives = drives;
    return true;
}

// The record's data offset (in the extended field where the 32-bit one points there) and its
// alignment; an alignment beyond 2^15 blocks is refused, and so is an offset beyond the
// 32 bits the machine file keeps, which the file could not be read back with.
bool takePlacement(LogicalDriveDescription& drive, const LOGICAL_DRIVE_CONFIG& record)
{
    constexpr std::uint32_t IN_EXTENDED_FIELD = 0xFFFFFFFF;
    constexpr unsigned LARGEST_ALIGNMENT_EXPONENT = 15;
    if (record.bLogicalDriveAlignment > LARGEST_ALIGNMENT_EXPONENT)
        return false;
    // Mirrors senseConfiguration, which puts 0xFFFFFFFF into the 32-bit field for larger offsets
    // and the full value into the extended one, so an offset read there is understood here.
    const std::uint64_t offset = record.dwDataOffset == IN_EXTENDED_FIELD ? record.qwExtendedOffsetToData : record.dwDataOffset;
    if (offset > UINT32_MAX)
        return false;
    drive.placement.alignmentExponent = record.bLogicalDriveAlignment;
    drive.placement.dataOffset = offset;
    return true;
}

// A rewritten logical drive keeps its position in its array; a new one, or one moved to
// another array, goes before the first logical drive that starts after it, so that one
// created in the free space between two others lies between them. The array's logical drives
// are pinned to their data offsets by then.
void placeLogicalDrive(ArrayDescription& array, LogicalDriveDescription drive, const std::optional<PlaceInArray>& place)
{
    auto& drives = array.logicalDrives;
    // The position may equal the list's size: a logical drive that was last in its array has just
    // been taken out and goes back at the end.
    const bool staying = place && place->array == array.name && place->position <= drives.size();
    if (staying) {
        drives.insert(drives.begin() + static_cast<std::ptrdiff_t>(place->position), std::move(drive));
        return;
    }
    // Goes in by its data offset: with drives at 0 and 1000, one at 500 lands between them. A
    // drive with an equal offset goes after the one already there.
    const std::uint64_t offset = drive.placement.dataOffset.value_or(0);
    const auto after = std::find_if(drives.begin(), drives.end(), [&](const LogicalDriveDescription& other) {
        return other.placement.dataOffset.value_or(0) > offset;
    });
    drives.insert(after, std::move(drive));
}

// Gives every logical drive of the controller its data offset, so that changing one drive
// moves no other.
void pinDataOffsets(ControllerDescription& controller)
{
    // Has to run before drives are added, removed or reshaped, because an offset that isn't stored
    // depends on the logical drives ahead and on the array's drive count.
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives)
            drive.placement.dataOffset = dataOffsetOf(array, drive);
    }
}

// Drops each data offset that equals where the drive would start without one.
void dropDefaultDataOffsets(ControllerDescription& controller)
{
    // The counterpart of pinDataOffsets, walking each array in list order with the end of the
    // previous drive in hand. If the first drive ends at 1000, a second one at 1000 loses its
    // offset, while one at 5000 keeps it because of the gap.
    for (ArrayDescription& array : controller.arrays) {
        std::uint64_t end = 0;
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            const std::uint64_t offset = drive.placement.dataOffset.value_or(end);
            if (offset == end)
                drive.placement.dataOffset.reset();
            // The end is counted from the real offset even when that was just dropped, so the next
            // drive is compared with the right place.
            end = offset + blocksPerDrive(drive, static_cast<unsigned>(array.drives.size()));
        }
    }
}

// Every logical drive of the array starts at or after the end of the one before it.
bool placementHolds(const ArrayDescription& array)
{
    // Gaps are allowed and overlaps aren't: after a drive that covers blocks 0 to 999 the next may
    // start at 1000 or at 5000, but not at 900. An array without logical drives passes.
    std::uint64_t end = 0;
    for (const LogicalDriveDescription& drive : array.logicalDrives) {
        const std::uint64_t offset = dataOffsetOf(array, drive);
        if (offset < end)
            return false;
        end = offset + blocksPerDrive(drive, static_cast<unsigned>(array.drives.size()));
    }
    return true;
}

// Applies one configuration record to the controller in place, creating the logical drive or
// rewriting it. Some refusals come after the controller has already been altered, so a caller that
// gets false must not keep the controller it passed in.
bool configure(ControllerDescription& controller, unsigned number, const ConfigurationRecord& configuration)
{
    const LOGICAL_DRIVE_CONFIG& record = configuration.fixed;
    // Numbers start at 0, so the limit itself is already out of range.
    if (number >= limitsOf(controller).logicalDrives)
        return false;
    settleTransformations(controller);
    const std::optional<std::vector<unsigned>> dataMap = driveNumbers(configuration, ReplyMaps::DATA_DRIVES, controller);
    const std::optional<std::vector<unsigned>> spareMap = driveNumbers(configuration, ReplyMaps::SPARE_DRIVES, controller);
    // A missing result means that an extended area lies outside the record, which differs from an
    // empty list; an empty spare list is allowed.
    if (!dataMap || !spareMap)
        return false;
    const std::vector<unsigned>& data = *dataMap;
    const std::vector<unsigned>& spares = *spareMap;
    const auto missing = [](unsigned n) { return n == UINT32_MAX; };
    // The number of data bits must agree with the count the record states. Drives marked missing
    // have to be turned away here, before their numbers are used as indexes below.
    if (data.size() != record.wAssignedDrives || std::any_of(data.begin(), data.end(), missing) ||
        std::any_of(spares.begin(), spares.end(), missing))
        return false;
    // A failed drive can't be given data, so a record that heals an array has to name the
    // replacements instead.
    for (unsigned n : data) {
        if (controller.drives[n].status == "failed")
            return false;
    }
    // The level follows from the fault tolerance mode, the distribution mode and the number of
    // data drives together; a combination that gives no level is refused.
    const std::optional<RaidLevel> level =
        raidLevelOf(record.wFaultToleranceMode, record.bDataDistributionMode, static_cast<unsigned>(data.size()));
    const std::uint64_t blocks = requestedBlocks(record);
    if (!level || blocks == 0)
        return false;
    // A controller that reports no parity RAID takes no level with parity.
    if (level->parityDrives != 0 && controller.health.has("noParityRaid"))
        return false;

    // A heal first puts the new drives in the places of the failed ones; the array as it was
    // before tells what kind of change the record makes.
    const std::optional<ArrayDescription> before = arrayNamed(controller, placeOf(controller, number));
    // Comes after the copy above, because healing alters the array that the copy has to show in
    // its earlier state.
    healArrayHolding(controller, number, locationsOf(controller, data));
    LogicalDriveDescription drive;
    // Read after the heal, so the copy starts from the healed state. Settings that the record
    // doesn't carry stay as they were, and a new logical drive begins hidden.
    if (const LogicalDriveDescription* existing = logicalDriveToChange(controller, number))
        drive = *existing;
    else
        drive.visible = false;
    drive.number = number;
    drive.raid = level->name;
    // The group count is taken only for levels that have parity groups; for the rest the record's
    // value is ignored and 0 is stored.
    drive.roles.parityGroups = level->parityGroups ? record.bNumberOfParityGroups : 0;
    // Needs the level and the group count to be set already, because parityGroupsOf reads them
    // from the drive.
    if (!suitsDriveCount(*level, static_cast<unsigned>(data.size()), parityGroupsOf(drive)))
        return false;
    drive.sizeBytes = blocks * BLOCK_BYTES;
    // The strip comes in blocks, 0 for the controller's default; a part of a KiB or one above
    // the largest is refused.
    const unsigned stripeBytes = record.wDistribution * BLOCK_BYTES;
    // With 512-byte blocks, 512 blocks are 262144 bytes or 256 KiB and pass, 3 blocks are 1536
    // bytes and are refused, and 4096 blocks are 2048 KiB, above the largest.
    if (stripeBytes % 1024 != 0 || stripeBytes / 1024 > LARGEST_STRIPE_KIB)
        return false;
    drive.stripeKiB = stripeBytes != 0 ? stripeBytes / 1024 : DEFAULT_STRIPE_KIB;
    takeVolumeRecord(drive, record);
    takeSplitMirrorMarks(drive, record);
    // An identifier is made up only when the drive has none, so a rewritten logical drive keeps
    // the one the host already knows it by.
    if (drive.uniqueId.empty())
        drive.uniqueId = toHex(logicalDriveIdentifier(controller, drive));
    if (!takePlacement(drive, record))
        return false;
    // Taken before the drive leaves its array, since both the array's name and the position are
    // lost afterwards.
    const std::optional<PlaceInArray> place = placeOf(controller, number);
    // From here on the stored offsets hold the neighbours still while the drive is taken out and
    // put back, and placeLogicalDrive can sort by them.
    pinDataOffsets(controller);
    if (!reshapeArray(controller, place, locationsOf(controller, data)))
        return false;
    // The drive leaves its array for the time of the change; the array it lands in is found by
    // its drives, so one it keeps alone stays in its place with its name.
    takeOutLogicalDrive(controller, number);
    // After a reshape the array already has exactly these drives, so it is found again, even if it
    // is empty for the moment. A new array is made only for drives that are unassigned.
    ArrayDescription* array = arrayFor(controller, locationsOf(controller, data));
    const std::vector<std::string> spareLocations = locationsOf(controller, spares);
    if (array == nullptr || !sparesFree(controller, spareLocations, *array))
        return false;
    // The record's spares replace the array's list rather than adding to it, so a record without
    // spares clears them for each logical drive that shares the array.
    array->spares = spareLocations;
    placeLogicalDrive(*array, drive, place);
    dropEmptyArrays(controller);
    const bool fits = placementHolds(*array) && blocksUsedPerDrive(*array) <= smallestDriveBlocks(controller, array->drives);
    // The pinned offsets were needed only during the change; taking the default ones out again
    // leaves the machine description as short as it was.
    dropDefaultDataOffsets(controller);
    // Gets the copy made before the heal, since the kind of change can't be told from the
    // controller as it is now.
    return fits && beginTransformation(controller, before, number);
}

// A changed machine the loader would refuse (a level its array's new drive count does not
// suit, say) is refused, so that the file always loads.
bool stillConsistent(const ControllerDescription& controller)
{
    // Runs the loader's own consistency check on the changed controller, so that the rules live in
    // one place.
    ReadProblem problem;
    checkControllerConsistency(controller, problem);
    return !problem.found();
}

} // namespace

// Describes the controller as a whole: identity, limits, features and the maps of its devices. The
// reply has a fixed structure, then the extended areas, then zero padding for controllers set to
// report a longer length.
CommandOutcome identifyController(const ControllerDescription& controller, const LegacyCommand& command)
{
    const std::vector<LogicalDriveAt> drives = logicalDrivesOf(controller);
    IDENTIFY_CONTROLLER reply{};
    const auto count = static_cast<unsigned>(drives.size());
    // The byte stops at 255 while the 16-bit count below carries the full number: 300 logical
    // drives give 255 here and 300 there.
    reply.bConfiguredLogicalDrives = static_cast<std::uint8_t>(count < 0xFF ? count : 0xFF);
    reply.wExtendedLogicalUnitCount = static_cast<std::uint16_t>(count);
    reply.dwConfigurationSignature = 0x5A000000 | static_cast<std::uint32_t>(controller.slot);
    Bytes::putText(reply.sRAMFirmwareRev, controller.firmware);
    Bytes::putText(reply.sROMFirmwareRev, controller.firmware);
    reply.cMarketingRevision = MARKETING_REVISION;
    // Swaps the two 16-bit halves of the board number: 0x12345678 goes out as 0x56781234.
    reply.dwBoardID = controller.boardId << 16 | controller.boardId >> 16;
    describeEnclosureAddressing(reply, controller);
    const ModelLimits& limits = limitsOf(controller);
    reply.bMoreControllerFlags = controller.isSas() ? SAS_SUPPORTED : 0;
    reply.wMaximumLogicalDevicesSupported = word(limits.logicalDrives);
    reply.wMaximumPhysicalDevicesSupported = word(limits.physicalDrives);
    reply.wMaximumPhysicalDrivesPerLogicalUnit = word(limits.physicalDrives);
    reply.dwYetMoreControllerFlags = controller.isSas() ? EXTENDED_REPORT_FLAGS : 0;
    reply.wMaximumRAID01StripeSize = LARGEST_STRIPE_KIB;
    reply.wMaximumRAID45StripeSize = LARGEST_STRIPE_KIB;
    reply.wMaximumRAID6StripeSize = LARGEST_STRIPE_KIB;
    reply.bPCISlot = static_cast<std::uint8_t>(controller.slot);
    reply.bCacheBatteryCount = static_cast<std::uint8_t>(controller.battery.count);
    reply.wTotalAvailableMemorySize = static_cast<std::uint16_t>(controller.cache.sizeMiB);
    reply.bPercentWriteCache = static_cast<std::uint8_t>(controller.cache.writePercent);
    reply.dwFixedStructureLength = sizeof reply;
    Bytes::putText(reply.sVendorID, "TARSEL");
    Bytes::putText(reply.sProductID, controller.model);
    describeControllerFeatures(reply, controller);
    describeTuningSupport(reply, controller);
    describeCacheSwitchSupport(reply, controller);
    ExtendedReply extended(reply, limits, offsetof(IDENTIFY_CONTROLLER, reserved1));
    // The external drives map is added but gets no bits here, so it is present and empty.
    for (const MapPlaces& map : {ReplyMaps::PRESENT_DRIVES, ReplyMaps::EXTERNAL_DRIVES, ReplyMaps::NON_DISK_DEVICES})
        extended.add(map);
    // A drive's index is its bit number. Failed and unreadable drives are included, since present
    // here means listed in the machine description.
    for (std::size_t n = 0; n < controller.drives.size(); ++n)
        extended.setBit(ReplyMaps::PRESENT_DRIVES, static_cast<unsigned>(n));
    for (unsigned n = 0; n < controller.tapes.size(); ++n)
        extended.setBit(ReplyMaps::NON_DISK_DEVICES, tapeNumber(controller, n));
    std::string whole = extended.finish(offsetof(IDENTIFY_CONTROLLER, dwTotalStructureLength));
    // A controller that reports a longer reply: the bytes past its structure and areas are zero.
    if (controller.identifyLength > whole.size()) {
        whole.resize(controller.identifyLength, '\0');
        // finish wrote the total length before the padding was added, so the field is written
        // again with the longer size.
        const auto total = static_cast<std::uint32_t>(whole.size());
        std::memcpy(whole.data() + offsetof(IDENTIFY_CONTROLLER, dwTotalStructureLength), &total, sizeof total);
    }
    return ::Simulator::reply(whole, command);
}

// A unit without a logical drive is answered with a record of zeros and not with a refusal, so the
// host has to tell from the contents that nothing is there.
CommandOutcome identifyLogicalDrive(const ControllerDescription& controller, const LegacyCommand& command)
{
    IDENTIFY_LOGICAL_DRIVE reply{};
    if (const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, command.unit)) {
        const std::uint64_t blocks = logicalDriveBlocks(*at->drive);
        reply.wBlockSize = BLOCK_BYTES;
        // Stops at the largest 32-bit value for larger volumes; qwBigBlocksInLogicalDrive below
        // has the true count.
        reply.dwBlocksOnVolume = blocks > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<std::uint32_t>(blocks);
        fillGeometry(reply.logicalDriveParamTable, blocks, sectorsPerTrackOf(*at->drive));
        // The lookup isn't checked, so the stored level name must be a known one; configure writes
        // only names that come from a level it found.
        reply.bFaultToleranceMode = static_cast<std::uint8_t>(raidLevelNamed(at->drive->raid)->faultTolerance);
        reply.dwVolumeIdentifier = volumeIdentifierOf(*at->drive);
        Bytes::putText(reply.sVolumeLabel, at->drive->label, '\0');
        reply.qwBigBlocksInLogicalDrive = blocks;
        // Copies 16 bytes whatever the length of the identifier, so the identifier must never be
        // shorter than that.
        std::memcpy(reply.bPage83Identifier, logicalDriveIdentifier(controller, *at->drive).data(), 16);
    }
    return ::Simulator::reply(reply, command);
}

// Also serves external logical drives, which belong to a remote controller. In that case the drive
// is described against the controller that holds it, while the limits stay those of the controller
// that was asked.
CommandOutcome logicalDriveStatus(const ControllerDescription& controller, const LegacyCommand& command)
{
    LOGICAL_DRIVE_STATUS reply{};
    // Set before the lookup, so this value stands when the unit names no logical drive.
    reply.bUnitStatus = 2;
    const ModelLimits& limits = limitsOf(controller);
    reply.wMaximumPhysicalDevicesSupported = word(limits.physicalDrives);
    reply.dwFixedStructureLength = sizeof reply;
    const std::optional<std::pair<const ControllerDescription*, LogicalDriveAt>> target = statusTarget(controller, command);
    if (target) {
        describeVolumeProgress(reply, *target->first, target->second);
        describeVolumeHold(reply, *target->second.drive);
    }
    ExtendedReply extended(reply, limits, offsetof(LOGICAL_DRIVE_STATUS, reserved1));
    // Added for an unknown unit as well, so the reply has the same layout with empty maps.
    for (const MapPlaces& map : {ReplyMaps::FAILED_DRIVES, ReplyMaps::REMAP_COUNTS, ReplyMaps::REPLACEMENT_DRIVES,
                                 ReplyMaps::ACTIVE_SPARES, ReplyMaps::SPARE_TO_REPLACE, ReplyMaps::REPLACED_MARKED_OK,
                                 ReplyMaps::REDUNDANT_PATH_FAILURES})
        extended.add(map);
    if (target) {
        const auto& [holder, at] = *target;
        // Looks at the array's data drives only; a failed spare sets no bit. The numbers are those
        // of the holding controller, which for an external drive isn't the one the command went
        // to.
        for (const std::string& location : at.array->drives) {
            const std::optional<unsigned> number = driveNumberAt(*holder, location);
            if (number && holder->drives[*number].status == "failed")
                extended.setBit(ReplyMaps::FAILED_DRIVES, *number);
        }
    }
    return ::Simulator::reply(extended.finish(offsetof(LOGICAL_DRIVE_STATUS, dwTotalStructureLength)), command);
}

// Enclosure devices, tapes and disks share one number range, so the number is tried as each kind
// in turn and is refused only when none has it.
CommandOutcome identifyPhysicalDrive(const ControllerDescription& controller, const LegacyCommand& command)
{
    const unsigned number = addressedDrive(controller, command);
    if (const std::optional<EnclosureDevices::Device> device = EnclosureDevices::deviceNumbered(controller, number)) {
        PHYSICAL_DRIVE_STATUS reply{};
        EnclosureDevices::describe(reply, controller, *device);
        return ::Simulator::reply(reply, command);
    }
    if (const std::optional<unsigned> tape = tapeNumbered(controller, number)) {
        PHYSICAL_DRIVE_STATUS reply{};
        describeTape(reply, controller.tapes[*tape], number);
        return ::Simulator::reply(reply, command);
    }
    if (number >= controller.drives.size())
        return invalidCommand();
    const PhysicalDriveDescription& drive = controller.drives[number];
    PHYSICAL_DRIVE_STATUS reply{};
    // Splits the number into a bus of 16 places and a place on it: drive 35 is bus 2, ID 3.
    reply.bSCSIBus = static_cast<std::uint8_t>(number / 16);
    reply.bSCSIID = static_cast<std::uint8_t>(number % 16);
    Bytes::putText(reply.sPhysicalPort, drive.port);
    reply.bPhysicalBox = static_cast<std::uint8_t>(drive.box);
    reply.bPhysicalBay = static_cast<std::uint8_t>(drive.bay);
    // The place fields have to be filled before this point, because an unreadable drive still
    // sends them, together with an error status. A host that ignores the data on errors loses the
    // bay.
    if (drive.conditions.unreadable) {
        // The controller knows where the drive sits but cannot read it.
        CommandOutcome outcome = ::Simulator::reply(reply, command);
        outcome.commandStatus = ControllerStatus::INVALID_COMMAND;
        return outcome;
    }
    reply.wBlockSize = BLOCK_BYTES;
    const std::uint64_t blocks = drive.sizeBytes / BLOCK_BYTES;
    reply.dwTotalBlocks = blocks > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<std::uint32_t>(blocks);
    reply.qwBIGTotalBlockCount = blocks;
    Bytes::putText(reply.sDriveModel, drive.model);
    Bytes::putText(reply.sDriveSerialNumber, drive.serialNumber);
    bool spare = false;
    // A drive that no array holds leaves the flags at 0.
    if (arrayHolding(controller, drive.location(), spare) != nullptr)
        reply.bMoreDeviceFlags = spare ? SPARE_DRIVE_FLAG : DATA_DRIVE_FLAG;
    reply.bLastFailureReason = lastFailureReason(drive);
    // A solid state drive reports 0, a SAS drive 10000 and any other type 7200.
    reply.dwRPM = drive.type == "ssd" ? 0 : (drive.type == "sas" ? 10000 : 7200);
    const std::string wwid = driveWorldWideId(drive);
    // Copies as many bytes as the identifier has, so it must not be longer than the reply's field.
    std::memcpy(reply.bWWID, wwid.data(), wwid.size());
    describeDriveHealth(reply, drive);
    describeDriveConditions(reply, drive.conditions);
    reply.bSanititzeEraseSupport = sanitizeSupportByte(drive.conditions.sanitize);
    describeConfigurationArea(reply, controller);
    return ::Simulator::reply(reply, command);
}

// The reading side of configure: the same record, filled from the logical drive and its array. A
// field added to one side usually needs its match on the other, or a record sent back unchanged
// would alter the drive.
CommandOutcome senseConfiguration(const ControllerDescription& controller, const LegacyCommand& command)
{
    LOGICAL_DRIVE_CONFIG reply{};
    const ModelLimits& limits = limitsOf(controller);
    reply.dwFixedStructureLength = sizeof reply;
    reply.wMaximumPhysicalDevicesSupported = word(limits.physicalDrives);
    reply.wMaximumPhysicalDrivesPerLogicalUnit = word(limits.physicalDrives);
    const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, command.unit);
    // Built on demand, because the reply is wrapped at two moments: at once for a unit without a
    // logical drive, and after the fields are filled for one that exists.
    const auto extendedOf = [&] {
        ExtendedReply extended(reply, limits, offsetof(LOGICAL_DRIVE_CONFIG, reserved5));
        extended.add(ReplyMaps::DATA_DRIVES);
        extended.add(ReplyMaps::SPARE_DRIVES);
        return extended;
    };
    constexpr std::uint32_t totalLength = offsetof(LOGICAL_DRIVE_CONFIG, dwTotalStructureLength);
    // An absent logical drive gets the limits and empty maps but no assigned drives, which a host
    // can tell from a real one.
    if (!at)
        return ::Simulator::reply(extendedOf().finish(totalLength), command);
    const LogicalDriveDescription& drive = *at->drive;
    const ArrayDescription& array = *at->array;
    const auto count = static_cast<unsigned>(array.drives.size());
    const RaidLevel level = *raidLevelNamed(drive.raid);
    const unsigned groups = parityGroupsOf(drive);
    const std::uint64_t blocks = logicalDriveBlocks(drive);
    describeVolumeRecord(reply, drive);
    reply.bDataDistributionMode = level.distributionMode;
    reply.bNumberOfParityGroups = static_cast<std::uint8_t>(level.parityGroups ? groups : 0);
    reply.wPhysicalDrives = static_cast<std::uint16_t>(count);
    reply.wAssignedDrives = static_cast<std::uint16_t>(count);
    reply.wFaultToleranceMode = level.faultTolerance;
    // What is left of the drive count after the data share: if 3 of 4 drives' worth of space holds
    // data, this is 1.
    reply.wDrivesConsumedForFaultTolerance = static_cast<std::uint16_t>(count - dataDrives(level, count, groups));
    reply.qwBigBlocksInLogicalDrive = blocks;
    reply.wBlockSize = BLOCK_BYTES;
    fillGeometry(reply.logicalDriveParamTable, blocks, sectorsPerTrackOf(drive));
    // The inverse of the conversion in configure: KiB become blocks, so 256 KiB with 512-byte
    // blocks is 512.
    reply.wDistribution = static_cast<std::uint16_t>(drive.stripeKiB * 1024 / BLOCK_BYTES);
    const std::uint64_t offset = dataOffsetOf(array, drive);
    const std::uint64_t perDrive = blocksPerDrive(drive, count);
    // An offset too large for 32 bits goes out as 0xFFFFFFFF, the value that sends takePlacement
    // to the extended field below.
    reply.dwDataOffset = static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, 0xFFFFFFFF));
    reply.qwExtendedOffsetToData = offset;
    reply.dwBlocksOnVolume = static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks, 0xFFFFFFFF));
    reply.dwBlocksPerDrive = static_cast<std::uint32_t>(std::min<std::uint64_t>(perDrive, 0xFFFFFFFF));
    reply.qwExtendedBlocksPerDrive = perDrive;
    reply.bLogicalDriveAlignment = static_cast<std::uint8_t>(drive.placement.alignmentExponent);
    describeCaching(reply, controller, drive);
    describeSplitMirror(reply, drive);
    ExtendedReply extended = extendedOf();
    putMap(extended, ReplyMaps::DATA_DRIVES, controller, array.drives);
    putMap(extended, ReplyMaps::SPARE_DRIVES, controller, array.spares);
    return ::Simulator::reply(extended.finish(totalLength), command);
}

CommandOutcome subsystemInformation(const ControllerDescription& controller, const LegacyCommand& command)
{
    SUBSYSTEM_PARAMETERS reply{};
    reply.bControllerSlotNumber = static_cast<std::uint8_t>(controller.slot);
    Bytes::putText(reply.sChassisSerialNumber, controller.serialNumber, '\0');
    Bytes::putText(reply.sControllerSerialNumber, controller.serialNumber, '\0');
    if (controller.cache.sizeMiB != 0)
        Bytes::putText(reply.sCacheSerialNumber, "C" + controller.serialNumber, '\0');
    // The ports in name order, each once; the names stay the drives' own.
    std::set<std::string_view> ports;
    // The set holds views of the drives' own strings, so the controller must stay unchanged while
    // it is in use. Several drives on one port give a single entry, and drives without a port name
    // give none.
    for (const PhysicalDriveDescription& drive : controller.drives) {
        if (!drive.port.empty())
            ports.insert(drive.port);
    }
    unsigned place = 0;
    for (const std::string_view port : ports) {
        // The last letter of the name decides: 1I is internal, and 1E, like any other ending, is
        // external.
        const bool internal = !port.empty() && port.back() == 'I';
        // A reference to the reply's own counter, so it is both the index of the next free entry
        // and the number the host reads.
        auto& count = internal ? reply.bInternalPortCount : reply.bExternalPortCount;
        // Each kind has room for 8 ports. Further ones are left out, and they use up no address
        // either.
        if (count >= 8)
            continue;
        Bytes::putText((internal ? reply.internalPortInfo : reply.externalPortInfo)[count].sPhysicalPort, std::string(port));
        // Addresses run on across both kinds in name order: ports 1I, 2E and 2I get the base
        // address plus 0, 1 and 2.
        if (controller.isSas())
            putSasAddress((internal ? reply.additionalInternalPortInfo : reply.additionalExternalPortInfo)[count],
                          portSasAddress(controller, place++));
        ++count;
    }
    Bytes::putText(reply.sProductID, controller.model);
    describeTemperatures(reply, controller);
    describeSubsystemNames(reply, controller);
    reply.dwTotalStructureLength = sizeof reply;
    return ::Simulator::reply(reply, command);
}

// The cache sizes come from cacheWords, the same numbers setCache later compares with, so any
// change to their rounding has to reach both.
CommandOutcome cacheConfiguration(const ControllerDescription& controller, const LegacyCommand& command)
{
    CACHE_CONFIG_STATUS reply{};
    const unsigned size = controller.cache.sizeMiB;
    const CacheWords words = cacheWords(controller.cache);
    reply.bMemorySizeShiftFactor = words.shift;
    reply.wTotalMemorySize = words.total;
    reply.wTotalAvailableMemorySize = words.total;
    reply.wReadCacheSize = words.read;
    reply.wWriteCacheSize = words.write;
    reply.bPercentReadCache = static_cast<std::uint8_t>(controller.cache.readPercent);
    reply.bPercentWriteCache = static_cast<std::uint8_t>(controller.cache.writePercent);
    reply.bDefaultPercentReadCache = 25;
    reply.bDefaultPercentWriteCache = 75;
    reply.bBoardPresent = size != 0 ? 1 : 0;
    describeCacheCondition(reply, controller);
    reply.wBatteryCount = static_cast<std::uint16_t>(controller.battery.count);
    // One low bit per battery: 2 batteries give binary 11, which is 3, and none gives 0.
    reply.wInstalledBatteries = static_cast<std::uint16_t>((1U << controller.battery.count) - 1);
    // One bit per fully charged battery.
    reply.wBatteryStatus = controller.battery.status == "ok" ? reply.wInstalledBatteries : 0;
    // A status other than ok or failed leaves both the charged and the failed map empty, while the
    // installed map still shows the batteries.
    reply.wFailedBatteries = controller.battery.status == "failed" ? reply.wInstalledBatteries : 0;
    reply.wMaximumLogicalDevicesSupported = word(limitsOf(controller).logicalDrives);
    reply.dwFixedStructureLength = sizeof reply;
    describeTuning(reply, controller);
    describeSettings(reply, controller);
    describeCacheUseFlag(reply, controller);
    describeCacheSwitches(reply, controller);
    ExtendedReply extended(reply, limitsOf(controller), offsetof(CACHE_CONFIG_STATUS, reserved1));
    extended.add(ReplyMaps::CACHE_DISABLED);
    describeCacheUseMap(extended, controller);
    return ::Simulator::reply(extended.finish(offsetof(CACHE_CONFIG_STATUS, dwTotalStructureLength)), command);
}

// Reports the controller's redundancy state with the current and the preferred ownership of its
// logical drives. The two maps are added to the reply first and then filled by
// describeLunOwnership.
CommandOutcome redundantParameters(const ControllerDescription& controller, const LegacyCommand& command)
{
    REDUNDANT_CONTROLLER_PARAMETERS reply{};
    Bytes::putText(reply.sCurrentControllerIdentifier, controller.serialNumber, '\0');
    const ModelLimits& limits = limitsOf(controller);
    reply.wMaximumLogicalDevicesSupported = word(limits.logicalDrives);
    reply.dwFixedStructureLength = sizeof reply;
    describeRedundancy(reply, controller);
    ExtendedReply extended(reply, limits, offsetof(REDUNDANT_CONTROLLER_PARAMETERS, reserved1));
    extended.add(ReplyMaps::CURRENT_OWNERSHIP);
    extended.add(ReplyMaps::PREFERRED_OWNERSHIP);
    describeLunOwnership(extended, controller);
    return ::Simulator::reply(extended.finish(offsetof(REDUNDANT_CONTROLLER_PARAMETERS, dwTotalStructureLength)),
                              command);
}

CommandOutcome readLogicalDrive(const ControllerDescription& controller, const LegacyCommand& command)
{
    const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, command.unit);
    const std::uint32_t count = command.transferLength;
    // Both the byte count and the end block are worked out in 64 bits. In 32 bits, 0x800000 blocks
    // of 512 bytes would come to 0, and an address near the top would wrap round to a small end;
    // either would pass the test.
    if (!at || command.length < static_cast<std::uint64_t>(count) * BLOCK_BYTES ||
        command.address + static_cast<std::uint64_t>(count) > logicalDriveBlocks(*at->drive))
        return invalidCommand();
    readBlocks(at->drive->blocks, command.address, count, command.data);
    CommandOutcome outcome;
    // Can't overflow, since the test above showed that this many bytes fit the command's 32-bit
    // length.
    outcome.transferred = count * BLOCK_BYTES;
    return outcome;
}

// The low byte of the position is the top byte of the address. A SAS controller adds bits 8 to 15
// of the unit: address 0x05000000 with unit 0x0100 is position 0x105, or 261. Others use 7 bits,
// so a top byte of 0x85 means 5.
unsigned passThroughInquiryPosition(const ControllerDescription& controller, const LegacyCommand& command)
{
    const unsigned low = command.address >> 24;
    return controller.isSas() ? (low | (command.unit & 0xFF00)) : (low & 0x7F);
}

// Pass-through special inquiry of the device at a position of the controller's tape map (or
// drive map): its standard inquiry and its device type.
CommandOutcome passThroughSpecialInquiry(const ControllerDescription& controller, const LegacyCommand& command)
{
    const unsigned position = passThroughInquiryPosition(controller, command);
    PASS_THROUGH_SPECIAL_INQUIRY reply{};
    reply.dwNumberInquiryCommands = 3;
    std::string model;
    // Tapes are tried before disks, and a position that is neither is refused.
    if (const std::optional<unsigned> tape = tapeNumbered(controller, position)) {
        const TapeDriveDescription& described = controller.tapes[*tape];
        model = described.model;
        reply.standardInquiryResponse.deviceInfo[0] = tapePeripheralType(described);
        const std::string mark = tapeModeMark(described);
        // The mark's own length is copied, so it must fit the vendor specific field.
        std::memcpy(reply.standardInquiryResponse.bVendorSpecific2, mark.data(), mark.size());
        reply.deviceInformationResponse.bDeviceType = TAPE_DEVICE;
        Bytes::putText(reply.deviceInformationResponse.sSerialNumber, described.serialNumber, '\0');
        Bytes::putText(reply.standardInquiryResponse.sProductRevisionLevel, tapeRevision(described));
        Bytes::putText(reply.tarselInquiryResponse.sVendorID, model.substr(0, model.find(' ')));
        Bytes::putText(reply.tarselInquiryResponse.sProductID, tapeProductId(described));
        Bytes::putText(reply.tarselInquiryResponse.sProductRevisionLevel, tapeRevision(described));
    } else if (position < controller.drives.size()) {
        model = controller.drives[position].model;
    } else {
        return invalidCommand();
    }
    // The model's first word is the vendor and the rest the product. A model without a space is
    // taken as a product of its own with the vendor ATA.
    const std::size_t space = model.find(' ');
    Bytes::putText(reply.standardInquiryResponse.sVendorID, space == std::string::npos ? "ATA" : model.substr(0, space));
    Bytes::putText(reply.standardInquiryResponse.sProductID, space == std::string::npos ? model : model.substr(space + 1));
    return ::Simulator::reply(reply, command);
}

// ---- Writes: each changes the controller of a freshly read machine, or refuses.

CommandOutcome setConfiguration(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    // The length is tested before the copy, which reads the whole fixed record from the buffer.
    if (command.length < sizeof(LOGICAL_DRIVE_CONFIG))
        return invalidCommand();
    ConfigurationRecord record{{}, command.data, command.length};
    std::memcpy(&record.fixed, command.data, sizeof record.fixed);
    // A record that assigns no drives is a request to delete the logical drive and takes its own
    // path.
    if (record.fixed.wAssignedDrives == 0)
        return deleteLogicalDriveConfiguration(store, path, command);
    // The consistency check runs only when configure succeeds, and on the controller as configure
    // left it. Both results must be good for the change to be accepted.
    const auto change = [&](ControllerDescription& controller) {
        return acceptedIf(configure(controller, command.unit, record) && stillConsistent(controller));
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

// Change Configuration rewrites a logical drive the controller has; it neither creates nor
// deletes one.
CommandOutcome changeConfiguration(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const ControllerDescription* controller = controllerAt(store.machine(), path);
    // The null test has to come before the lookup, which dereferences the controller.
    if (command.length < sizeof(LOGICAL_DRIVE_CONFIG) || controller == nullptr ||
        !logicalDriveNumbered(*controller, command.unit))
        return invalidCommand();
    LOGICAL_DRIVE_CONFIG record;
    std::memcpy(&record, command.data, sizeof record);
    // Passed on, such a record would make setConfiguration delete the logical drive, which this
    // command must not do.
    if (record.wAssignedDrives == 0)
        return invalidCommand();
    return setConfiguration(store, path, command);
}

CommandOutcome setCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.length < sizeof(CACHE_CONFIG_STATUS))
        return invalidCommand();
    CACHE_CONFIG_STATUS record;
    std::memcpy(&record, command.data, sizeof record);
    // The two shares may leave part of the cache unused, but together they can't pass 100 percent.
    if (record.bPercentReadCache + record.bPercentWriteCache > 100)
        return invalidCommand();
    const auto change = [&](ControllerDescription& controller) {
        if (!takeCacheUse(controller, command.data, command.length))
            return Write::refused;
        // The host states the split twice, as sizes and as percentages, and sizes that differ from
        // the reported ones win. At 2048 MiB split 25/75, a record with 1024 and 1024 is taken by
        // size, while one that keeps 512 and 1536 but says 50/50 is taken by percentage.
        const CacheWords reported = cacheWords(controller.cache);
        if (record.wReadCacheSize != reported.read || record.wWriteCacheSize != reported.write) {
            takeCacheSizes(controller.cache, record.wReadCacheSize, record.wWriteCacheSize, reported.total);
        } else {
            controller.cache.readPercent = record.bPercentReadCache;
            controller.cache.writePercent = record.bPercentWriteCache;
        }
        takeCacheSwitches(controller, record);
        return Write::changed;
    };
    return writeThrough(store, path, change, CommandOutcome{});
}

CommandOutcome writeLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    // The drive is looked up and its bounds are tested inside the change, on the controller that
    // will be written, not on an earlier copy.
    const auto change = [&](ControllerDescription& controller) {
        LogicalDriveDescription* drive = logicalDriveToChange(controller, command.unit);
        const std::uint32_t count = command.transferLength;
        // The same bounds as in readLogicalDrive, also worked out in 64 bits, so a block that can
        // be written can be read back.
        if (drive == nullptr || command.length < static_cast<std::uint64_t>(count) * BLOCK_BYTES ||
            command.address + static_cast<std::uint64_t>(count) > logicalDriveBlocks(*drive))
            return Write::refused;
        return changedIf(writeBlocks(drive->blocks, command.address, count, command.data));
    };
    return writeThrough(store, path, change, CommandOutcome{});
}

// The SAS address of a SAS-family controller's port by its place in the reply: the machine
// file's address counted on, else an address of the maker's NAA 5 form hashed from the serial
// number (FNV-1a), so that every controller has its own.
std::uint64_t portSasAddress(const ControllerDescription& controller, unsigned place)
{
    constexpr std::uint64_t NAA_FIVE = 0x5000000000000000ULL;
    constexpr std::uint64_t BELOW_NAA = 0x0FFFFFFFFFFFFF00ULL;
    // An address of 0 means that the machine description gives none, and one is then derived from
    // the serial number, the same on each call.
    std::uint64_t base = controller.sasAddress;
    if (base == 0) {
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        // Read as unsigned char, so that a byte above 0x7F isn't sign-extended into the upper bits
        // of the hash.
        for (unsigned char c : controller.serialNumber)
            hash = (hash ^ c) * 0x100000001B3ULL;
        // The mask clears the top digit for the 5 and the low byte for counting places. A hash of
        // 0xABCDEF0123456789 gives 0x5BCDEF0123456700, and place 3 ends in 03.
        base = NAA_FIVE | (hash & BELOW_NAA);
    }
    return base + place;
}

} // namespace Simulator
