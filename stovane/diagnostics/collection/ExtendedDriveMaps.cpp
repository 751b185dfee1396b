/*
 * Publishes the drive maps and per-drive word arrays that a reply keeps at offsets named inside
 * the reply itself. The length of each follows from the drive limit or a fixed table size, and the
 * bytes are copied only if they lie inside the delivered part. The copy becomes a member first,
 * because the entries for single drives are then attached to it by name. The drive sets passed in
 * decide which drives get entries in the remap and paired arrays; bit maps and spare arrays go by
 * bits of the reply instead.
 */
#include "diagnostics/collection/ExtendedDriveMaps.h"

#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "transport/TOLKDevice.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;

constexpr char PAIRED_DRIVE_MEMBER[] = "wExtendedPairedDrive";
constexpr std::uint32_t PAIRED_DRIVE_OFFSET_WORD = 512;
constexpr std::uint32_t DRIVES_PER_UNIT_FIELD = 514;
constexpr std::uint16_t PAIRED_DRIVE_THRESHOLD = 512;
constexpr std::uint32_t FIXED_PAIRED_DRIVE_WORDS = 256;
// The extended active-spare map, whose set bits choose the spare-to-replace elements.
constexpr std::uint32_t ACTIVE_SPARE_OFFSET_WORD = 1008;
// Per-drive children stop at the 128 drives of the big drive set.
constexpr std::uint32_t DRIVE_SET_SIZE = 128;

// A copy of `length` bytes at `offset`; none when they do not lie inside the reply.
std::optional<std::vector<std::uint8_t>> copyForm(const ExtendedMapReply& reply, std::uint32_t offset,
                                                  std::uint32_t length)
{
    // The check comes before any pointer arithmetic because the offset is usually taken from the
    // reply and may point past its end.
    if (!replyHolds(reply.delivered, offset, length)) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(reply.data + offset, reply.data + offset + length);
}

std::uint16_t wordAt(const std::vector<std::uint8_t>& bytes, std::uint32_t index)
{
    // The index is widened before doubling, so the byte offset cannot wrap in 32 bits.
    return littleEndianWord(bytes.data(), static_cast<std::uint32_t>(bytes.size()), std::uint64_t{index} * 2);
}

Common::string wordsText(const std::vector<std::uint8_t>& bytes)
{
    // Copying into real words avoids reading 16-bit values through a byte pointer that may be
    // misaligned. An odd last byte would be dropped by the division.
    std::vector<std::uint16_t> words(bytes.size() / 2);
    std::memcpy(words.data(), bytes.data(), words.size() * 2);
    const auto size = static_cast<std::uint32_t>(words.size() * 2);
    return formatWordArray(words.data(), &size);
}

void appendBitMap(const DumpRecord& structure, const ExtendedMapMember& member, std::uint16_t offset,
                  const std::vector<std::uint8_t>& bytes)
{
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // For 256 drives the map is 32 bytes long, shown as size 256 in the bit form and 32 in the
    // byte form; the published bytes are the same.
    const std::uint32_t size = member.form == ExtendedForm::BitMapSizedInBits ? length * 8 : length;
    appendExplicitMember(structure, MemberTypeName::BYTES, size, Core::AttributeValue(offset), member.name,
                         formatByteArray(bytes.data(), &length));
    attachDeviceNumberMap(structure, member.name, bytes.data(), length);
}

void appendSpareToReplace(const DumpRecord& structure, const ExtendedMapReply& reply, const char* name,
                          std::uint16_t offset, const std::vector<std::uint8_t>& words)
{
    const std::uint32_t count = reply.maximumDrives;
    appendExplicitMember(structure, MemberTypeName::WORDS, count, Core::AttributeValue(offset), name, wordsText(words));
    // Rounds up to whole bytes, so 129 drives need 17 bytes.
    const std::uint32_t spareBytes = (count + 7) / 8;
    const auto spares =
        copyForm(reply, littleEndianWord(reply.data, reply.delivered, ACTIVE_SPARE_OFFSET_WORD), spareBytes);
    // The array member is already published at this point, so a spare map outside the reply costs
    // only the entries.
    if (!spares) {
        return;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (bitSet(spares->data(), spareBytes, index)) {
            // The index is the position of the active spare, the word there the device number it
            // replaces: bit 130 set with word 7 gives entry 130 associated with drive 7.
            attachDriveIndexEntry(structure, name, static_cast<std::uint16_t>(index),
                                  makePhysicalDriveAssociation(wordAt(words, index)), false);
        }
    }
}

