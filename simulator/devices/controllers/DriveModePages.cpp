/*
 * Builds a physical drive's MODE SENSE (10) reply from its size and type. The page builders return
 * a code, a saveable flag and a body; the answering function picks the pages asked for, serializes
 * them and puts the header and optional block descriptor in front. The lengths in the header are
 * filled in once the whole reply is assembled, and the allocation length cuts only what is
 * delivered. No state is kept between calls.
 */
#include "simulator/devices/controllers/DriveModePages.h"

#include <algorithm>
#include <string>

#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

constexpr std::uint8_t MODE_SENSE_10 = 0x5A;
constexpr unsigned MODE_SENSE_10_CDB_LENGTH = 10;
constexpr std::uint8_t DISABLE_BLOCK_DESCRIPTORS = 0x08;
constexpr std::uint8_t PAGE_CODE_BITS = 0x3F;
constexpr unsigned PAGE_CONTROL_SHIFT = 6;
constexpr std::uint8_t CHANGEABLE_VALUES = 1;
constexpr std::uint8_t ALL_PAGES = 0x3F;
constexpr std::uint8_t ALL_SUBPAGES = 0xFF;
constexpr std::uint8_t PARAMETERS_SAVEABLE = 0x80;

constexpr std::size_t HEADER_LENGTH = 8;
constexpr std::size_t BLOCK_DESCRIPTOR_LENGTH = 8;
constexpr std::uint32_t LOGICAL_BLOCK_BYTES = 512;
// DPOFUA: the drive takes the cache bits of READ and WRITE.
constexpr std::uint8_t DEVICE_SPECIFIC_PARAMETER = 0x10;

constexpr std::uint8_t ERROR_RECOVERY_PAGE = 0x01;
constexpr std::uint8_t GEOMETRY_PAGE = 0x04;
constexpr std::uint8_t CACHING_PAGE = 0x08;
constexpr std::uint8_t CONTROL_PAGE = 0x0A;

constexpr std::uint16_t SOLID_STATE_ROTATION = 1;
constexpr std::uint16_t SAS_ROTATION = 15000;
constexpr std::uint16_t SATA_ROTATION = 7200;
constexpr std::uint32_t GEOMETRY_HEADS = 8;
constexpr std::uint32_t GEOMETRY_SECTORS_PER_CYLINDER = 8 * 63;

struct ModePage {
    std::uint8_t code;
    bool saveable;
    // Body offsets are therefore page offsets less two: body[6] is byte 8 of the page.
    std::string body; // the bytes after the page's two header bytes
};

std::string zeros(std::size_t count) { return std::string(count, '\0'); }

std::uint8_t* at(std::string& bytes, std::size_t offset) { return reinterpret_cast<std::uint8_t*>(bytes.data()) + offset; }

// AWRE and ARRE on, eleven read and write retries.
ModePage errorRecoveryPage()
{
    std::string body = zeros(10);
    body[0] = static_cast<char>(0xC0);
    body[1] = 11;
    body[6] = 11;
    return {ERROR_RECOVERY_PAGE, false, body};
}

// A type other than "ssd" or "sata" gets the SAS rate.
std::uint16_t rotationRate(const PhysicalDriveDescription& drive)
{
    if (drive.type == "ssd")
        return SOLID_STATE_ROTATION;
    return drive.type == "sata" ? SATA_ROTATION : SAS_ROTATION;
}

// A geometry of the drive's size: cylinders (24 bits, the largest when they do not fit), heads
// and the rotation rate.
ModePage geometryPage(const PhysicalDriveDescription& drive)
{
    std::string body = zeros(22);
    // A cylinder is 8 heads of 63 sectors, 504 blocks. A drive of 1,000,204,886,016 bytes has
    // 1,953,525,168 blocks and so 3,876,042 cylinders, 0x3B24CA: 0x3B goes into body[0] and 0x24CA
    // into the next two bytes. The 24-bit limit is reached at about 4.3 TB.
    const std::uint64_t cylinders = drive.sizeBytes / LOGICAL_BLOCK_BYTES / GEOMETRY_SECTORS_PER_CYLINDER;
    const auto shown = static_cast<std::uint32_t>(std::min<std::uint64_t>(cylinders, 0xFFFFFF));
    body[0] = static_cast<char>(shown >> 16);
    Bytes::putBig16(at(body, 1), shown);
    body[3] = static_cast<char>(GEOMETRY_HEADS);
    Bytes::putBig16(at(body, 18), rotationRate(drive));
    return {GEOMETRY_PAGE, false, body};
}

