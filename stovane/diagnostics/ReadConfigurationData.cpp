#include "diagnostics/ReadConfigurationData.h"

#include "commands/BlockReadCommands.h"
#include "commands/ControllerCommand.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "diagnostics/ConfigurationArea.h"
#include "diagnostics/UnreadStructureMarks.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/DumpRecord.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"
#include "schema/PhysicalDrive.h"
#include "transport/CommandStatus.h"
#include "transport/LowLevelStatus.h"
#include "transport/SenseData.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace Operations {

// The read is made of the diagnostics' configuration-area reader and dump records.
using namespace Diagnostics;

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace MAVEReasons = Interface::MAVEMod::UnavailableOperationReason;
namespace DiagnosticReasons = Interface::DiagnosticMod::UnavailableOperationReason;

constexpr char STRUCTURE_NAME[] = "CONFIGURATION_DATA";
constexpr char DEVICE_NUMBER_MEMBER[] = "wDeviceNumber";
constexpr char DEVICE_NUMBER_TYPE[] = "WORD []";
constexpr char SIGNATURE_MEMBER[] = "sRISSignature";
constexpr char SIGNATURE_TYPE[] = "char []";
constexpr char BUFFER_MEMBER[] = "bBuffer";
constexpr char BUFFER_TYPE[] = "BYTE []";

// Where the Identify Controller reply keeps the drive-present maps.
constexpr std::size_t BIG_DRIVE_PRESENT_MAP = 54;
constexpr std::size_t BIG_DRIVE_PRESENT_MAP_BYTES = 16;
constexpr std::size_t EXTENDED_DRIVE_PRESENT_MAP_OFFSET = 162;
constexpr std::uint16_t FIXED_MAP_DRIVES = 128;

// An area of a multiple of this many blocks is read this many blocks at a time, any other
// one block at a time.
constexpr std::uint32_t BLOCKS_PER_LONG_READ = 8;
constexpr std::uint64_t LAST_READ10_BLOCK = 0xFFFFFFFFULL;

