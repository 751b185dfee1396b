/*
 * Turns the marks that failed reads left on devices into the text lines of the views. The
 * functions that start from a device gather its marks in an UnreadReads list, which addOnce keeps
 * to one entry per command, and linesOf then renders that list. The first mark of a command wins,
 * so the order of gathering decides both the order of the lines and which failure reason is shown.
 * The functions differ in the devices they visit (the device, its storage system, what lies below)
 * and in the commands they let through. An empty device pointer yields no lines.
 */
#include "cli/facade/UnreadInformationLines.h"

#include <algorithm>
#include <iterator>

#include "cli/facade/DeviceQueries.h"
#include "commands/TolkTraits.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "common/PrintfText.h"
#include "interface/InformationReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/LogicalDriveDiskSearch.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/OwningController.h"
#include "transport/ConcreteC5PassThroughDevice.h"

namespace Facade {

namespace {

using Operations::CommandKind;
using Operations::ReadFault;
using Operations::UnreadRead;
using Operations::UnreadReads;

// One row of the name table. The kind is part of the key because controller and SCSI commands
// number their opcodes separately, so one byte value can mean a different command in each.
struct ReadName {
    CommandKind kind;
    std::uint8_t opcode;
    // Completes the sentence "Could not read the ...", so it carries no article of its own.
    const char* what;
};

// Searched from the front by whatOf, so the first row of a kind and opcode counts. Different
// commands may share a name: READ_10 and READ_16 both read the "configuration data area". If both
// fail, two lines with that name appear, told apart by their opcodes.
constexpr ReadName READ_NAMES[] = {
    {CommandKind::CONTROLLER, IdentifyControllerTrait::OPCODE, "controller identification"},
    {CommandKind::CONTROLLER, SenseSubsystemInformationTrait::OPCODE, "subsystem information"},
    {CommandKind::CONTROLLER, SenseRedundantParameterTrait::OPCODE, "redundancy settings"},
    {CommandKind::CONTROLLER, SenseControllerCacheConfigStatusTrait::OPCODE, "cache status"},
    {CommandKind::CONTROLLER, SenseControllerParametersTrait::OPCODE, "controller parameters"},
    {CommandKind::CONTROLLER, SenseSurfaceStatusTrait::OPCODE, "surface analysis settings"},
    {CommandKind::CONTROLLER, SenseMNPStatusTrait::OPCODE, "monitor and performance delay"},
    {CommandKind::CONTROLLER, SenseLogicalDriveConfigurationTrait::OPCODE, "logical drive configuration"},
    {CommandKind::CONTROLLER, IdentifyLogicalDriveTrait::OPCODE, "logical drive identification"},
    {CommandKind::CONTROLLER, MirrorDrivePairInfoTrait::OPCODE, "mirror and parity groups"},
    {CommandKind::CONTROLLER, SenseDriveEraseProgressTrait::OPCODE, "erase progress"},
    {CommandKind::CONTROLLER, SenseBusParametersTrait::OPCODE, "storage enclosures"},
    {CommandKind::SCSI, ScsiOperationCode::INQUIRY, "device identification"},
    {CommandKind::CONTROLLER, PassThroughSpecialInquiryTrait::OPCODE, "tape drive identification"},
    {CommandKind::CONTROLLER, SenseLogicalDriveStatusTrait::OPCODE, "logical drive status"},
    {CommandKind::CONTROLLER, ReadVolumeProfileDataTrait::OPCODE, "volume profile data"},
    {CommandKind::CONTROLLER, IdentifyPhysicalDriveTrait::OPCODE, "physical drive identification"},
    {CommandKind::CONTROLLER, GetSerialSCSIPhysicalDriveErrorLogTrait::OPCODE, "physical drive error log"},
    {CommandKind::CONTROLLER, SenseMaintenanceTrait::OPCODE, "maintenance operation"},
    {CommandKind::CONTROLLER, SenseMNPViolationsTrait::OPCODE, "monitor and performance violations"},
    {CommandKind::CONTROLLER, SenseMNPStatisticsTrait::OPCODE, "monitor and performance statistics"},
    {CommandKind::CONTROLLER, MNPParameterControlTrait::OPCODE, "monitor and performance parameters"},
    {CommandKind::CONTROLLER, SenseExpansionAbilityTrait::OPCODE, "expansion ability"},
    {CommandKind::CONTROLLER, QuorvelLocalNVRAMTrait::OPCODE, "controller NVRAM"},
    {CommandKind::SCSI, ScsiOperationCode::MODE_SENSE_10, "mode pages"},
    {CommandKind::SCSI, ScsiOperationCode::READ_10, "configuration data area"},
    {CommandKind::SCSI, ScsiOperationCode::READ_16, "configuration data area"},
    {CommandKind::SCSI, ScsiOperationCode::REPORT_PHYSICAL_LUNS, "expanders and enclosure processors"},
    {CommandKind::SCSI, ScsiOperationCode::READ_BUFFER, "subcomponent versions"},
    {CommandKind::SCSI, ConcreteC5PassThroughDevice::WRAPPER_OPCODE, "enclosure serial number"},
    {CommandKind::SCSI, ScsiOperationCode::ATA_PASS_THROUGH_16, "drive identification"},
    {CommandKind::SCSI, ScsiOperationCode::READ_CAPACITY_10, "drive capacity"},
    {CommandKind::SCSI, ScsiOperationCode::SERVICE_ACTION_IN_16, "drive capacity"},
};
// Stands in for a command without a row in the table; the line then still names the command by its
// kind and opcode.
constexpr char UNNAMED_READ[] = "information";

// The fault is left out of the comparison on purpose: a command that timed out on one device and
// was cut short on another counts as one command, and the list keeps the reason it met first.
bool sameCommand(const UnreadRead& read, const UnreadRead& other)
{
    return read.kind == other.kind && read.opcode == other.opcode;
}

const char* whatOf(const UnreadRead& read)
{
    const auto* found = std::find_if(std::begin(READ_NAMES), std::end(READ_NAMES), [&read](const ReadName& name) {
        return name.kind == read.kind && name.opcode == read.opcode;
    });
    return found != std::end(READ_NAMES) ? found->what : UNNAMED_READ;
}

const char* reasonOf(ReadFault fault)
{
    // COMMAND_FAILED leaves the switch for the return at the end, which also answers for a value
    // outside the enumerators. Without a default label, compilers can warn when a new fault has no
    // case here.
    switch (fault) {
    case ReadFault::TIMED_OUT:
        return "the command timed out";
    case ReadFault::CUT_SHORT:
        return "the reply was cut short";
    case ReadFault::NOT_VALID:
        return "the reply was not valid";
    case ReadFault::NOT_SENT:
        return "not sent after an earlier read failed";
    case ReadFault::COMMAND_FAILED:
        break;
    }
    return "the command failed";
}

// An INQUIRY that timed out becomes "Could not read the device identification (SCSI command 0x12:
// the command timed out)".
std::string lineOf(const UnreadRead& read)
{
    // The opcode is widened to unsigned, the type that %X takes, and padded to two digits, so 5
    // prints as 0x05. The text is copied into a string at once because the view may refer to the
    // temporary that printfText returns.
    const std::string opcode(Common::printfText("0x%02X", unsigned{read.opcode}).view());
    const char* command = read.kind == CommandKind::SCSI ? " (SCSI command " : " (controller command ";
    // The first literal has to be made a std::string, since two character pointers cannot be
    // joined with "+".
    return std::string("Could not read the ") + whatOf(read) + command + opcode + ": " + reasonOf(read.fault) + ")";
}

// The marks of one device that a list of lines takes.
using MarksOf = Operations::UnreadReads (*)(const Core::Device& device);

// Adds the read when the list does not name its command yet.
void addOnce(const UnreadRead& read, UnreadReads& reads)
{
    const bool listed = std::any_of(reads.begin(), reads.end(), [&read](const UnreadRead& other) { return sameCommand(read, other); });
    if (!listed)
        reads.push_back(read);
}

// Adds the device's reads whose command the list does not name yet.
void addReads(const Core::Device& device, MarksOf marksOf, UnreadReads& reads)
{
    // New reads go behind those already in the list, so callers add the devices whose reasons
    // should prevail first.
    for (const UnreadRead& read : marksOf(device))
        addOnce(read, reads);
}

// The reads of the device and of the storage system it belongs to, each command once.
UnreadReads unreadReadsOf(const Common::shared_ptr<Core::Device>& device, MarksOf marksOf = Operations::unreadInformationOf)
{
    UnreadReads reads;
    // Has to come before the owner lookup and the dereferences below; callers rely on it to pass a
    // device that may be empty.
    if (!device)
        return reads;
    const Common::shared_ptr<Core::Device> owner = DeviceQueries::storageSystemOrSelf(device);
    // When the lookup gives back the device itself, its marks are taken just once, by the call
    // below.
    if (owner.get() != device.get())
        addReads(*owner, marksOf, reads);
    addReads(*device, marksOf, reads);
    return reads;
}

// Whether the read sent one of the controller commands.
bool isNamedControllerRead(const UnreadRead& read, std::initializer_list<std::uint8_t> controllerOpcodes)
{
    // The kind is checked as well as the opcode, so a SCSI read whose opcode equals one of the
    // named bytes is not let through.
    return read.kind == CommandKind::CONTROLLER &&
           std::find(controllerOpcodes.begin(), controllerOpcodes.end(), read.opcode) != controllerOpcodes.end();
}

// Adds the reads of the named controller commands whose command the list does not name yet.
void addNamedReads(const UnreadReads& from, std::initializer_list<std::uint8_t> controllerOpcodes, UnreadReads& reads)
{
    for (const UnreadRead& read : from) {
        if (isNamedControllerRead(read, controllerOpcodes))
            addOnce(read, reads);
    }
}

// The storage system the device is or belongs to; empty for a device of no storage system.
Common::shared_ptr<Core::Device> storageSystemOf(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Device> box = device;
    // The search begins at the device itself, so a storage system is its own result. It climbs
    // parent by parent and ends with an empty pointer once a device has no parent, unlike
    // storageSystemOrSelf, which falls back to the device.
    while (box && !DeviceQueries::isOfType(box, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM))
        box = box->HasParent() ? box->GetParent() : Common::shared_ptr<Core::Device>();
    return box;
}

std::vector<std::string> linesOf(const UnreadReads& reads)
{
    std::vector<std::string> lines;
    // Keeps the order of the list and drops nothing; repeated commands have to be removed before
    // this point.
    std::transform(reads.begin(), reads.end(), std::back_inserter(lines), lineOf);
    return lines;
}

} // namespace

std::vector<std::string> unreadInformationLines(const Common::shared_ptr<Core::Device>& device)
{
    return linesOf(unreadReadsOf(device));
}

std::vector<std::string> unreadDeviceLines(const Common::shared_ptr<Core::Device>& device)
{
    // First pass: the device lists that could not be read. They lead because a missing list can
    // hide whole devices from the second pass.
    UnreadReads reads = unreadReadsOf(device, Operations::unreadDevicesOf);
    if (!device)
        return linesOf(reads);
    const Common::shared_ptr<Core::Device> owner = DeviceQueries::storageSystemOrSelf(device);
    // Second pass: the empty criteria filter nothing, and the search starts at the storage system,
    // so devices behind its other controllers count too.
    for (const Common::shared_ptr<Core::Device>& below : DeviceQueries::findBelow(owner, {}))
        addReads(*below, Operations::unreadInformationOf, reads);
    // Last pass: the reads of the storage system and the device. A command that already failed on
    // a device below is not repeated here and keeps the reason found there.
    for (const UnreadRead& read : unreadReadsOf(device))
        addOnce(read, reads);
    return linesOf(reads);
}

std::vector<std::string> unreadDeviceListLines(const Common::shared_ptr<Core::Device>& device)
{
    // Passing unreadDevicesOf replaces the default source of marks, so failed reads of the
    // devices' own information stay out.
    return linesOf(unreadReadsOf(device, Operations::unreadDevicesOf));
}

std::vector<std::string> logicalDriveUnreadLines(const Common::shared_ptr<Core::Device>& logicalDrive,
                                                 const Common::shared_ptr<Core::Device>& controller,
                                                 std::initializer_list<std::uint8_t> controllerOpcodes)
{
    UnreadReads reads = unreadReadsOf(logicalDrive);
    // The drive's own reads are already in the list unfiltered, so a command that failed on both
    // the drive and its controller shows the drive's reason. Either pointer may be empty and then
    // adds nothing.
    addNamedReads(unreadReadsOf(controller), controllerOpcodes, reads);
    return linesOf(reads);
}

std::vector<std::string> unreadConfigurationLines(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> box = storageSystemOf(device);
    // Asks for the marks of the storage system alone; a failed read of the same command on the
    // controller is not reported here.
    return box ? ownUnreadLines(box, {SenseRedundantParameterTrait::OPCODE}) : std::vector<std::string>();
}

std::vector<std::string> resultUnreadLines(const Core::OperationReturn& result)
{
    // Held in a named variable because the pointer taken from it below may refer into it and is
    // used until the lines are built.
    const Core::AttributeValue value = result.GetValue(Interface::MAVEMod::OperationReturn::ATTR_NAME_READS_UNREAD);
    const UnreadReads* reads = value.GetHeldValue().get<UnreadReads>();
    // The pointer is null when the result holds no list of reads, which gives no lines.
    return reads != nullptr ? linesOf(*reads) : std::vector<std::string>();
}

std::vector<std::string> ownUnreadLines(const Common::shared_ptr<Core::Device>& device)
{
    UnreadReads reads;
    // Reads the marks directly instead of through unreadReadsOf, which would bring in those of the
    // storage system.
    if (device)
        addReads(*device, Operations::unreadInformationOf, reads);
    return linesOf(reads);
}

std::vector<std::string> ownUnreadLines(const Common::shared_ptr<Core::Device>& device,
                                        std::initializer_list<std::uint8_t> controllerOpcodes)
{
    UnreadReads reads;
    if (device)
        addNamedReads(Operations::unreadInformationOf(*device), controllerOpcodes, reads);
    return linesOf(reads);
}

std::vector<std::string> unreadDriveLines(const Common::shared_ptr<Core::Device>& controller,
                                          std::initializer_list<std::uint8_t> controllerOpcodes)
{
    UnreadReads reads;
    if (!controller)
        return linesOf(reads);
    // Starting at the storage system takes in the drives of all its controllers, not just those
    // below the one given.
    const Common::shared_ptr<Core::Device> owner = DeviceQueries::storageSystemOrSelf(controller);
    // Logical drives are visited before physical ones, so their lines come first, and their reason
    // is kept when the same command failed on both types.
    for (const char* type : {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                             Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}) {
        for (const Common::shared_ptr<Core::Device>& drive :
             DeviceQueries::findBelow(owner, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Common::string(type)}})) {
            for (const UnreadRead& read : Operations::unreadInformationOf(*drive)) {
                if (isNamedControllerRead(read, controllerOpcodes))
                    addOnce(read, reads);
            }
        }
    }
    return linesOf(reads);
}

