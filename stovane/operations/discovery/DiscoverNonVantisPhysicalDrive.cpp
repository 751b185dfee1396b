#include "operations/discovery/DiscoverNonVantisPhysicalDrive.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "commands/ATACommand.h"
#include "commands/BlockReadCommands.h"
#include "commands/DeviceIdentificationPage.h"
#include "commands/DeviceInventoryCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/ModePageCommands.h"
#include "commands/SCSIATACommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "transport/CommandStatus.h"
#include "transport/LowLevelStatus.h"
#include "operations/discovery/NonVantisDriveReplies.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/UnreadInformation.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/InformationManagerWalk.h"
#include "operations/topology/ReplyView.h"
#include "transport/CachedObjectAccess.h"
#include "transport/InformationManagerBinding.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Replies = NonVantisDriveReplies;

constexpr std::uint8_t DRIVE_TYPE_UNKNOWN = 0;
constexpr std::uint8_t DRIVE_TYPE_SAS = 1;
constexpr std::uint8_t DRIVE_TYPE_SATA = 2;
constexpr std::uint8_t DRIVE_TYPE_SATA_ALTERNATE = 3;
constexpr const char* NO_WWID = "0000000000000000";

// ATA identify data, by byte offset.
constexpr std::size_t ATA_SERIAL_OFFSET = 20;
constexpr std::size_t ATA_SERIAL_WIDTH = 20;
constexpr std::size_t ATA_FIRMWARE_OFFSET = 46;
constexpr std::size_t ATA_FIRMWARE_WIDTH = 8;
constexpr std::size_t ATA_FIRMWARE_KEPT = 4;
constexpr std::size_t ATA_MODEL_OFFSET = 54;
constexpr std::size_t ATA_MODEL_WIDTH = 40;
constexpr std::size_t ATA_SECTORS_OFFSET = 200;
constexpr std::size_t ATA_WWN_OFFSET = 216;
constexpr std::size_t WWID_WIDTH = 8;
constexpr std::size_t ATA_ROTATION_OFFSET = 434;
constexpr std::uint16_t NON_ROTATING = 1;

// SCSI replies.
constexpr std::uint32_t INQUIRY_LENGTH = 96;
constexpr std::size_t PRODUCT_OFFSET = 16;
constexpr std::size_t PRODUCT_WIDTH = 16;
constexpr std::size_t REVISION_OFFSET = 32;
constexpr std::size_t REVISION_WIDTH = 4;
constexpr std::uint8_t PAGE_SUPPORTED_PAGES = 0x00;
constexpr std::uint8_t PAGE_SERIAL_NUMBER = 0x80;
constexpr std::uint8_t PAGE_DEVICE_IDENTIFICATION = 0x83;
constexpr std::uint8_t PAGE_BLOCK_CHARACTERISTICS = 0xB1;
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t PAGE_CODES_OFFSET = 4;
constexpr std::size_t MAX_PAGE_CODES = 92;
constexpr std::size_t SERIAL_PAGE_SIZE = 255;
constexpr std::size_t SERIAL_LENGTH_OFFSET = 3;
constexpr std::size_t SERIAL_OFFSET = 4;
constexpr std::uint32_t BLOCK_CHARACTERISTICS_LENGTH = 64;
constexpr std::size_t ROTATION_RATE_OFFSET = 4;
constexpr std::uint32_t MODE_SENSE_LENGTH = 32;
constexpr std::uint8_t RIGID_DISK_PAGE = 0x04;
constexpr std::size_t MODE_DATA_LENGTH_OFFSET = 0;
constexpr std::size_t MODE_PAGE_CODE_OFFSET = 8;
constexpr std::uint8_t MODE_PAGE_CODE_MASK = 0x3F;
constexpr std::size_t MODE_ROTATION_RATE_OFFSET = 28;
constexpr std::uint8_t CODE_SET_BINARY = 1;
constexpr std::uint8_t DESIGNATOR_NAA = 3;
constexpr std::uint32_t LAST_BLOCK_BEYOND_10 = 0xFFFFFFFF;
constexpr std::uint32_t SECTOR_SIZE = 512;
constexpr unsigned SECTOR_SHIFT = 9;
constexpr std::uint32_t SCSI_TIMEOUT_SECONDS = 15;
constexpr std::size_t NONVT_RECORD_SIZE = sizeof(ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO);
constexpr std::size_t DRIVE_TYPE_OFFSET = 6;
constexpr std::size_t NODE_OFFSET = 7;
constexpr std::size_t NODE_WIDTH = sizeof(ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO::deviceName);
constexpr const char* NODE_KEY_TAG = "NODE:";

class DiscoverNonVantisPhysicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

template <class Command>
bool sendToDrive(Command& command, Schema::NonVantisPhysicalDrive& drive)
{
    command.setBypassCacheLookup(true);
    command.setTimeout(SCSI_TIMEOUT_SECONDS);
    return command.execute(&static_cast<ConcreteSCSIDevice&>(drive));
}

void markUnread(Schema::NonVantisPhysicalDrive& drive, std::uint8_t opcode, ReadFault fault)
{
    noteRead(drive, CommandKind::SCSI, opcode, fault);
}

// What one read of the drive came to: a reply taken whole, the drive's answer that it holds
// none of what was asked (for the reads of what it may lack), or a failure, which the drive
// then carries as a mark of the command and why: nothing is taken from its reply.
enum class Read : std::uint8_t { WHOLE, NOTHING_THERE, FAILED };

// The length of a record that always comes whole; 0 for a reply judged by its check alone.
auto recordOf(std::size_t length)
{
    return [length] { return length; };
}

// One SCSI read of the drive, its reply judged once the send went through: cut short when it
// brought fewer bytes than `whole` gives (the record's length, or what the reply states of its
// own), else by `holds`.
template <class Command, class Whole, class Holds>
Read readFromDrive(Command& command, Schema::NonVantisPhysicalDrive& drive, std::uint8_t opcode, Whole whole, Holds holds,
                   bool mayLack = false)
{
    const bool sent = sendToDrive(command, drive);
    ReplyConsistency::Verdict verdict = ReplyConsistency::Verdict::WHOLE;
    if (sent && (command.getCommandStatus() == CommandStatus::DATA_UNDERRUN || command.transferred() < whole())) {
        verdict = ReplyConsistency::Verdict::CUT_SHORT;
    } else if (sent && !holds()) {
        verdict = ReplyConsistency::Verdict::NOT_VALID;
    }
    const std::optional<ReadFault> fault =
        mayLack ? optionalReadFault(command, sent, verdict) : readFault(command, sent, verdict);
    if (fault) {
        markUnread(drive, opcode, *fault);
        return Read::FAILED;
    }
    return sent ? Read::WHOLE : Read::NOTHING_THERE;
}

// What a page of vital product data states of its own length.
auto pageOf(const ReplyView& reply)
{
    return [&reply] { return Replies::vitalProductPageLength(reply.bigEndianWord(PAGE_LENGTH_OFFSET), reply.size()); };
}

struct SupportedPages {
    bool serialNumber = false;
    bool identification = false;
    bool blockCharacteristics = false;
};

std::optional<SupportedPages> supportedPages(Schema::NonVantisPhysicalDrive& drive)
{
    std::uint8_t page[INQUIRY_LENGTH] = {};
    SCSIReadVPDPage read(page, sizeof page, PAGE_SUPPORTED_PAGES);
    const ReplyView reply(page, sizeof page);
    const auto holds = [&page] { return Replies::supportedPages(page, sizeof page); };
    if (readFromDrive(read, drive, ScsiOperationCode::INQUIRY, pageOf(reply), holds) != Read::WHOLE) {
        return std::nullopt;
    }
    const std::size_t count = std::min<std::size_t>(reply.bigEndianWord(PAGE_LENGTH_OFFSET), MAX_PAGE_CODES);
    SupportedPages pages;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t code = reply.byte(PAGE_CODES_OFFSET + i);
        pages.serialNumber |= code == PAGE_SERIAL_NUMBER;
        pages.identification |= code == PAGE_DEVICE_IDENTIFICATION;
        pages.blockCharacteristics |= code == PAGE_BLOCK_CHARACTERISTICS;
    }
    return pages;
}

