/*
 * Extends a finished Sense Bus Parameters reply with the states of an enclosure's fans and power
 * supplies. The block goes after whatever the reply already holds, and the offset and total length
 * fields are patched in place afterwards. It therefore has to run last: anything appended later
 * would not be counted.
 */
#include "simulator/devices/controllers/EnclosureModuleReplies.h"

#include <cstddef>
#include <cstdint>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/machine/EnclosureModuleFields.h"

namespace Simulator {

namespace {

constexpr std::size_t COUNT_BYTES = 16;
// The block starts on this boundary after the reply's other areas.
constexpr std::size_t BLOCK_ALIGNMENT = 16;

void putLittleEndian(std::string& reply, std::size_t offset, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        reply[offset + i] = static_cast<char>(value >> (8 * i));
}

void appendStates(std::string& reply, const std::vector<std::string>& states)
{
    for (const std::string& state : states)
        reply.push_back(static_cast<char>(moduleStateCode(state)));
}

} // namespace

std::string withEnclosureModules(std::string reply, const EnclosureDescription& enclosure)
{
    const EnclosureModules& modules = enclosure.modules;
    if (!modules.present())
        return reply;
    // Rounds up to the next multiple of 16: a reply of 1000 bytes puts the block at 1008, one of
    // 1008 bytes stays there. The resize zeroes the gap and the unused count bytes.
    const std::size_t block = (reply.size() + BLOCK_ALIGNMENT - 1) / BLOCK_ALIGNMENT * BLOCK_ALIGNMENT;
    reply.resize(block + COUNT_BYTES, '\0');
    reply[block] = static_cast<char>(modules.fans.size());
    reply[block + 1] = static_cast<char>(modules.powerSupplies.size());
    appendStates(reply, modules.fans);
    appendStates(reply, modules.powerSupplies);
    putLittleEndian(reply, offsetof(SENSE_BUS_PARAMETERS, wOffsetToElementTypeModules), static_cast<std::uint32_t>(block), 2);
    // Replaces the length set earlier. With the block at 1008, two fans and two supplies, it
    // becomes 1008 + 16 + 4 = 1028.
    putLittleEndian(reply, offsetof(SENSE_BUS_PARAMETERS, dwTotalStructureLength), static_cast<std::uint32_t>(reply.size()), 4);
    return reply;
}

} // namespace Simulator