// Write cache off (the controller caches), read cache on, no prefetch limit.
ModePage cachingPage()
{
    // The cache bits sit in body[0], which stays zero: a clear write-cache bit means off, while
    // the read-cache bit is a disable bit, so clear means on.
    std::string body = zeros(18);
    Bytes::putBig16(at(body, 6), 0xFFFF);
    Bytes::putBig16(at(body, 8), 0xFFFF);
    return {CACHING_PAGE, true, body};
}

// Unrestricted reordering of queued commands.
ModePage controlPage()
{
    std::string body = zeros(10);
    body[1] = 0x10;
    Bytes::putBig16(at(body, 8), 0xFFFF);
    return {CONTROL_PAGE, true, body};
}

// The length byte counts the body alone, without the two header bytes. For changeable values the
// body is all zero but keeps its length, and the saveable bit is still shown: the caching page
// starts 0x88 0x12 either way.
std::string pageBytes(const ModePage& page, bool changeable)
{
    std::string bytes(2, '\0');
    bytes[0] = static_cast<char>(page.code | (page.saveable ? PARAMETERS_SAVEABLE : 0));
    bytes[1] = static_cast<char>(page.body.size());
    return bytes + (changeable ? zeros(page.body.size()) : page.body);
}

std::string blockDescriptor(const PhysicalDriveDescription& drive)
{
    std::string descriptor = zeros(BLOCK_DESCRIPTOR_LENGTH);
    const std::uint64_t blocks = drive.sizeBytes / LOGICAL_BLOCK_BYTES;
    // The count has 32 bits, so a drive of 2 TiB or more shows 0xFFFFFFFF. The block length field
    // is only 24 bits wide; writing 512 as 32 bits leaves the reserved byte before it zero.
    Bytes::putBig32(at(descriptor, 0), static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks, 0xFFFFFFFF)));
    Bytes::putBig32(at(descriptor, 4), LOGICAL_BLOCK_BYTES);
    return descriptor;
}

} // namespace

std::optional<CommandOutcome> answerDriveModeSense(const PhysicalDriveDescription& drive, const ScsiCommand& command)
{
    // The length is tested first so that the CDB bytes read below exist. An empty result means the
    // command is not this one, whereas a bad field in a real MODE SENSE (10) gets an error
    // outcome.
    if (command.cdbLength < MODE_SENSE_10_CDB_LENGTH || command.cdb[0] != MODE_SENSE_10 || command.toDevice)
        return std::nullopt;
    const std::uint8_t pageCode = command.cdb[2] & PAGE_CODE_BITS;
    // The top two bits choose the kind of values: 0x48 asks for the changeable values of page
    // 0x08, 0x08 for its current ones.
    const bool changeable = (command.cdb[2] >> PAGE_CONTROL_SHIFT) == CHANGEABLE_VALUES;
    const std::uint8_t subpage = command.cdb[3];
    if (subpage != 0 && subpage != ALL_SUBPAGES)
        return invalidField();
    std::string pages;
    for (const ModePage& page : {errorRecoveryPage(), geometryPage(drive), cachingPage(), controlPage()}) {
        if (pageCode == ALL_PAGES || pageCode == page.code)
            pages += pageBytes(page, changeable);
    }
    // Each page is at least two bytes long, so an empty string means that no page matched the
    // code.
    if (pages.empty())
        return invalidField();
    const bool descriptors = (command.cdb[1] & DISABLE_BLOCK_DESCRIPTORS) == 0;
    std::string reply = zeros(HEADER_LENGTH) + (descriptors ? blockDescriptor(drive) : std::string()) + pages;
    // The mode data length leaves out its own two bytes. All four pages take 68 bytes, with header
    // and descriptor 84, so the field holds 82. It is taken from the full reply, so a caller with
    // a short allocation can still see how much there is.
    Bytes::putBig16(at(reply, 0), static_cast<std::uint32_t>(reply.size() - 2));
    reply[3] = static_cast<char>(DEVICE_SPECIFIC_PARAMETER);
    Bytes::putBig16(at(reply, 6), descriptors ? BLOCK_DESCRIPTOR_LENGTH : 0);
    CommandOutcome outcome;
    const std::uint32_t allocation = Bytes::big16(command.cdb + 7);
    outcome.transferred = Bytes::deliver(reply, command.data, std::min(command.length, allocation));
    return outcome;
}

} // namespace Simulator