using DriveNumbers = Common::list<unsigned short, Common::DefaultAllocator>;
// The drives of each distinct image; the empty key holds the drives whose area was not read.
using CopyGroups = Common::map<Common::string, DriveNumbers, Common::DefaultAllocator>;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The filter of the operation: not for remote controllers, storage systems that keep no
// area, controllers of the firmware family that has none, or a device without drives.
class ReadConfigurationDataFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const DevicePtr& device) override
    {
        Core::FilterReturn result;
        if (!device) {
            result.SetUnavailable(MAVEReasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        if (device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE) ||
            keepsNoArea(*device) ||
            device->HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                             Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV) ||
            !device->HasAttribute(Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) {
            result.SetUnavailable(MAVEReasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        if (Common::toNumber<unsigned short>(device->GetValueFor(Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) == 0) {
            result.SetUnavailable(DiagnosticReasons::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO);
        }
        return result;
    }

private:
    static bool keepsNoArea(const Core::Device& device)
    {
        for (const char* name : {StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_LORN_VESKA,
                                 StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF,
                                 StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF}) {
            if (device.HasAttributeAndIs(StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, name)) {
                return true;
            }
        }
        return false;
    }
};

// The drive-present map of the Identify Controller reply: on a controller of more than 128
// drives the extended map at the offset the reply names (an offset of 0 names none, and the
// fixed map serves), else the fixed map. The bytes past the reply's end are absent drives.
std::vector<std::uint8_t> drivePresentMap(const std::uint8_t* reply, std::uint32_t size, std::uint16_t maxDrives)
{
    std::size_t offset = BIG_DRIVE_PRESENT_MAP;
    std::size_t length = BIG_DRIVE_PRESENT_MAP_BYTES;
    std::uint16_t extended = 0;
    if (maxDrives > FIXED_MAP_DRIVES && size >= EXTENDED_DRIVE_PRESENT_MAP_OFFSET + sizeof extended) {
        std::memcpy(&extended, reply + EXTENDED_DRIVE_PRESENT_MAP_OFFSET, sizeof extended);
    }
    if (extended != 0) {
        offset = extended;
        length = (std::size_t{maxDrives} + 7) / 8;
    }
    if (offset >= size) {
        return {};
    }
    length = std::min<std::size_t>(length, size - offset);
    return std::vector<std::uint8_t>(reply + offset, reply + offset + length);
}

DevicePtr findDrive(Core::Device& device, unsigned short number)
{
    Core::DeviceFinder finder(device.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
    finder.AddCriterion(Core::Attribute(Common::string(Drive::ATTR_NAME_DEVICE_NUMBER),
                                        Core::AttributeValue(Common::string(std::to_string(number).c_str()))));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// What one read of the area gave: its blocks, the drive's answer that it holds no such blocks
// (the area lies where the drive has none), or nothing.
enum class BlockRead : std::uint8_t { READ, NOTHING_THERE, FAILED };

// The answer that no blocks can be read where the area would lie: the drive's check condition
// of an illegal request (past its end) or of a drive not ready (no medium to read them from),
// or a path to the drive that carries no block reads.
bool holdsNoBlocksThere(const SCSIStatus& status)
{
    const bool notReady = status.reachedDevice() && status.getSCSIStatus() == SenseData::SCSI_STATUS_CHECK_CONDITION &&
                          status.getSenseKey() == SenseData::SENSE_KEY_NOT_READY;
    return answeredNothingThere(status) || notReady || status.getLowLevelStatus() == LowLevelStatus::NOT_SUPPORTED;
}

// One read of the area, past every command cache. A reply that ends short holds bytes of
// unknown extent and counts as a failure; a failed read is marked on the drive.
template <class Read>
BlockRead sendRead(Read& read, SCSIDevice& drive, std::uint8_t opcode)
{
    read.setNoCacheStore(true);
    read.setBypassCacheLookup(true);
    const bool sent = read.execute(&drive);
    if (!sent && holdsNoBlocksThere(read)) {
        return BlockRead::NOTHING_THERE;
    }
    const ReplyConsistency::Verdict verdict = sent && read.getCommandStatus() == CommandStatus::DATA_UNDERRUN
                                                  ? ReplyConsistency::Verdict::CUT_SHORT
                                                  : ReplyConsistency::Verdict::WHOLE;
    markUnreadStructureOf(drive, CommandKind::SCSI, opcode, read, sent, verdict);
    return sent && verdict == ReplyConsistency::Verdict::WHOLE ? BlockRead::READ : BlockRead::FAILED;
}

BlockRead readBlocks(SCSIDevice& drive, std::uint64_t block, std::uint8_t* data, std::uint32_t bytes, bool sixteen)
{
    std::memset(data, 0, bytes);
    if (sixteen) {
        SCSIRead16 read(block, data, bytes);
        return sendRead(read, drive, ScsiOperationCode::READ_16);
    }
    SCSIRead10 read(static_cast<std::uint32_t>(block), data, bytes);
    return sendRead(read, drive, ScsiOperationCode::READ_10);
}

// A reply of the area that is not the drive's copy, marked on the drive.
void markNotValid(SCSIDevice& drive, bool sixteen)
{
    markUnreadStructureOf(drive, CommandKind::SCSI, sixteen ? ScsiOperationCode::READ_16 : ScsiOperationCode::READ_10,
                          SCSIStatus(), true, ReplyConsistency::Verdict::NOT_VALID);
}

// What a drive's area gave: nothing to publish (its first block holds no configuration, or a
// read of it failed), or its image: the bytes read up to where the drive holds no more
// blocks, the per-drive byte 0 cleared and, when the whole area came, its last two per-drive
// bytes too.
struct AreaImage {
    bool holdsConfiguration = true;
    Common::string image;
};

AreaImage readArea(SCSIDevice& drive, std::uint64_t start, std::uint32_t blocks)
{
    const std::uint32_t perRead = blocks % BLOCKS_PER_LONG_READ == 0 ? BLOCKS_PER_LONG_READ : 1;
    // READ(10) carries 32-bit block numbers: an area that reaches past them is read with READ(16).
    const bool sixteen = start + blocks - 1 > LAST_READ10_BLOCK;
    std::vector<std::uint8_t> buffer(std::size_t{blocks} * CONFIGURATION_BLOCK_BYTES, 0);
    std::uint32_t done = 0;
    while (done < blocks) {
        std::uint8_t* at = buffer.data() + std::size_t{done} * CONFIGURATION_BLOCK_BYTES;
        const BlockRead read = readBlocks(drive, start + done, at, perRead * CONFIGURATION_BLOCK_BYTES, sixteen);
        if (read == BlockRead::FAILED) {
            return {false, Common::string()};
        }
        if (read == BlockRead::NOTHING_THERE) {
            break;
        }
        if (done == 0 && !carriesSignatureStart(buffer.data())) {
            // A first block of other bytes than zeros is no record of any format.
            if (!isBlankBlock(buffer.data())) {
                markNotValid(drive, sixteen);
            }
            return {false, Common::string()};
        }
        done += perRead;
    }
    buffer.resize(std::size_t{done} * CONFIGURATION_BLOCK_BYTES);
    if (!buffer.empty()) {
        buffer.front() = 0;
    }
    if (done == blocks) {
        buffer[buffer.size() - 1] = 0;
        buffer[buffer.size() - 2] = 0;
    }
    return {true, Common::string(reinterpret_cast<const char*>(buffer.data()), buffer.size())};
}

// The area's place on the drive, when it can be read: a length of at least one block, no
// longer than the cap, and blocks that all have numbers.
bool readableArea(std::uint64_t start, std::uint32_t blocks)
{
    return blocks != 0 && blocks <= MAX_CONFIGURATION_AREA_BLOCKS && start <= ~std::uint64_t{0} - blocks + 1;
}

// Reads drive n's area and enters the drive in the group of its image.
void readDrive(CopyGroups& groups, Core::Device& device, TOLKDevice& controller, const DevicePtr& owner, unsigned short number)
{
    const DevicePtr found = findDrive(device, number);
    auto* drive = dynamic_cast<Schema::PhysicalDrive*>(found.get());
    if (drive == nullptr) {
        groups[Common::string()].push_back(number);
        return;
    }
    PHYSICAL_DRIVE_STATUS reply{};
    Core::OperationReturn identified(Result::ATTR_VALUE_STATUS_SUCCESS);
    Schema::PhysicalDrive::sendIdentifyPhysicalDrive(identified, device.GetSharedPtr(), &controller, number, reply);
    const std::uint64_t start = getRISStartingLBA(reply, owner);
    const std::uint32_t blocks = getRISSize(reply, owner);
    if (!identified.IsSuccess() || !readableArea(start, blocks)) {
        groups[Common::string()].push_back(number);
        return;
    }
    const AreaImage area = readArea(*drive, start, blocks);
    if (area.holdsConfiguration) {
        groups[area.image].push_back(number);
    }
}

AttributeMap memberMap(const char* name, const char* type, unsigned int size, const Common::string& value)
{
    AttributeMap map;
    map[Records::ATTR_NAME_NAME] = constantText(name);
    map[Records::ATTR_NAME_TYPE] = constantText(type);
    map[Records::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return map;
}

void publishDriveNumbers(const DumpRecord& structure, const DriveNumbers& drives)
{
    const std::vector<std::uint16_t> numbers(drives.begin(), drives.end());
    const auto size = static_cast<std::uint32_t>(numbers.size() * sizeof(std::uint16_t));
    appendRecord(structure, Records::ATTR_NAME_MEMBER,
                 memberMap(DEVICE_NUMBER_MEMBER, DEVICE_NUMBER_TYPE, size, formatWordArray(numbers.data(), &size)));
    const DumpRecord member = findStructureMember(structure, DEVICE_NUMBER_MEMBER);
    for (const std::uint16_t number : numbers) {
        AttributeMap index;
        index[Records::ATTR_NAME_VALUE] = Core::AttributeValue(number);
        index[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makePhysicalDriveAssociation(number));
        appendRecord(member, Records::ATTR_NAME_INDEX, index);
    }
}

void publishCopy(const DumpRecord& data, const Common::string& image, const DriveNumbers& drives)
{
    const DumpRecord structure = appendStructureRecord(data, STRUCTURE_NAME);
    publishDriveNumbers(structure, drives);
    if (const char* signature = imageSignature(image)) {
        const auto length = static_cast<unsigned int>(std::strlen(signature));
        appendRecord(structure, Records::ATTR_NAME_MEMBER,
                     memberMap(SIGNATURE_MEMBER, SIGNATURE_TYPE, length, Common::string(signature)));
    }
    const auto size = static_cast<std::uint32_t>(image.size());
    appendRecord(structure, Records::ATTR_NAME_MEMBER,
                 memberMap(BUFFER_MEMBER, BUFFER_TYPE, size,
                           formatByteArray(reinterpret_cast<const std::uint8_t*>(image.c_str()), &size)));
}

} // namespace

ReadConfigurationData::ReadConfigurationData() : Core::DeviceOperation(0) {}

Core::OperationReturn ReadConfigurationData::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result(Result::ATTR_VALUE_STATUS_SUCCESS);
    readFromController(result, storageSystem, storageSystem);
    return result;
}

Core::OperationReturn ReadConfigurationData::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Result::ATTR_VALUE_STATUS_SUCCESS);
    readFromController(result, controller, controller);
    return result;
}

void ReadConfigurationData::readFromController(Core::OperationReturn& result, Core::Device& device, TOLKDevice& controller)
{
    result = Core::OperationReturn(Result::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!executeCommand(identify, controller, result) || !result.IsSuccess()) {
        return;
    }
    const DevicePtr owner = Schema::findOwningController(device.GetSharedPtr());
    const std::vector<std::uint8_t> present =
        drivePresentMap(identify.data(), identify.size(), controller.getMaxPhysicalDrives());
    CopyGroups groups;
    for (std::size_t number = 0; number < present.size() * 8; ++number) {
        if ((present[number / 8] >> (number % 8) & 1) != 0) {
            readDrive(groups, device, controller, owner, static_cast<unsigned short>(number));
        }
    }
    const DumpRecord data = makeRecord(Records::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    result.PublishAttribute(Core::Attribute(Common::string(Records::ATTR_NAME_DIAGNOSTIC_DATA), Core::AttributeValue(data)));
    for (const auto& group : groups) {
        publishCopy(data, group.first, group.second);
    }
}

Common::string ReadConfigurationData::pNameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;
}

Common::shared_ptr<Core::Filter> ReadConfigurationData::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadConfigurationDataFilter);
}

} // namespace Operations
