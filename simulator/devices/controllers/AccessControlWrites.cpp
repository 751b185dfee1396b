#include "simulator/devices/controllers/AccessControlWrites.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/AccessListReplies.h"
#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

namespace {

constexpr std::uint8_t MANAGE_ACL = 0x00;
constexpr std::uint8_t DISABLE_ACCESS_CONTROLS = 0x01;
constexpr std::uint8_t MAINTAIN_HOST_ATTRIBUTES = 0x19;
constexpr std::uint8_t SERVICE_ACTION_MASK = 0x1F;
constexpr unsigned CDB_LENGTH = 16;
constexpr unsigned PARAMETER_LENGTH_OFFSET = 10;

// Every parameter list begins with a header that carries the access code in bytes 4-11.
constexpr std::size_t CODE_OFFSET = 4;
constexpr std::size_t DISABLE_LIST_SIZE = 12;
constexpr std::size_t LIST_HEADER_SIZE = 28;

// An access-control page: granted-all flag, page length (bytes after byte 3), identifier type
// and the 24-byte identifier, then 20-byte LUN descriptors.
constexpr std::size_t PAGE_HEADER_SIZE = 32;
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t PAGE_LENGTH_WITHOUT_LUNS = 28;
constexpr std::size_t LUN_DESCRIPTOR_SIZE = 20;
constexpr std::size_t LUN_OFFSET = 4;
constexpr std::uint8_t GRANTED_ALL = 0x01;
constexpr std::size_t IDENTIFIER_TYPE_OFFSET = 5;
constexpr std::uint8_t TRANSPORT_ID = 0x01;
constexpr std::size_t PROTOCOL_OFFSET = 8;
constexpr std::uint8_t FIBRE_CHANNEL = 0x00;
constexpr std::uint8_t PROTOCOL_MASK = 0x0F;
constexpr std::size_t PORT_NAME_OFFSET = 16;

// A host attribute record: the host mode number, then the port name at byte 8.
constexpr std::size_t ATTRIBUTE_SIZE = 40;
constexpr std::size_t ATTRIBUTE_PORT_NAME_OFFSET = 8;

struct Page {
    std::uint64_t portWwn = 0;
    bool all = false;
    std::vector<unsigned> logicalDrives;
};

struct HostRecord {
    std::uint64_t portWwn = 0;
    std::string hostMode;
};

bool hasLogicalDrive(const ControllerDescription& controller, unsigned number)
{
    return std::any_of(controller.arrays.begin(), controller.arrays.end(), [number](const ArrayDescription& array) {
        return std::any_of(array.logicalDrives.begin(), array.logicalDrives.end(),
                           [number](const LogicalDriveDescription& drive) { return drive.number == number; });
    });
}

// The pages of the list, each naming a Fibre Channel port and logical drives of the storage
// system; none when one of them cannot be kept.
std::optional<std::vector<Page>> pagesOf(const ControllerDescription& controller, const std::uint8_t* list, std::size_t length)
{
    std::vector<Page> pages;
    std::size_t position = LIST_HEADER_SIZE;
    while (position + PAGE_HEADER_SIZE <= length) {
        const std::uint8_t* at = list + position;
        const std::size_t pageLength = Bytes::big16(at + PAGE_LENGTH_OFFSET);
        const std::size_t size = pageLength + 4;
        if (pageLength < PAGE_LENGTH_WITHOUT_LUNS || (pageLength - PAGE_LENGTH_WITHOUT_LUNS) % LUN_DESCRIPTOR_SIZE != 0 ||
            position + size > length)
            return std::nullopt;
        if (at[IDENTIFIER_TYPE_OFFSET] != TRANSPORT_ID || (at[PROTOCOL_OFFSET] & PROTOCOL_MASK) != FIBRE_CHANNEL)
            return std::nullopt;
        Page page;
        page.portWwn = Bytes::big64(at + PORT_NAME_OFFSET);
        page.all = at[0] == GRANTED_ALL;
        for (std::size_t d = PAGE_HEADER_SIZE; d < size; d += LUN_DESCRIPTOR_SIZE) {
            const unsigned unit = Bytes::big16(at + d + LUN_OFFSET) & 0x3FFF;
            if (!hasLogicalDrive(controller, unit))
                return std::nullopt;
            if (!page.all && std::find(page.logicalDrives.begin(), page.logicalDrives.end(), unit) == page.logicalDrives.end())
                page.logicalDrives.push_back(unit);
        }
        pages.push_back(page);
        position += size;
    }
    return pages;
}

std::optional<std::vector<HostRecord>> recordsOf(const std::uint8_t* list, std::size_t length)
{
    const std::vector<std::string>& modes = hostModeNames();
    std::vector<HostRecord> records;
    for (std::size_t at = LIST_HEADER_SIZE; at + ATTRIBUTE_SIZE <= length; at += ATTRIBUTE_SIZE) {
        const unsigned number = list[at];
        if (number == 0 || number > modes.size())
            return std::nullopt;
        records.push_back({Bytes::big64(list + at + ATTRIBUTE_PORT_NAME_OFFSET), modes[number - 1]});
    }
    return records;
}

PresentedInitiatorDescription& listed(PresentationDescription& presentation, std::uint64_t portWwn)
{
    const auto samePort = [portWwn](const auto& initiator) { return initiator.portWwn == portWwn; };
    const auto found = std::find_if(presentation.initiators.begin(), presentation.initiators.end(), samePort);
    if (found != presentation.initiators.end())
        return *found;
    PresentedInitiatorDescription added;
    added.portWwn = portWwn;
    const auto named = std::find_if(presentation.namedInitiators.begin(), presentation.namedInitiators.end(), samePort);
    if (named != presentation.namedInitiators.end()) {
        added.connectionName = named->connectionName;
        presentation.namedInitiators.erase(named);
    }
    presentation.initiators.push_back(added);
    return presentation.initiators.back();
}

void manage(PresentationDescription& presentation, const std::vector<Page>& pages)
{
    presentation.selective = true;
    for (const Page& page : pages) {
        PresentedInitiatorDescription& initiator = listed(presentation, page.portWwn);
        initiator.allLogicalDrives = page.all;
        initiator.logicalDrives = page.all ? std::vector<unsigned>{} : page.logicalDrives;
    }
}

void disable(PresentationDescription& presentation)
{
    std::vector<NamedInitiatorDescription> names;
    for (const PresentedInitiatorDescription& initiator : presentation.initiators) {
        if (!initiator.connectionName.empty())
            names.push_back({initiator.portWwn, initiator.connectionName});
    }
    names.insert(names.end(), presentation.namedInitiators.begin(), presentation.namedInitiators.end());
    presentation.namedInitiators = names;
    presentation.initiators.clear();
    presentation.selective = false;
}

bool maintain(PresentationDescription& presentation, const std::vector<HostRecord>& records)
{
    if (!presentation.selective)
        return false;
    for (const HostRecord& record : records) {
        const auto found = std::find_if(presentation.initiators.begin(), presentation.initiators.end(),
                                        [&record](const auto& initiator) { return initiator.portWwn == record.portWwn; });
        if (found != presentation.initiators.end())
            found->hostMode = record.hostMode == hostModeNames().front() ? std::string() : record.hostMode;
    }
    return true;
}

} // namespace