// A page of designators holds together when it is the page asked for and none of its
// designators names the reserved code set 0, as the zeros after a reply's early end do.
bool designatorsHold(VPDPage83& page)
{
    return page.pageCode() == PAGE_DEVICE_IDENTIFICATION &&
           std::none_of(page.begin(), page.end(),
                        [](const DEVICE_IDENTIFICATION& designator) { return designator.bCodeSet == 0; });
}

// The first 8 bytes of the second designator, when it is a binary NAA designator of them;
// empty when the drive has none; nothing when the page could not be read.
std::optional<Common::string> worldWideId(Schema::NonVantisPhysicalDrive& drive)
{
    VPDPage83 page;
    const auto whole = [&page] { return Replies::vitalProductPageLength(page.pageLength(), DeviceIdentificationPage::REPLY_LENGTH); };
    if (readFromDrive(page, drive, ScsiOperationCode::INQUIRY, whole, [&page] { return designatorsHold(page); }) != Read::WHOLE) {
        return std::nullopt;
    }
    auto designator = page.begin();
    if (designator == page.end() || ++designator == page.end()) {
        return Common::string();
    }
    if (designator->bCodeSet != CODE_SET_BINARY || designator->bIdentifierType != DESIGNATOR_NAA ||
        designator->bIdentifier.size() < WWID_WIDTH) {
        return Common::string();
    }
    return hexBytes(reinterpret_cast<const std::uint8_t*>(designator->bIdentifier.c_str()), WWID_WIDTH);
}

std::optional<Common::string> serialNumber(Schema::NonVantisPhysicalDrive& drive)
{
    std::uint8_t page[SERIAL_PAGE_SIZE] = {};
    VPDPage80 read(page);
    const ReplyView reply(page, sizeof page);
    const auto holds = [&page] { return Replies::serialNumberPage(page, sizeof page); };
    if (readFromDrive(read, drive, ScsiOperationCode::INQUIRY, pageOf(reply), holds) != Read::WHOLE) {
        return std::nullopt;
    }
    return reply.text(SERIAL_OFFSET, reply.byte(SERIAL_LENGTH_OFFSET)).trimRight();
}

// The rotation rate from the block characteristics page, or else from the rigid disk mode
// page; 0 when the drive has no such page; nothing when it could not be read.
std::optional<std::uint16_t> rotationRate(Schema::NonVantisPhysicalDrive& drive, bool fromPageB1)
{
    if (fromPageB1) {
        std::uint8_t page[BLOCK_CHARACTERISTICS_LENGTH] = {};
        SCSIReadVPDPage read(page, sizeof page, PAGE_BLOCK_CHARACTERISTICS);
        const ReplyView reply(page, sizeof page);
        const auto holds = [&page] { return Replies::vitalProductPage(page, sizeof page, PAGE_BLOCK_CHARACTERISTICS); };
        if (readFromDrive(read, drive, ScsiOperationCode::INQUIRY, pageOf(reply), holds) != Read::WHOLE) {
            return std::nullopt;
        }
        return reply.bigEndianWord(ROTATION_RATE_OFFSET);
    }
    std::uint8_t mode[MODE_SENSE_LENGTH] = {};
    SCSIModeSense read(mode, sizeof mode, RIGID_DISK_PAGE, 0);
    const ReplyView reply(mode, sizeof mode);
    const auto whole = [&reply] { return Replies::modeDataLength(reply.bigEndianWord(MODE_DATA_LENGTH_OFFSET), reply.size()); };
    const auto holds = [&reply] { return (reply.byte(MODE_PAGE_CODE_OFFSET) & MODE_PAGE_CODE_MASK) == RIGID_DISK_PAGE; };
    const Read answer = readFromDrive(read, drive, ScsiOperationCode::MODE_SENSE_10, whole, holds, true);
    if (answer == Read::FAILED) {
        return std::nullopt;
    }
    return answer == Read::WHOLE ? reply.bigEndianWord(MODE_ROTATION_RATE_OFFSET) : std::uint16_t{0};
}