void appendRemapCount(const DumpRecord& structure, const char* name, std::uint16_t offset,
                      const std::vector<std::uint8_t>& words, const LogicalDriveDriveSets& sets)
{
    const auto count = static_cast<std::uint32_t>(words.size() / 2);
    appendExplicitMember(structure, MemberTypeName::WORDS, count, Core::AttributeValue(offset), name, wordsText(words));
    // With 200 words only drives 0 to 127 can get entries; the later words appear in the member's
    // text alone.
    for (std::uint32_t index = 0; index < std::min(count, DRIVE_SET_SIZE); ++index) {
        if (sets.holdsDevice(index)) {
            const auto number = static_cast<std::uint16_t>(index);
            attachDriveIndexEntry(structure, name, number, makePhysicalDriveAssociation(number),
                                  wordAt(words, index) != 0);
        }
    }
}

void attachMember(const DumpRecord& structure, const ExtendedMapReply& reply, const ExtendedMapMember& member,
                  const LogicalDriveDriveSets& sets)
{
    const std::uint16_t offset = littleEndianWord(reply.data, reply.delivered, member.offsetWord);
    const std::uint32_t drives = reply.maximumDrives;
    const bool bitMap =
        member.form == ExtendedForm::BitMapSizedInBits || member.form == ExtendedForm::BitMapSizedInBytes;
    // A limit of 200 drives gives 25 bytes for a bit map and 400 bytes for either word form.
    const auto bytes = copyForm(reply, offset, bitMap ? (drives + 7) / 8 : drives * 2);
    if (!bytes) {
        return;
    }
    if (bitMap) {
        appendBitMap(structure, member, offset, *bytes);
    } else if (member.form == ExtendedForm::SpareToReplace) {
        appendSpareToReplace(structure, reply, member.name, offset, *bytes);
    } else {
        appendRemapCount(structure, member.name, offset, *bytes, sets);
    }
}

} // namespace

void attachExtendedDriveMaps(const DumpRecord& structure, const ExtendedMapReply& reply,
                             std::span<const ExtendedMapMember> members, const LogicalDriveDriveSets& sets)
{
    if (reply.maximumDrives <= TOLKDevice::PHYSICAL_DRIVE_THRESHOLD) {
        return;
    }
    for (const ExtendedMapMember& member : members) {
        attachMember(structure, reply, member, sets);
    }
}

void attachExtendedPairedDrives(const DumpRecord& structure, const ExtendedMapReply& reply,
                                const LogicalDriveDriveSets& sets)
{
    // This test is separate from the drive limit: a field of 512 publishes nothing even on a large
    // controller, while 513 is enough to go on.
    if (littleEndianWord(reply.data, reply.delivered, DRIVES_PER_UNIT_FIELD) <= PAIRED_DRIVE_THRESHOLD) {
        return;
    }
    const std::uint16_t offset = littleEndianWord(reply.data, reply.delivered, PAIRED_DRIVE_OFFSET_WORD);
    const bool extended = reply.maximumDrives > TOLKDevice::PHYSICAL_DRIVE_THRESHOLD;
    const std::uint32_t count = extended ? reply.maximumDrives : FIXED_PAIRED_DRIVE_WORDS;
    // The fixed table is the first 512 bytes of the reply, ending right before the offset word at
    // 512.
    const auto words = copyForm(reply, extended ? offset : 0, count * 2);
    if (!words) {
        return;
    }
    appendExplicitMember(structure, MemberTypeName::WORDS, count, Core::AttributeValue(offset), PAIRED_DRIVE_MEMBER,
                         wordsText(*words));
    for (std::uint32_t index = 0; index < std::min(count, DRIVE_SET_SIZE); ++index) {
        if (!sets.holdsDevice(index)) {
            continue;
        }
        const auto number = static_cast<std::uint16_t>(index);
        // The entry carries two associations: the drive at this index and, as the extra value, the
        // drive whose number its word holds.
        const MetaValue partner(Common::string(Records::ATTR_NAME_ASSOCIATION),
                                Core::AttributeValue(makePhysicalDriveAssociation(wordAt(*words, index))));
        const AttributeMap association = makePhysicalDriveAssociation(number);
        attachIndexEntry(structure, PAIRED_DRIVE_MEMBER, number, &association, &partner);
    }
}

} // namespace Diagnostics
