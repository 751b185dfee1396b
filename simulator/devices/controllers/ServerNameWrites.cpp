/*
 * Turns a host's fixed-size name table into the connection names kept in a controller's
 * presentation. entriesOf parses and checks the whole table before the machine is touched, and
 * keepNames then spreads the entries over the access-list initiators and the named initiators
 * inside the writeThrough change.
 */
#include "simulator/devices/controllers/ServerNameWrites.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/AccessListReplies.h"
#include "simulator/machine/ServerNameFields.h"

namespace Simulator {

namespace {

// A name that fills the field has no terminating zero, so the search stops at the field's width.
std::string nameIn(const std::uint8_t* field)
{
    const auto* end = std::find(field, field + SERVER_NAME_WIDTH, std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

// The table's entries as port names and connection names; none when the table cannot be kept.
std::optional<std::vector<NamedInitiatorDescription>> entriesOf(const LegacyCommand& command)
{
    // Checking the full table size here, and the count below, bounds the entry reads in the loop.
    if (command.length < SERVER_NAME_TABLE_SIZE)
        return std::nullopt;
    std::uint16_t count = 0;
    std::memcpy(&count, command.data, sizeof count);
    if (count > SERVER_NAME_CAPACITY)
        return std::nullopt;
    // A count of 0 gives an empty list, not nullopt: it is a valid table that clears the names.
    std::vector<NamedInitiatorDescription> entries;
    std::set<std::uint64_t> ports;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* entry = command.data + SERVER_ENTRIES_OFFSET + SERVER_ENTRY_SIZE * i;
        const std::uint8_t* id = entry + SERVER_ID_OFFSET;
        // Only the leading port name bytes are kept, so a nonzero byte behind them would be lost.
        if (std::any_of(id + SERVER_PORT_NAME_WIDTH, id + SERVER_ID_WIDTH, [](std::uint8_t b) { return b != 0; }))
            return std::nullopt;
        const NamedInitiatorDescription named{Bytes::big64(id), nameIn(entry)};
        if (!ports.insert(named.portWwn).second)
            return std::nullopt;
        entries.push_back(named);
    }
    return entries;
}

void keepNames(PresentationDescription& presentation, const std::vector<NamedInitiatorDescription>& entries)
{
    // Old names go first, so that a port missing from the new table ends up without one.
    presentation.namedInitiators.clear();
    for (PresentedInitiatorDescription& initiator : presentation.initiators)
        initiator.connectionName.clear();
    for (const NamedInitiatorDescription& entry : entries) {
        const auto listed = std::find_if(presentation.initiators.begin(), presentation.initiators.end(),
                                         [&](const PresentedInitiatorDescription& initiator) { return initiator.portWwn == entry.portWwn; });
        // A listed initiator takes even an empty name, while an unlisted port with an empty name
        // leaves nothing to keep and is dropped.
        if (listed != presentation.initiators.end())
            listed->connectionName = entry.connectionName;
        else if (!entry.connectionName.empty())
            presentation.namedInitiators.push_back(entry);
    }
}

} // namespace

CommandOutcome writeServerNames(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<std::vector<NamedInitiatorDescription>> entries = entriesOf(command);
    // The optional must be tested before the change below dereferences it.
    if (!entries || path.remote)
        return invalidCommand();
    const auto change = [&](ControllerDescription& controller) {
        if (controller.driver != "fibre")
            return Write::refused;
        keepNames(controller.presentation, *entries);
        return Write::changed;
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