std::optional<std::uint64_t> capacity(Schema::NonVantisPhysicalDrive& drive)
{
    std::uint8_t reply10[SCSIReadCapacity10::DATA_LENGTH] = {};
    SCSIReadCapacity10 read10(0, reply10);
    const ReplyView short10(reply10, sizeof reply10);
    const auto holds10 = [&short10] { return Replies::blockLength(short10.dword(4)); };
    if (readFromDrive(read10, drive, ScsiOperationCode::READ_CAPACITY_10, recordOf(sizeof reply10), holds10) != Read::WHOLE) {
        return std::nullopt;
    }
    if (short10.dword(0) != LAST_BLOCK_BEYOND_10) {
        return DiscoverNonVantisPhysicalDrive::blockCount(short10.dword(0), short10.dword(4));
    }
    std::uint8_t reply16[SCSIReadCapacity16::DATA_LENGTH] = {};
    SCSIReadCapacity16 read16(0, reply16);
    const ReplyView long16(reply16, sizeof reply16);
    const auto holds16 = [&long16] { return Replies::blockLength(long16.dword(8)); };
    if (readFromDrive(read16, drive, ScsiOperationCode::SERVICE_ACTION_IN_16, recordOf(sizeof reply16), holds16) !=
        Read::WHOLE) {
        return std::nullopt;
    }
    return DiscoverNonVantisPhysicalDrive::blockCount(long16.qword(0), long16.dword(8));
}

// Whether a failed send found no drive to answer it: the transport failed other than by a
// time-out or by the host adapter's failure of the request, as it does once the drive is gone.
bool foundNoDrive(bool reached, std::uint32_t lowLevelStatus)
{
    return !reached && lowLevelStatus != LowLevelStatus::NONE && lowLevelStatus != LowLevelStatus::TIMED_OUT &&
           lowLevelStatus != ReveVad::Result::commandFailed;
}

// What the first read of a drive came to: its reply, a failure the drive carries as a mark, or
// no drive at all, which is left out without a mark.
enum class FirstRead : std::uint8_t { READ, UNREAD, NO_DRIVE };

FirstRead readStandardInquiry(Schema::NonVantisPhysicalDrive& drive, std::uint8_t (&inquiry)[INQUIRY_LENGTH])
{
    SCSIIdentify identify(inquiry, sizeof inquiry);
    const auto holds = [&inquiry] { return Replies::standardInquiry(inquiry, sizeof inquiry); };
    // Standard data may be shorter than asked by design: the check judges what came.
    if (readFromDrive(identify, drive, ScsiOperationCode::INQUIRY, recordOf(0), holds) == Read::WHOLE) {
        return FirstRead::READ;
    }
    return foundNoDrive(identify.reachedDevice(), identify.getLowLevelStatus()) ? FirstRead::NO_DRIVE : FirstRead::UNREAD;
}

// The identity of a SATA drive from its identify data (strings in reading order).
void publishAtaIdentity(Schema::NonVantisPhysicalDrive& drive, const std::uint8_t* identify, std::size_t size)
{
    const ReplyView data(identify, size);
    const Common::string wwid = hexBytes(data.bytes(ATA_WWN_OFFSET, WWID_WIDTH));
    const Common::string serial = data.text(ATA_SERIAL_OFFSET, ATA_SERIAL_WIDTH).trim();
    if (wwid != NO_WWID) {
        drive.setWWID(wwid);
        publishText(drive, Drive::ATTR_NAME_WWID, wwid);
    } else {
        // A drive with neither keeps an empty key: the drive itself then tells two such
        // drives apart by their handles.
        drive.setWWID(serial);
    }
    publishText(drive, Drive::ATTR_NAME_INTERFACE,
                Common::string(data.word(ATA_ROTATION_OFFSET) == NON_ROTATING ? Drive::ATTR_VALUE_INTERFACE_SATA_SSD
                                                                               : Drive::ATTR_VALUE_INTERFACE_SATA));
    publishDecimal(drive, Drive::ATTR_NAME_TOTAL_BLOCKS, data.qword(ATA_SECTORS_OFFSET));
    publishText(drive, Drive::ATTR_NAME_DRIVE_MODEL, data.text(ATA_MODEL_OFFSET, ATA_MODEL_WIDTH).trim());
    publishText(drive, Drive::ATTR_NAME_SERIAL_NUMBER, serial);
    Common::string firmware = data.text(ATA_FIRMWARE_OFFSET, ATA_FIRMWARE_WIDTH).trimRight();
    if (firmware.size() == ATA_FIRMWARE_WIDTH) {
        firmware = firmware.substr(ATA_FIRMWARE_WIDTH - ATA_FIRMWARE_KEPT);
    }
    publishText(drive, Drive::ATTR_NAME_FIRMWARE_REVISION, firmware);
}