CommandOutcome answerAccessControlOut(MachineStore& store, const ControllerPath& path, const ScsiCommand& command)
{
    if (command.cdbLength < CDB_LENGTH || !command.toDevice)
        return invalidField();
    const std::size_t length = std::min<std::size_t>(command.length, Bytes::big32(command.cdb + PARAMETER_LENGTH_OFFSET));
    const std::uint8_t action = command.cdb[1] & SERVICE_ACTION_MASK;
    const std::size_t header = action == DISABLE_ACCESS_CONTROLS ? DISABLE_LIST_SIZE : LIST_HEADER_SIZE;
    if (length < header || (action != MANAGE_ACL && action != DISABLE_ACCESS_CONTROLS && action != MAINTAIN_HOST_ATTRIBUTES))
        return invalidField();
    const auto change = [&](ControllerDescription& controller) {
        if (controller.driver != "fibre")
            return Write::refused;
        PresentationDescription& presentation = controller.presentation;
        if (presentation.selective && !carriesAccessCode(command.data + CODE_OFFSET, presentation))
            return Write::refused;
        if (action == DISABLE_ACCESS_CONTROLS) {
            disable(presentation);
            return Write::changed;
        }
        if (action == MANAGE_ACL) {
            const std::optional<std::vector<Page>> pages = pagesOf(controller, command.data, length);
            if (pages)
                manage(presentation, *pages);
            return acceptedIf(pages.has_value());
        }
        const std::optional<std::vector<HostRecord>> records = recordsOf(command.data, length);
        return acceptedIf(records && maintain(presentation, *records));
    };
    return writeThrough(store, path, change, dataTaken(command.length), invalidField());
}

} // namespace Simulator
