#include "operations/config_maintenance/MirroredDriveCapability.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/topology/CommandRecord.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The reply's fixed list holds one 16-bit entry for each of the first 256 drive indexes.
constexpr std::uint32_t PAIR_TABLE_ENTRIES = 256;
constexpr std::uint32_t PAIR_INFO_SIZE = 1024;
// Three-way mirrors name the mirror group of each drive, 0 to 95.
constexpr std::uint16_t MIRROR_GROUPS = 96;
constexpr std::size_t GROUP_SIZE = 3;
constexpr std::size_t GROUP_DEFAULTS = 2;
constexpr std::uint32_t PAIR_TABLE_BYTES = 2 * PAIR_TABLE_ENTRIES;
// The length of the reply's fixed part, as the controller states it (0: not stated, all of it).
constexpr std::size_t FIXED_LENGTH_OFFSET = 520;
// An entry the reply did not fill names no drive and no group: the buffer is filled with it
// before the read, and entries beyond the stated fixed part take it.
constexpr std::uint8_t NOT_FILLED = 0xFF;
constexpr std::uint16_t NO_PARTNER = 0xFFFF;

using PairEntries = std::vector<std::uint16_t>;

// The fixed paired-drive list of the logical drive; nothing when the read fails.
std::optional<PairEntries> pairEntriesOf(const Common::shared_ptr<Core::Device>& device)
{
    auto* logicalDrive = dynamic_cast<Schema::LogicalDrive*>(device.get());
    if (logicalDrive == nullptr) {
        return std::nullopt;
    }
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> command(PAIR_INFO_SIZE);
    std::memset(command.data(), NOT_FILLED, command.size());
    command.setLogicalDriveNumber(logicalDrive->getDriveNumber());
    if (!command.execute(logicalDrive)) {
        return std::nullopt;
    }
    const ReplyView reply = replyOf(command);
    const std::uint32_t stated = reply.dword(FIXED_LENGTH_OFFSET);
    const std::uint32_t filled = stated == 0 ? PAIR_TABLE_BYTES : std::min(stated, PAIR_TABLE_BYTES);
    PairEntries entries(PAIR_TABLE_ENTRIES, NO_PARTNER);
    for (std::uint32_t drive = 0; 2 * drive + 2 <= filled; ++drive) {
        entries[drive] = reply.word(2 * drive);
    }
    return entries;
}

// The drive indexes the map holds that the fixed list covers.
std::uint32_t coveredDrives(const PhysicalDriveMap& dataDrives)
{
    return std::min(dataDrives.getMaxDrives(), PAIR_TABLE_ENTRIES);
}

CapabilityPtr driveClass(const char* cardinality)
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE), Core::AttributeValue(cardinality),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

void addDrive(const CapabilityPtr& drives, const Common::string& uniqueId, bool isDefault)
{
    drives->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(uniqueId), isDefault, false)));
}

// Walks the pairs of one logical drive from the lower drive of each. The first logical drive
// fills the table and the classes; a later one only has to agree with the table.
bool scanPairs(const PhysicalDriveMap& dataDrives, const PairEntries& entries, bool reference,
               const Common::shared_ptr<Core::Device>& controller, std::map<std::uint16_t, std::uint16_t>& pairs,
               std::vector<CapabilityPtr>& pending)
{
    PhysicalDriveMap left(dataDrives);
    for (std::uint32_t drive = 0; drive < coveredDrives(left); ++drive) {
        if (!left.isDriveSet(drive)) {
            continue;
        }
        const std::uint16_t partner = entries[drive];
        left.clearDrive(drive);
        left.clearDrive(partner);
        const auto index = static_cast<std::uint16_t>(drive);
        if (!reference) {
            const auto known = pairs.find(index);
            if (known == pairs.end() || known->second != partner) {
                return false;
            }
            continue;
        }
        pairs[index] = partner;
        const Common::string own = findPhysicalDriveUniqueID(controller, index);
        const Common::string other = findPhysicalDriveUniqueID(controller, partner);
        if (own.empty() || other.empty()) {
            continue;
        }
        const CapabilityPtr pair = driveClass(Cap::ATTR_VALUE_CARDINALITY_SINGLE);
        addDrive(pair, own, true);
        addDrive(pair, other, false);
        pending.push_back(pair);
    }
    return true;
}

using Groups = std::array<std::vector<std::uint16_t>, MIRROR_GROUPS>;

bool isMember(const Groups& groups, std::uint16_t group, std::uint16_t drive)
{
    if (group >= MIRROR_GROUPS) {
        // A drive the first logical drive entered in a group has a group in every other one.
        return std::none_of(groups.begin(), groups.end(),
                            [drive](const std::vector<std::uint16_t>& members) { return std::count(members.begin(), members.end(), drive) != 0; });
    }
    return std::count(groups[group].begin(), groups[group].end(), drive) != 0;
}

} // namespace

Common::string findPhysicalDriveUniqueID(const Common::shared_ptr<Core::Device>& start, std::uint16_t deviceNumber)
{
    const Common::string number = Common::printfText("%u", static_cast<unsigned>(deviceNumber));
    const DevicePtr drive = findFirstBelow(
        start, {{DeviceNames::ATTR_NAME_TYPE, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, number.c_str()}});
    return drive ? drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID) : Common::string();
}

bool publishMirroredDriveCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                    const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability)
{
    std::map<std::uint16_t, std::uint16_t> pairs;
    std::vector<CapabilityPtr> pending;
    bool reference = true;
    for (const Common::shared_ptr<Core::Device>& logicalDrive : logicalDrives) {
        const std::optional<PairEntries> entries = pairEntriesOf(logicalDrive);
        if (!entries || !scanPairs(dataDrives, *entries, reference, controller, pairs, pending)) {
            return false;
        }
        reference = false;
    }
    if (pending.empty()) {
        return false;
    }
    for (const CapabilityPtr& pair : pending) {
        capability.PublishCapability(pair);
    }
    return true;
}

bool publishMirroredDrivesCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                     const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability)
{
    Groups groups;
    std::size_t entered = 0;
    bool published = false;
    bool reference = true;
    for (const Common::shared_ptr<Core::Device>& logicalDrive : logicalDrives) {
        const std::optional<PairEntries> entries = pairEntriesOf(logicalDrive);
        if (!entries) {
            return false;
        }
        for (std::uint32_t drive = 0; drive < coveredDrives(dataDrives); ++drive) {
            if (!dataDrives.isDriveSet(drive)) {
                continue;
            }
            const std::uint16_t group = (*entries)[drive];
            const auto index = static_cast<std::uint16_t>(drive);
            published = true;
            if (!reference) {
                if (!isMember(groups, group, index)) {
                    return false;
                }
                continue;
            }
            if (group < MIRROR_GROUPS) {
                groups[group].push_back(index);
                ++entered;
            }
        }
        reference = false;
    }
    if (!published) {
        return false;
    }
    // Groups 0 to count / 3 - 1; a group holding fewer than three drives offers those it holds.
    for (std::size_t group = 0; group < entered / GROUP_SIZE; ++group) {
        const CapabilityPtr members = driveClass(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE);
        capability.PublishCapability(members);
        const std::size_t count = std::min(groups[group].size(), GROUP_SIZE);
        for (std::size_t member = 0; member < count; ++member) {
            addDrive(members, findPhysicalDriveUniqueID(controller, groups[group][member]), member < GROUP_DEFAULTS);
        }
    }
    return true;
}

} // namespace Operations