std::vector<std::string> controllerNameUnreadLines(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> box = storageSystemOf(device);
    UnreadReads reads;
    // With a box name present the name rests on no failed read, so there is nothing to report even
    // if one of the two commands below failed.
    if (!box || box->HasAttribute(Interface::StorageMod::StorageSystem::ATTR_NAME_BOX_NAME))
        return linesOf(reads);
    for (const UnreadRead& read : Operations::unreadInformationOf(*box)) {
        if (isNamedControllerRead(read, {IdentifyControllerTrait::OPCODE, SenseControllerParametersTrait::OPCODE}))
            addOnce(read, reads);
    }
    return linesOf(reads);
}

std::vector<std::string> unreadLinesOf(const Common::shared_ptr<Core::Device>& device,
                                       std::initializer_list<std::uint8_t> controllerOpcodes)
{
    UnreadReads reads;
    // Filtering after the duplicates are gone loses nothing, because both steps go by the command:
    // the entry kept for a named command passes the filter as its duplicates would have.
    addNamedReads(unreadReadsOf(device), controllerOpcodes, reads);
    return linesOf(reads);
}

std::vector<std::string> cacheStatusUnreadLines(const Common::shared_ptr<Core::Device>& device)
{
    // An empty pointer from the search is acceptable here and gives no lines.
    return unreadLinesOf(Schema::findArrayController(device), {SenseControllerCacheConfigStatusTrait::OPCODE});
}

