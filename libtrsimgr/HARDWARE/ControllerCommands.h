#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

// The commands that the hardware classes send to their controllers, the rules by which their
// answers count as good, and the readers of the reply fields. Every buffer is zeroed before
// its command and every command goes with direction 1 (data from the device).
namespace Hardware::Commands {

namespace Opcode {
inline constexpr std::uint8_t identifyLogicalDrive = 0x10;
inline constexpr std::uint8_t identifyController = 0x11;
inline constexpr std::uint8_t logicalDriveStatus = 0x12;
inline constexpr std::uint8_t identifyPhysicalDrive = 0x15;
inline constexpr std::uint8_t senseSubsystemInformation = 0x66;
inline constexpr std::uint8_t passThroughSpecialInquiry = 0x92;
// The 10-byte CDBs that carry legacy commands.
inline constexpr std::uint8_t legacyFromController = 0x26;
inline constexpr std::uint8_t legacyToController = 0x27;
} // namespace Opcode

namespace Length {
inline constexpr std::uint32_t identifyController = 512;
inline constexpr std::uint32_t identifyLogicalDrive = 512;
inline constexpr std::uint32_t logicalDriveStatus = 1024;
inline constexpr std::uint32_t identifyPhysicalDrive = 1792;
inline constexpr std::uint32_t subsystemInformation = 512;
inline constexpr std::uint32_t specialInquiry = 802;
inline constexpr std::uint32_t inquiry = 36;
inline constexpr std::uint32_t sense = 17;
// The most an identify-controller reply may ask for (the legacy CDB's 16-bit transfer
// length); a controller that reports more has failed the command.
inline constexpr std::uint32_t largestIdentifyController = 0xFFFF;
} // namespace Length

// Identify controller reply fields.
namespace IdentifyField {
inline constexpr std::size_t configuredCount = 0;
inline constexpr std::size_t firmwareRevision = 5;
inline constexpr std::size_t romRevision = 9;
inline constexpr std::size_t boardId = 26;
inline constexpr std::size_t drivesPerBus = 53;
inline constexpr std::size_t physicalDriveMap = 54;
inline constexpr std::size_t tapeDriveMap = 86;
inline constexpr std::size_t moreControllerFlags = 145;
inline constexpr std::size_t maxLogicalDrives = 152;
inline constexpr std::size_t extendedConfiguredCount = 154;
inline constexpr std::size_t maxPhysicalDevices = 156;
inline constexpr std::size_t extendedPhysicalMapOffset = 162;
inline constexpr std::size_t extendedTapeMapOffset = 166;
inline constexpr std::size_t yetMoreControllerFlags = 184;
inline constexpr std::size_t softwareRaidFlags = 187;
inline constexpr std::size_t pciSlot = 189;
inline constexpr std::size_t totalLength = 196;
} // namespace IdentifyField

// Identify logical drive reply fields.
namespace LogicalDriveField {
inline constexpr std::size_t exists = 2; // 32 bits, not 0 when the logical drive exists
inline constexpr std::size_t identifier = 102;
} // namespace LogicalDriveField

inline constexpr std::size_t mapBytes = 16;
inline constexpr std::uint8_t storageArrayController = 0x0C;

inline std::uint16_t le16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
inline std::uint32_t le32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(le16(at)) | static_cast<std::uint32_t>(le16(at + 2)) << 16;
}
inline std::uint32_t be32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}
// Bit n of a drive map: bit (n mod 8) of byte (n div 8).
inline bool mapBit(const std::uint8_t* map, unsigned bit) { return (map[bit / 8] >> (bit % 8) & 1) != 0; }

// A command is good when it was sent and both status fields are 0.
inline bool isGood(std::uint32_t result, std::uint8_t scsiStatus, std::uint16_t commandStatus)
{
    return result == ReveVad::Result::success && scsiStatus == 0 && commandStatus == 0;
}