// A drive whose type the driver could not tell from its answers: its standard inquiry, then
// its identify through ATA PASS-THROUGH, say which read failed. A drive that answers both is a
// SATA drive.
bool identifyUntypedDrive(Schema::NonVantisPhysicalDrive& drive)
{
    std::uint8_t inquiry[INQUIRY_LENGTH] = {};
    const FirstRead first = readStandardInquiry(drive, inquiry);
    if (first != FirstRead::READ) {
        return first == FirstRead::UNREAD;
    }
    SCSIATAIdentifyDevice ata;
    const auto holds = [&ata] { return Replies::ataIdentify(ata.getData(), SCSIATAIdentifyDevice::DATA_SIZE); };
    if (readFromDrive(ata, drive, ScsiOperationCode::ATA_PASS_THROUGH_16, recordOf(SCSIATAIdentifyDevice::DATA_SIZE), holds) ==
        Read::WHOLE) {
        publishAtaIdentity(drive, ata.getData(), SCSIATAIdentifyDevice::DATA_SIZE);
    }
    return true;
}

void discoverDrive(Schema::NonVantisController& controller, std::uint8_t driveType, const Common::string& node,
                   IMHandle handle)
{
    auto* drive = new Schema::NonVantisPhysicalDrive(handle);
    const Common::shared_ptr<Core::Device> owned(drive);
    bool keep = false;
    if (driveType == DRIVE_TYPE_SAS) {
        keep = DiscoverNonVantisPhysicalDrive::identifySCSIDrive(*drive);
    } else if (driveType == DRIVE_TYPE_SATA || driveType == DRIVE_TYPE_SATA_ALTERNATE) {
        keep = DiscoverNonVantisPhysicalDrive::identifyATADrive(*drive);
    } else if (driveType == DRIVE_TYPE_UNKNOWN) {
        keep = identifyUntypedDrive(*drive);
    }
    // A drive whose identifier could not be read is known by its node, which the next
    // discovery finds again.
    if (keep && drive->getWWID().empty() && !node.empty() && !unreadInformationOf(*drive).empty()) {
        drive->setWWID(NODE_KEY_TAG + node);
    }
    if (keep) {
        controller.PublishDevice(owned);
    }
}

void discoverDrives(Schema::NonVantisController& controller, IMHandle controllerHandle)
{
    IMHandle classHandle = 0;
    CacheMod::cacheModOpenObject(0, ReveVad::ObjectType::nonVantisClass, &classHandle, nullptr, nullptr);
    callReveVadCloseObject(classHandle);
    if (callReveVadInitStatus() != ReveVad::Result::success) {
        return;
    }
    EnumerationWalk::walkChildren(controllerHandle, ReveVad::ObjectType::nonVantisPhysicalDisk, [&controller](IMHandle drive) {
        std::uint8_t record[NONVT_RECORD_SIZE] = {};
        if (EnumerationWalk::readInfo(drive, ReveVad::InfoCode::nonVtPhysDrvInfo, record, sizeof record)) {
            discoverDrive(controller, record[DRIVE_TYPE_OFFSET], ReplyView(record, sizeof record).text(NODE_OFFSET, NODE_WIDTH),
                          drive);
        }
    });
}

}  // namespace

