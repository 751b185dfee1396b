/*
 * Reads the drive erase state and, once the reply passes its check, publishes the whole structure
 * followed by two members for the physical and logical state words. Both members go through the
 * same routine, driven by a small table entry that says where the reply keeps the array's offset
 * and count. The controller's drive maximum decides how many words to copy, while the count in the
 * reply limits how many are given index entries.
 */
#include "diagnostics/controller/EraseStateDump.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/controller/ControllerReplyBytes.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DriveReadNames.h"

#include <algorithm>
#include <cstdio>

namespace Diagnostics {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr char ERASE_STATE[] = "ERASE_STATE";
constexpr std::uint32_t WORD_WIDTH = 2;

// One of the two state arrays: where its offset and its count stand in the reply, and the
// drive count above which the controller keeps it.
struct StateArray {
    // The offset field is read as four bytes and the count field as two. The last member chooses
    // whether an entry is associated with a physical or a logical drive.
    const char* member;
    std::uint32_t offsetField;
    std::uint32_t countField;
    std::uint16_t threshold;
    bool physical;
};

constexpr StateArray PHYSICAL_STATES{"wPhysicalDriveEraseState", 0, 8, TOLKDevice::PHYSICAL_DRIVE_THRESHOLD, true};
constexpr StateArray LOGICAL_STATES{"wLogicalDriveEraseState", 4, 10, 32, false};

Common::string hexWord(std::uint16_t word)
{
    // Six characters such as 0x00FF and the terminator fit into the eight bytes.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned int>(word));
    return Common::string(text);
}

void publishStates(const DumpRecord& dump, std::span<const std::uint8_t> reply, const StateArray& array,
                   std::uint16_t maximumDrives)
{
    const std::uint32_t offset = replyField(reply, array.offsetField, 4);
    // The range is sized by the controller's maximum, not by the count in the reply: 256 drives
    // need 512 bytes. At or below the threshold nothing is copied, but the member is still
    // published with zero words and the offset from the reply.
    const std::vector<std::uint8_t> bytes =
        maximumDrives > array.threshold ? replyBytesInside(reply, offset, maximumDrives * WORD_WIDTH)
                                        : std::vector<std::uint8_t>();
    const auto words = static_cast<std::uint32_t>(bytes.size() / WORD_WIDTH);
    const std::uint32_t length = words * WORD_WIDTH;
    const DumpRecord member =
        appendExplicitMember(dump, MemberTypeName::WORDS, words, Core::AttributeValue(offset), array.member,
                             formatWordArray(reinterpret_cast<const std::uint16_t*>(bytes.data()), &length));
    // Taking the smaller number keeps the loop inside the copied bytes: a count of 300 with 256
    // words copied stops after drive 255, and an empty copy gives no entries.
    const std::uint32_t count = std::min(replyField(reply, array.countField, 2), words);
    for (std::uint32_t drive = 0; drive < count; ++drive) {
        // The low byte comes first, so 0x01 0x80 becomes 0x8001. A zero word gets no index entry
        // but still shows in the member's formatted array.
        const auto word = static_cast<std::uint16_t>(bytes[drive * 2] | bytes[drive * 2 + 1] << 8);
        if (word == 0) {
            continue;
        }
        const auto index = static_cast<std::uint16_t>(drive);
        const AttributeMap association =
            array.physical ? makePhysicalDriveAssociation(index) : makeLogicalDriveAssociation(index);
        const MetaValue meaning = metaValue(Drive::ATTR_NAME_ERASE_STATUS, hexWord(word));
        member->PublishAttributeComposite(makeIndexEntry(index, &association, &meaning));
    }
}

} // namespace

void dumpEraseState(TOLKDevice& controller, const DumpRecord& parent)
{
    SenseControllerCommand<SenseDriveEraseProgressTrait> command;
    if (!readCheckedStructure(command, controller, ReplyConsistency::eraseProgress)) {
        Operations::publishCommandError(command, ERASE_STATE, parent, nullptr);
        return;
    }
    const DumpRecord dump = appendStructureRecord(parent, ERASE_STATE);
    publishStructureMember(ERASE_STATE, command.data(), command.size(), dump);
    const std::span<const std::uint8_t> reply(command.data(), command.size());
    publishStates(dump, reply, PHYSICAL_STATES, controller.getMaxPhysicalDrives());
    publishStates(dump, reply, LOGICAL_STATES, controller.getMaxLogicalDrives());
}

} // namespace Diagnostics