// The presence record of a device that answered, or did not.
inline ReveVad::REVEVAD_PRESENCE_INFO presenceOf(bool answered)
{
    return ReveVad::REVEVAD_PRESENCE_INFO{static_cast<std::uint8_t>(answered ? 0 : 1)};
}

// A legacy command's reply. A command that did not reach the controller or got no answer
// from it (a driver failure or a time-out) is not answered; a walk over the controller's
// units gives the controller up for the rest of its pass then, instead of paying the same
// failure once per unit.
struct LegacyReply {
    std::vector<std::uint8_t> data;
    bool good = false;
    bool answered = false;

    const std::uint8_t* at(std::size_t offset) const { return data.data() + offset; }
};

LegacyReply sendLegacy(TolkDevice& carrier, std::uint8_t opcode, std::uint32_t address, std::uint32_t unit,
                       std::uint32_t length);
// The zeroed reply of a command that was not sent: neither answered nor good.
LegacyReply unsentReply(std::uint32_t length);
// The log line of a walk that gives its controller up at the unit whose command went unanswered.
void logGivenUp(const char* command, unsigned unit);
// Identify controller into 512 bytes, sent once more into a buffer of the length the reply
// reports when that is larger; a reported length above the largest allowed is a failed
// command (nothing more is sent). The last send's status counts.
LegacyReply identifyController(TolkDevice& carrier);

// Whether a logical drive answers its status command (at `unit`), and a physical drive its
// identify command (at `number`, the low byte also in the command address's high byte).
bool logicalDriveAnswers(TolkDevice& controller, std::uint32_t unit);
bool physicalDriveAnswers(TolkDevice& controller, std::uint32_t number);

// Whether a pass-through special inquiry found a tape drive: device type 1 (the low 7 bits
// of reply byte 280) when the command was good, or type 5 whatever its status.
bool isTapeDrive(const LegacyReply& specialInquiry);

// A SCSI command's reply, with the request's status fields and its 17 bytes of sense data.
struct ScsiReply {
    std::vector<std::uint8_t> data;
    std::uint32_t result = ReveVad::Result::notSupported;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    std::uint8_t sense[Length::sense] = {};

    bool good() const { return isGood(result, scsiStatus, commandStatus); }
    // A LUN report may come back short (command status 2) but must carry no sense data.
    bool goodReport() const;
    const std::uint8_t* at(std::size_t offset) const { return data.data() + offset; }
};

ScsiReply sendScsi(ScsiDevice& carrier, const std::vector<std::uint8_t>& cdb, std::uint32_t length);
// The standard 36-byte INQUIRY.
ScsiReply inquiry(ScsiDevice& carrier);
// Bytes 16 to 31 of INQUIRY data (the product identification), as they stand.
std::string productIdOf(const ScsiReply& inquiry);
// Bits 0 to 4 of INQUIRY byte 0.
inline std::uint8_t peripheralTypeOf(const ScsiReply& inquiry) { return inquiry.data[0] & 0x1F; }
// Whether standard INQUIRY data of `size` bytes holds together as the record: its vendor,
// product and revision texts (bytes 8 to 35), each up to its first NUL byte, are printable
// ASCII. A reply that fails was changed on its way and tells nothing of the device.
bool holdsTogether(const std::uint8_t* inquiry, std::size_t size);
// A good standard INQUIRY whose data holds together: the device told what it is.
bool identifies(const ScsiReply& inquiry);

// A legacy command wrapped in a 10-byte SCSI command and sent through `carrier`; the status
// fields come back into the request whatever the sending returned, and its result is
// returned unchanged.
std::uint32_t sendWrapped(ScsiDevice& carrier, std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST& request);

// Hands a SCSI request to the unit at the 8-byte `address` behind `owner`: the first node
// along the owner's chain that writes requests for a VorkLun (the driver) sends it there;
// 0x80000004 when there is none.
std::uint32_t sendToLun(RequestChainNode* owner, const std::uint8_t* address, const ReveVad::ScsiRequestStruct& request);

