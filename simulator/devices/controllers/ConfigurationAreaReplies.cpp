/*
 * Builds a drive's copy of the configuration area and serves it as readable blocks.
 * configurationAreaCopy lays out the bytes and seals them with the sum; areaBlocks cuts that copy
 * into a sparse block store at the area's place on the drive, and the generic SCSI answer reads
 * from it. The copy is rebuilt for each read, so nothing has to be kept in step with the
 * description.
 */
#include "simulator/devices/controllers/ConfigurationAreaReplies.h"

namespace Simulator {

namespace {

// Where each format keeps its signature.
constexpr std::size_t CURRENT_SIGNATURE_OFFSET = 8;
constexpr std::size_t OLDER_SIGNATURE_OFFSET = 1;
constexpr const char* CURRENT_SIGNATURE = "NADR_RIS";

// Any signature but the current one is given the older offset, without a check that it is known.
std::size_t signatureOffset(const std::string& signature)
{
    return signature == CURRENT_SIGNATURE ? CURRENT_SIGNATURE_OFFSET : OLDER_SIGNATURE_OFFSET;
}

// The copy's blocks that hold anything; an absent block reads as zeros.
BlockStore areaBlocks(const ControllerDescription& controller, unsigned number)
{
    const std::string copy = configurationAreaCopy(controller, number);
    BlockStore blocks;
    for (std::size_t at = 0; at < copy.size(); at += BLOCK_BYTES) {
        std::string block = copy.substr(at, BLOCK_BYTES);
        // Leaving out zero blocks keeps the store small without changing what a read returns.
        if (block.find_first_not_of('\0') != std::string::npos)
            blocks[controller.configurationArea.firstBlock + at / BLOCK_BYTES] = std::move(block);
    }
    return blocks;
}

} // namespace

std::string configurationAreaCopy(const ControllerDescription& controller, unsigned number)
{
    const ConfigurationAreaDescription& area = controller.configurationArea;
    if (!area.present)
        return {};
    // Starts as zeros, so gaps between the fields are defined and count as nothing in the sum.
    std::string copy(std::size_t{area.blocks} * BLOCK_BYTES, '\0');
    copy[0] = static_cast<char>(number & 0xFF);
    copy.replace(signatureOffset(area.signature), area.signature.size(), area.signature);
    // A number past the drive list has no copy of its own and falls back to the controller's
    // contents.
    const std::optional<std::string>& own =
        number < controller.drives.size() ? controller.drives[number].conditions.configurationCopy : std::nullopt;
    const std::string& text = own ? *own : area.contents;
    copy.replace(CONFIGURATION_TEXT_OFFSET, text.size(), text);
    // Must come after all other fields are in place. The sum wraps at 16 bits and skips its own
    // bytes; 0x1234 is stored as 0x34, then 0x12.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i + CONFIGURATION_SUM_BYTES < copy.size(); ++i)
        sum = static_cast<std::uint16_t>(sum + static_cast<std::uint8_t>(copy[i]));
    copy[copy.size() - 2] = static_cast<char>(sum & 0xFF);
    copy[copy.size() - 1] = static_cast<char>(sum >> 8);
    return copy;
}

void describeConfigurationArea(PHYSICAL_DRIVE_STATUS& reply, const ControllerDescription& controller)
{
    if (!controller.configurationArea.present)
        return;
    reply.qwRISStartingLBA = controller.configurationArea.firstBlock;
    reply.dwRISSize = controller.configurationArea.blocks;
}

std::optional<CommandOutcome> answerConfigurationAreaRead(const ControllerDescription& controller, unsigned number,
                                                          const ScsiIdentity& identity, const ScsiCommand& command)
{
    std::uint64_t first = 0;
    std::uint32_t count = 0;
    bool write = false;
    // blockRange sets the write flag, so it has to be called before that flag is tested; the order
    // of this condition matters.
    if (!controller.configurationArea.present || !blockRange(command.cdb, command.cdbLength, first, count, write) || write)
        return std::nullopt;
    BlockStore blocks = areaBlocks(controller, number);
    bool written = false;
    return answerScsi(identity, &blocks, command, written);
}

} // namespace Simulator
