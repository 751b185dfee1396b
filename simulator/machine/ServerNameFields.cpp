#include "simulator/machine/ServerNameFields.h"

#include <algorithm>

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

bool named(const PresentedInitiatorDescription& initiator) { return !initiator.connectionName.empty(); }

bool knownPort(const PresentationDescription& presentation, std::uint64_t port, std::size_t before)
{
    const auto samePort = [port](const auto& initiator) { return initiator.portWwn == port; };
    return std::any_of(presentation.initiators.begin(), presentation.initiators.end(), samePort) ||
           std::any_of(presentation.namedInitiators.begin(), presentation.namedInitiators.begin() + static_cast<std::ptrdiff_t>(before), samePort);
}

void readEntry(JsonFields& fields, const PresentationDescription& presentation, NamedInitiatorDescription& entry, unsigned position)
{
    if (wideHexNumber(fields, "portWwn", entry.portWwn, true) && knownPort(presentation, entry.portWwn, position))
        fields.problem().report(fields.pathOf("portWwn"), "the storage system already keeps a name for this port");
    if (fields.text("connectionName", entry.connectionName, true) &&
        (entry.connectionName.empty() || entry.connectionName.size() > CONNECTION_NAME_WIDTH))
        fields.problem().report(fields.pathOf("connectionName"), "expected 1 to 16 characters");
}

} // namespace

void readServerNames(JsonFields& fields, ControllerDescription& controller)
{
    if (!fields.has("serverNames"))
        return;
    if (controller.driver != "fibre") {
        fields.problem().report(fields.pathOf("serverNames"), "only a storage system (driver \"fibre\") keeps server names");
        return;
    }
    PresentationDescription& presentation = controller.presentation;
    readList(fields, "serverNames", true, presentation.namedInitiators,
             [&](JsonFields& read, NamedInitiatorDescription& entry, unsigned position) { readEntry(read, presentation, entry, position); });
    const auto inAccessList = static_cast<std::size_t>(std::count_if(presentation.initiators.begin(), presentation.initiators.end(), named));
    if (inAccessList + presentation.namedInitiators.size() > SERVER_NAME_CAPACITY)
        fields.problem().report(fields.pathOf("serverNames"), "the server-name table holds 63 named initiators at most, access list included");
}

void writeServerNames(JsonTextWriter& out, const ControllerDescription& controller)
{
    const std::vector<NamedInitiatorDescription>& entries = controller.presentation.namedInitiators;
    if (entries.empty())
        return;
    out.openList("serverNames");
    for (const NamedInitiatorDescription& entry : entries) {
        out.openObject();
        out.member("portWwn", wideHexText(entry.portWwn));
        out.member("connectionName", entry.connectionName);
        out.closeObject();
    }
    out.closeList();
}

} // namespace Simulator