// REPORT PHYSICAL LUNS of a host controller's command interface with 8-byte entries: 8 header
// bytes (the big-endian list length, then the response flag) and 1000 entries fill its
// buffer. Byte 1 of the CDB asks for controllers only (0x40) or for every device (0).
namespace LunReport {
inline constexpr std::uint32_t length = 8008;
inline constexpr std::size_t header = 8;
inline constexpr std::size_t entry = 8;
inline constexpr std::size_t largestEntries = 1000;
inline constexpr std::size_t responseFlag = 4;
} // namespace LunReport

ScsiReply reportPhysicalLuns(ScsiDevice& controller, std::uint8_t flags);
// The entries the report lists (its length / 8).
inline std::size_t listedLuns(const ScsiReply& report) { return be32(report.at(0)) / LunReport::entry; }

// The address by which a host controller reaches a remote controller it discovered, attached
// to the remote controller's node. Each host controller's unit has a type of its own (its
// Unit tag), so that no lookup takes one unit's property for another's.
template <class Unit>
class RemoteLunProperty : public MemoryManaged {
public:
    explicit RemoteLunProperty(const VorkLun& lun) : lun(lun) {}

    VorkLun lun;
};

// R: the LUN of the remote controller a node sits behind (the remote controller's own node
// carries it, its drives find it along their chain), or null when it is on the host.
template <class Unit>
const std::uint8_t* remoteLunAbove(const RequestChainNode* node)
{
    const auto* remote = node->tryGetExternalPropertyInChain<RemoteLunProperty<Unit>>();
    return remote != nullptr ? remote->lun.address : nullptr;
}

// A SCSI request to the controller `owner` itself (LUN all zero), and a passthrough request to
// the LUN its record names.
std::uint32_t sendToController(RequestChainNode* owner, const ReveVad::ScsiRequestStruct& request);
std::uint32_t sendPassthrough(RequestChainNode* owner, const ReveVad::PassthruRequestStruct& request);

// A SCSI request to the remote controller at `lun` (null: the remote controller carries no
// address this controller gave it, and the answer is 0x80000004).
std::uint32_t sendToRemote(RequestChainNode* owner, const std::uint8_t* lun, const ReveVad::ScsiRequestStruct& request);

// Hands a SCSI request to a drive of `controller` at the LUN the controller builds for it;
// 0x80000004, nothing sent, when the controller cannot address the drive.
template <class Controller, class Drive>
std::uint32_t sendToDrive(Controller& controller, Drive* drive, const ReveVad::ScsiRequestStruct& request)
{
    VorkLun lun;
    if (controller.read(drive, &lun) != ReveVad::Result::success)
        return ReveVad::Result::notSupported;
    return sendToLun(&controller, lun.address, request);
}

// A SCSI request to the remote controller `node`, handed to the first later node that writes
// requests for a node of its class (the controller above, which knows its address);
// 0x80000004 when there is none.
template <class Remote>
std::uint32_t sendThroughParent(Remote* node, std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* request)
{
    auto* parent = findInChain<WriteOp<Remote, ReveVad::ScsiRequestStruct>>(node);
    if (parent == nullptr)
        return ReveVad::Result::notSupported;
    ReveVad::ScsiRequestStruct data{code, request};
    return parent->write(node, &data);
}

// A plain line of the library log: the text and a line end, no prefix.
void logPlain(const std::string& text);
// The text of a C format.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The first `length` bytes at `text`, up to the first NUL byte among them.
std::string textField(const std::uint8_t* text, std::size_t length);

// Wraps a new head node in its first chain reference (which sets its self reference) and
// makes a device object on it.
template <class Node, std::uint32_t type>
ManageableDevice* deviceOn(Node* node)
{
    const RequestChainNode::Sp reference(node);
    return new RequestingDevice<Node, type>(reference);
}

// The same for a child node, appended to the caller's list.
template <class Node, std::uint32_t type>
void appendChild(std::list<ManageableDevice*>& out, Node* node)
{
    out.push_back(deviceOn<Node, type>(node));
}

} // namespace Hardware::Commands