std::uint64_t DiscoverNonVantisPhysicalDrive::blockCount(std::uint64_t lastBlock, std::uint32_t blockLength)
{
    constexpr std::uint64_t MOST = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t blocks = lastBlock == MOST ? MOST : lastBlock + 1;
    if (blockLength <= SECTOR_SIZE) {
        return blocks;
    }
    const unsigned __int128 sectors = static_cast<unsigned __int128>(blocks) * blockLength >> SECTOR_SHIFT;
    return sectors > MOST ? MOST : static_cast<std::uint64_t>(sectors);
}

bool DiscoverNonVantisPhysicalDrive::identifyATADrive(Schema::NonVantisPhysicalDrive& drive)
{
    ATAIdentify identify;
    if (!identify.execute(&static_cast<ConcreteIMDevice&>(drive))) {
        if (foundNoDrive(false, identify.lowLevelStatus())) {
            return false;
        }
        const bool timedOut = identify.lowLevelStatus() == LowLevelStatus::TIMED_OUT;
        markUnread(drive, ScsiOperationCode::ATA_PASS_THROUGH_16, timedOut ? ReadFault::TIMED_OUT : ReadFault::COMMAND_FAILED);
        return true;
    }
    if (identify.transferred() < identify.size()) {
        markUnread(drive, ScsiOperationCode::ATA_PASS_THROUGH_16, ReadFault::CUT_SHORT);
        return true;
    }
    if (!Replies::ataIdentify(identify.data(), identify.size())) {
        markUnread(drive, ScsiOperationCode::ATA_PASS_THROUGH_16, ReadFault::NOT_VALID);
        return true;
    }
    publishAtaIdentity(drive, identify.data(), identify.size());
    return true;
}

bool DiscoverNonVantisPhysicalDrive::identifySCSIDrive(Schema::NonVantisPhysicalDrive& drive)
{
    std::uint8_t inquiry[INQUIRY_LENGTH] = {};
    const FirstRead first = readStandardInquiry(drive, inquiry);
    if (first != FirstRead::READ) {
        return first == FirstRead::UNREAD;
    }
    if (inquiry[0] != 0) {
        return false;
    }
    const ReplyView reply(inquiry, sizeof inquiry);
    const std::optional<SupportedPages> pages = supportedPages(drive);
    const std::optional<Common::string> wwid = pages && pages->identification ? worldWideId(drive) : Common::string();
    const std::optional<Common::string> serial = pages && pages->serialNumber ? serialNumber(drive) : Common::string();
    const std::optional<std::uint16_t> rotation = pages ? rotationRate(drive, pages->blockCharacteristics) : std::nullopt;
    const std::optional<std::uint64_t> blocks = capacity(drive);
    // A drive that has no world-wide identifier is not one the view shows; one whose identifier
    // could not be read is, with what could not be read.
    if (pages && wwid && wwid->empty()) {
        return false;
    }
    if (wwid && !wwid->empty()) {
        drive.setWWID(*wwid);
        publishText(drive, Drive::ATTR_NAME_WWID, *wwid);
    }
    if (rotation) {
        const char* interface = *rotation == NON_ROTATING ? Drive::ATTR_VALUE_INTERFACE_SAS_SSD : Drive::ATTR_VALUE_INTERFACE_SAS;
        publishText(drive, Drive::ATTR_NAME_INTERFACE, Common::string(interface));
    }
    publishText(drive, Drive::ATTR_NAME_DRIVE_MODEL, reply.text(PRODUCT_OFFSET, PRODUCT_WIDTH).trimRight());
    if (serial) {
        publishText(drive, Drive::ATTR_NAME_SERIAL_NUMBER, *serial);
    }
    publishText(drive, Drive::ATTR_NAME_FIRMWARE_REVISION, reply.text(REVISION_OFFSET, REVISION_WIDTH).trimRight());
    if (blocks) {
        publishDecimal(drive, Drive::ATTR_NAME_TOTAL_BLOCKS, *blocks);
    }
    return true;
}

Core::OperationReturn DiscoverNonVantisPhysicalDrive::visit(Schema::NonVantisController& controller)
{
    discoverDrives(controller, static_cast<ConcreteSCSIDevice&>(controller).getHandle());
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> DiscoverNonVantisPhysicalDrive::pFilterImpl() const
{
    return newFilter<DiscoverNonVantisPhysicalDriveFilter>();
}

}  // namespace Operations