bool isInformationUnread(const Common::shared_ptr<Core::Device>& device, std::uint8_t opcode)
{
    // Looks at controller commands alone, so a SCSI opcode gives false even when that read failed.
    // An empty device gives false too, which therefore does not prove that the information was
    // read.
    return !unreadLinesOf(device, {opcode}).empty();
}

bool isDiskUnknown(const Common::shared_ptr<Core::Device>& logicalDrive)
{
    // An empty pointer counts as not unknown, so callers must check for a missing drive
    // themselves.
    return logicalDrive && !Operations::unknownDiskReadsOf(*logicalDrive).empty();
}

std::vector<std::string> unknownDiskLines(const Common::shared_ptr<Core::Device>& device)
{
    UnreadReads reads;
    if (!device)
        return linesOf(reads);
    const DeviceQueries::Criterion logicalDrive{Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                Common::string(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)};
    // Searches from the device given and not from its storage system, so drives outside the device
    // a change is aimed at add no lines.
    for (const Common::shared_ptr<Core::Device>& drive : DeviceQueries::findBelow(device, {logicalDrive})) {
        // The same source as isDiskUnknown, so a drive reported as unknown there has at least one
        // line here.
        for (const UnreadRead& read : Operations::unknownDiskReadsOf(*drive))
            addOnce(read, reads);
    }
    return linesOf(reads);
}

} // namespace Facade
