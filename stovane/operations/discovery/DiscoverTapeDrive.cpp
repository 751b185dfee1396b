/*
 * Finds the tape drives among a controller's non-disk devices and publishes each with its
 * location, identity and path state. The three visits lead to discoverTapeDrives, which reads the
 * identify reply, derives the cage and non-disk maps from it and collects the shared facts in a
 * TapeWalk. discoverTape then sends an inquiry for each number that belongs under the parent and
 * builds a tape object only when the answer is whole and of an accepted device type. A fault with
 * one drive does not stop the walk; the first one is kept and noted on the owning controller at
 * the end.
 */
#include "operations/discovery/DiscoverTapeDrive.h"

#include <optional>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "common/DefaultAllocator.h"
#include "common/Map.h"
#include "common/PrintfText.h"
#include "operations/discovery/CageMap.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DriveHandles.h"
#include "operations/discovery/DriveMaps.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/InformationReads.h"
#include "operations/topology/CommandRecord.h"
#include "operations/topology/IdentifiedDevice.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"
#include "schema/TapeDrive.h"
#include "transport/iterators/DriveIterators.h"

namespace Operations {

namespace {

namespace Tape = Interface::StorageMod::TapeDrive;
using namespace DriveMaps;

// Pass-through special inquiry fields.
constexpr std::size_t DEVICE_TYPE_OFFSET = 14;
// Keeps the low five bits, which hold the device type in SCSI inquiry data; 0x85 gives 5.
constexpr std::uint8_t DEVICE_TYPE_MASK = 0x1F;
constexpr std::size_t VENDOR_OFFSET = 22;
constexpr std::size_t VENDOR_WIDTH = 8;
// Vendor, product and revision lie back to back: 22 + 8 = 30 and 30 + 16 = 46. A changed width
// moves the fields after it.
constexpr std::size_t PRODUCT_OFFSET = 30;
constexpr std::size_t PRODUCT_WIDTH = 16;
constexpr std::size_t REVISION_OFFSET = 46;
constexpr std::size_t REVISION_WIDTH = 4;
constexpr std::size_t ZELR_MARK_OFFSET = 58;
constexpr std::size_t ZELR_MARK_WIDTH = 3;
constexpr std::size_t INFORMATION_DEVICE_TYPE_OFFSET = 280;
// Drops only the top bit, so 0x81 reads as 1. This type byte is a different one from that at
// DEVICE_TYPE_OFFSET and has its own mask.
constexpr std::uint8_t INFORMATION_DEVICE_TYPE_MASK = 0x7F;
constexpr std::size_t SERIAL_OFFSET = 284;
constexpr std::size_t SERIAL_WIDTH = 64;
// The second set of identity fields has the same layout as the first, 554 + 8 = 562 and 562 + 16 =
// 578, which is why it shares the width constants.
constexpr std::size_t MAKER_VENDOR_OFFSET = 554;
constexpr std::size_t MAKER_PRODUCT_OFFSET = 562;
constexpr std::size_t MAKER_REVISION_OFFSET = 578;
// SCSI device type codes; these two are the only ones discoverTape accepts.
constexpr std::uint8_t SEQUENTIAL_ACCESS = 1;
constexpr std::uint8_t CD_DVD = 5;

// Identify physical drive fields.
constexpr std::size_t SCSI_BUS_OFFSET = 0;
constexpr std::size_t SCSI_ID_OFFSET = 1;
constexpr std::size_t BAY_OFFSET = 115;
constexpr std::uint8_t UNKNOWN_PLACE = 0xFF;

// Padded with spaces to VENDOR_WIDTH. The comparison in zelrMode is exact, so the padding is part
// of the match.
constexpr const char* MAKER_VENDOR_IDS[] = {"TARSEL  ", "QV      "};
// Its length must equal ZELR_MARK_WIDTH, as exactly that many characters are compared.
constexpr const char* ZELR_MARK = "DR-";

using PathRecord = Common::map<Common::string, Core::AttributeValue>;
using PathList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;

// Adds no rule of its own: controllers must be local, as for the physical drives.
class DiscoverTapeDriveFilter : public LocalControllerOnlyFilter {};

// Support needs both a listed vendor and the mark; only then does the device type tell the mode.
// Vendor "TARSEL  " with mark "DR-" is enabled when the type byte is 0x05 and disabled when it is
// 0x01. Without the mark the answer is not supported, whatever the type.
const char* zelrMode(const ReplyView& inquiry)
{
    const Common::string vendor = inquiry.text(VENDOR_OFFSET, VENDOR_WIDTH);
    const bool makers = vendor == MAKER_VENDOR_IDS[0] || vendor == MAKER_VENDOR_IDS[1];
    if (!makers || inquiry.rawText(ZELR_MARK_OFFSET, ZELR_MARK_WIDTH) != ZELR_MARK) {
        return Tape::ATTR_VALUE_ZELR_MODE_NOT_SUPPORTED;
    }
    return (inquiry.byte(DEVICE_TYPE_OFFSET) & DEVICE_TYPE_MASK) == CD_DVD ? Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED
                                                                           : Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_DISABLED;
}

// Only 255 means unknown. Zero is a real place and gives "0".
Common::string placeText(std::uint8_t value, const char* unknown)
{
    return value == UNKNOWN_PLACE ? Common::string(unknown) : Common::printfText("%u", value);
}

Common::string portText(const ReplyView& identify)
{
    const Common::string port = identify.text(IdentifiedDevice::PORT_OFFSET, IdentifiedDevice::PORT_WIDTH);
    // An absent port can show up in three ways: empty, two question marks or two blanks.
    return port.empty() || port == "??" || port == "  " ? Common::string(Tape::ATTR_VALUE_PORT_UNKNOWN) : port;
}

// Builds one record for each path that is present or failed, and an empty list when both bytes are
// zero. The path number is the bit position in both bytes.
PathList pathsOf(const ReplyView& identify)
{
    using namespace IdentifiedDevice;
    PathList paths;
    const std::uint8_t present = identify.byte(PATH_PRESENT_OFFSET);
    const std::uint8_t failed = identify.byte(PATH_FAILURE_OFFSET);
    for (unsigned path = 0; path < PATH_COUNT; ++path) {
        // The shift binds tighter than the mask, so this tests the bit of this path. With present
        // 0x01 and failed 0x02, path 0 is listed as OK and path 1 as a path failure, although path
        // 1 is not marked present.
        if (((present | failed) >> path & 1U) == 0) {
            continue;
        }
        PathRecord record;
        // Ports take two characters per path, so path 1 starts two bytes after path 0. Boxes take
        // one byte per path, and the bay is a single byte repeated in every record.
        record[Common::string(Tape::ATTR_NAME_PORT)] = Core::AttributeValue(identify.text(PATH_PORT_OFFSET + 2 * path, PORT_WIDTH));
        record[Common::string(Tape::ATTR_NAME_BOX)] = Core::AttributeValue(Common::printfText("%u", identify.byte(PATH_BOX_OFFSET + path)));
        record[Common::string(Tape::ATTR_NAME_BAY)] = Core::AttributeValue(Common::printfText("%u", identify.byte(BAY_OFFSET)));
        // The failed bit decides alone: a path that is both present and failed is reported as
        // failed.
        record[Common::string(Tape::ATTR_NAME_MULTI_DOMAIN_STATUS)] = Core::AttributeValue(
            (failed >> path & 1U) != 0 ? Tape::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : Tape::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        record[Common::string(Tape::ATTR_NAME_IS_PATH_ACTIVE)] = Core::AttributeValue(
            path == identify.byte(ACTIVE_PATH_OFFSET) ? Tape::ATTR_VALUE_IS_PATH_ACTIVE_TRUE : Tape::ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
        paths.push_back(Core::AttributeValue(record));
    }
    return paths;
}

// What stays the same for all drives of one walk. Parent and controller are references, so a walk
// must not outlive the call that made it. The owner may be null.
struct TapeWalk {
    Core::Device& parent;
    TOLKDevice& controller;
    Common::shared_ptr<Core::Device> owner;
    bool sas;
    // True for a SAS controller or when the owner is a storage system; otherwise box and bay are
    // not published at all, rather than published as unknown.
    bool placeKnown;
    std::map<std::uint32_t, IMHandle> handles;
};

// The attributes depend on the connection. SAS gives port, box and bay, plus the path list if the
// owner supports multiple paths. A non-SAS drive gives bus and id, with box and bay added only
// when a storage system owns it.
void publishLocation(Schema::TapeDrive& tape, const TapeWalk& walk, const ReplyView& identify)
{
    if (walk.sas) {
        publishText(tape, Tape::ATTR_NAME_PORT, portText(identify));
    }
    if (walk.placeKnown) {
        publishText(tape, Tape::ATTR_NAME_BOX, placeText(identify.byte(IdentifiedDevice::BOX_OFFSET), Tape::ATTR_VALUE_BOX_UNKNOWN));
        publishText(tape, Tape::ATTR_NAME_BAY, placeText(identify.byte(BAY_OFFSET), Tape::ATTR_VALUE_BAY_UNKNOWN));
    }
    if (!walk.sas) {
        publishDecimal(tape, Tape::ATTR_NAME_SCSI_BUS, identify.byte(SCSI_BUS_OFFSET));
        publishDecimal(tape, Tape::ATTR_NAME_SCSI_ID, identify.byte(SCSI_ID_OFFSET));
    } else if (IdentifiedDevice::isMultiPathSupported(walk.owner)) {
        publishValue(tape, Tape::ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(pathsOf(identify)));
    }
}

void publishIdentity(Schema::TapeDrive& tape, const ReplyView& inquiry)
{
    publishText(tape, Tape::ATTR_NAME_PRODUCT_ID, inquiry.text(PRODUCT_OFFSET, PRODUCT_WIDTH));
    publishText(tape, Tape::ATTR_NAME_VENDOR_ID, inquiry.text(VENDOR_OFFSET, VENDOR_WIDTH));
    publishText(tape, Tape::ATTR_NAME_REVISION_LEVEL, inquiry.text(REVISION_OFFSET, REVISION_WIDTH));
    publishText(tape, Tape::ATTR_NAME_TARSEL_PRODUCT_ID, inquiry.text(MAKER_PRODUCT_OFFSET, PRODUCT_WIDTH));
    publishText(tape, Tape::ATTR_NAME_TARSEL_VENDOR_ID, inquiry.text(MAKER_VENDOR_OFFSET, VENDOR_WIDTH));
    publishText(tape, Tape::ATTR_NAME_TARSEL_REVISION_LEVEL, inquiry.text(MAKER_REVISION_OFFSET, REVISION_WIDTH));
    publishText(tape, Tape::ATTR_NAME_SERIAL_NUMBER, inquiry.text(SERIAL_OFFSET, SERIAL_WIDTH));
    const char* mode = zelrMode(inquiry);
    publishText(tape, Tape::ATTR_NAME_ZELR_MODE, Common::string(mode));
    // Reads back the mode published just above, so the mode has to be published before the status.
    publishText(tape, Tape::ATTR_NAME_STATUS,
                Common::string(tape.HasAttributeAndIs(Tape::ATTR_NAME_ZELR_MODE, Tape::ATTR_VALUE_ZELR_MODE_SUPPORTED_ENABLED)
                                   ? Tape::ATTR_VALUE_STATUS_OK_ZELR_MODE
                                   : Tape::ATTR_VALUE_STATUS_OK));
}

// Discovers the tape drive of the number; what kept its inquiry from being read whole, when it
// was not.
std::optional<ReadFault> discoverTape(TapeWalk& walk, std::uint16_t number)
{
    // The inquiry and the handle lookup use the drive index, while identify and the tape object
    // use the plain number. Mixing them up would address or label another drive.
    const std::uint16_t index = driveIndex(number, walk.sas);
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry;
    inquiry.setPhysicalDriveIndex(index);
    // Returns before the tape object is created, so a drive whose inquiry was not read whole
    // leaves nothing under the parent.
    if (const std::optional<ReadFault> fault = wholeReadFault(inquiry, walk.controller)) {
        return fault;
    }
    const ReplyView answers = replyOf(inquiry);
    const std::uint8_t type = answers.byte(INFORMATION_DEVICE_TYPE_OFFSET) & INFORMATION_DEVICE_TYPE_MASK;
    // The controller lists the number as a tape drive: an answer of another kind of device is
    // no inquiry of it.
    if (type != SEQUENTIAL_ACCESS && type != CD_DVD) {
        return ReadFault::NOT_VALID;
    }
    PHYSICAL_DRIVE_STATUS status;
    IdentifiedDevice::identify(walk.owner, walk.controller, number, status);
    const ReplyView identify = IdentifiedDevice::viewOf(status);
    auto* tape = new Schema::TapeDrive(handleOf(walk.handles, index), number);
    publishLocation(*tape, walk, identify);
    publishIdentity(*tape, answers);
    const std::uint8_t present = identify.byte(IdentifiedDevice::PATH_PRESENT_OFFSET);
    const std::uint8_t failed = identify.byte(IdentifiedDevice::PATH_FAILURE_OFFSET);
    // With no path bit set in either byte the status attribute is left out. Otherwise one failed
    // path is enough: present 0x03 with failed 0x02 gives path failure for the whole drive.
    if (present != 0 || failed != 0) {
        publishText(*tape, Tape::ATTR_NAME_MULTI_DOMAIN_STATUS,
                    Common::string(failed != 0 ? Tape::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                               : Tape::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK));
    }
    // Handed over last, when the location, identity and path status are already on the object.
    handChildReplacingAttributes(walk.parent, tape);
    return std::nullopt;
}

// Splits the numbers between cages and controllers so that a tape drive is published once: a cage
// takes those in its map, a controller or storage system the rest. Other kinds of parent get none.
bool isCandidate(const Core::Device& parent, const DriveMap& cages, std::uint16_t number)
{
    if (hasType(parent, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)) {
        return cages.isDriveSet(number);
    }
    return (hasType(parent, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
            hasType(parent, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) &&
           !cages.isDriveSet(number);
}

}  // namespace

Core::OperationReturn DiscoverTapeDrive::visit(Schema::ArrayController& controller)
{
    return discoverTapeDrives(controller, static_cast<ConcreteTOLKDevice&>(controller));
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::DriveCage& cage)
{
    // The cage serves as parent and also as the device the commands are sent to.
    return discoverTapeDrives(cage, cage);
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::StorageSystem& storageSystem)
{
    return discoverTapeDrives(storageSystem, static_cast<ConcreteTOLKDevice&>(storageSystem));
}

Core::OperationReturn DiscoverTapeDrive::discoverTapeDrives(Core::Device& parent, TOLKDevice& controller)
{
    Core::OperationReturn result;
    SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
    if (!executeWholeRead(identifyCommand, controller, result)) {
        return result;
    }
    const ReplyView identify = replyOf(identifyCommand);
    const PhysicalDriveMap cages = buildCageMap(parent, controller, identify);
    // The same map that the physical drive discovery subtracts from its unassigned drives, so
    // these numbers do not turn up there as unassigned disks.
    const PhysicalDriveMap nonDisk = readMap<NonDiskDevices>(controller, identifyCommand);
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(parent.GetSharedPtr());
    const bool sas = isSASIdentify(identify);
    // The null test comes first because the search for the owner may find none.
    const bool ownerIsStorage = owner && hasType(*owner, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    const auto* ownerController = dynamic_cast<const ConcreteTOLKDevice*>(owner.get());
    // Without an owner of the expected type the iterator gets handle 0.
    TapeDriveIterator tapes(ownerController != nullptr ? ownerController->getHandle() : 0);
    TapeWalk walk{parent, controller, owner, sas, sas || ownerIsStorage, handlesByIndex(tapes)};
    std::optional<ReadFault> unread;
    // Counts in 32 bits and narrows inside the loop, so a limit of 65536 cannot make the counter
    // wrap and run forever.
    for (std::uint32_t number = 0; number < nonDisk.getMaxDrives(); ++number) {
        const auto drive = static_cast<std::uint16_t>(number);
        if (nonDisk.isDriveSet(drive) && isCandidate(parent, cages, drive)) {
            const std::optional<ReadFault> fault = discoverTape(walk, drive);
            // Keeps the first fault and goes on with the remaining drives. If drives 4 and 7 both
            // fail, the fault of 4 is the one noted, and drives 5 and 6 are still discovered.
            unread = unread ? unread : fault;
        }
    }
    // A tape drive the controller lists but whose inquiry could not be read is not left out in
    // silence: the controller says so. The walk of the controller itself sets the mark; a walk
    // of one of its cages only adds a failure.
    if (owner && (unread || owner.get() == &parent)) {
        noteDevicesRead(*owner, CommandKind::CONTROLLER, PassThroughSpecialInquiryTrait::OPCODE, unread);
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverTapeDrive::pFilterImpl() const
{
    return newFilter<DiscoverTapeDriveFilter>();
}

}  // namespace Operations
