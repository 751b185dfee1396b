#include <algorithm>
#include <cstdint>

#include "commands/AccessCode.h"
#include "commands/AccessListCommands.h"
#include "commands/ControllerCommand.h"
#include "commands/GetLoggedInDevices.h"
#include "commands/HostAttributeCommands.h"
#include "commands/ServerNameTable.h"
#include "commands/TolkTraits.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/CommandRecord.h"
#include "operations/topology/DiscoverInitiator.h"
#include "operations/topology/HexFormatting.h"

namespace Operations {

namespace {

namespace Storage = Interface::StorageMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::size_t ID_WIDTH = 16;
constexpr std::size_t PORT_NAME_WIDTH = 8;
constexpr std::size_t LOGGED_IN_COUNT_OFFSET = 0;
constexpr std::size_t LOGGED_IN_ENTRIES_OFFSET = 8;
constexpr std::size_t LOGGED_IN_ENTRY_SIZE = 16;
constexpr unsigned SELECTOR_SHIFT = 24;
constexpr std::uint16_t ALL_LOGICAL_DRIVES = 0xFFFF;

// How the controller-command reads write an id: hex when the storage system speaks SAS or
// Fibre Channel, else the id's text.
bool hexIds(bool sas, const Common::string& busType)
{
    return sas || busType == Controller::ATTR_VALUE_BUS_TYPE_FIBRE;
}

Common::string idText(const ReplyView& reply, std::size_t offset, bool hex)
{
    return hex ? hexBytes(reply.bytes(offset, PORT_NAME_WIDTH)) : reply.text(offset, ID_WIDTH);
}

// How many entries of the given size a reply of that many bytes holds after its header.
unsigned entriesHeld(const ReplyView& reply, std::size_t headerSize, std::size_t entrySize)
{
    return reply.size() <= headerSize ? 0 : static_cast<unsigned>((reply.size() - headerSize) / entrySize);
}

bool isAllZero(const std::uint8_t* bytes, std::size_t count)
{
    return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

bool reportHostModes(Schema::StorageSystem& storageSystem, HostModeMap& modes, HostModeAttributeList& attributes)
{
    SCSIDevice& scsi = static_cast<ConcreteSCSIDevice&>(storageSystem);
    std::uint32_t generation = 0;
    ReportHostModes modesCommand(&modes, &generation);
    ReportHostAttributes attributesCommand(&attributes, &generation);
    modesCommand.setAccessCode(AccessCode::managementCode());
    if (modesCommand.execute(&scsi)) {
        attributesCommand.setAccessCode(AccessCode::managementCode());
        attributesCommand.execute(&scsi);
        return true;
    }
    modesCommand.setAccessCode(Common::string());
    const bool modesRead = modesCommand.execute(&scsi);
    attributesCommand.setAccessCode(Common::string());
    const bool attributesRead = attributesCommand.execute(&scsi);
    return modesRead && attributesRead;
}

bool reportAccessList(Schema::StorageSystem& storageSystem, SSP2AccessList& entries)
{
    SCSIDevice& scsi = static_cast<ConcreteSCSIDevice&>(storageSystem);
    std::uint32_t generation = 0;
    SSP2ReportACL report(&entries, &generation);
    report.setAccessCode(AccessCode::probeCode());
    if (report.execute(&scsi)) {
        publishText(storageSystem, Storage::ATTR_NAME_SSP_STATE, Common::string(Storage::ATTR_VALUE_SSP_STATE_DISABLED));
        entries.clear();
        return true;
    }
    publishText(storageSystem, Storage::ATTR_NAME_SSP_STATE, Common::string(Storage::ATTR_VALUE_SSP_STATE_ENABLED));
    report.setAccessCode(AccessCode::managementCode());
    if (report.execute(&scsi)) {
        return true;
    }
    report.setAccessCode(Common::string());
    return report.execute(&scsi);
}

Common::string accessListId(const SSP2_ACLENTRY& entry)
{
    const ReplyView id(entry.initiatorID, sizeof entry.initiatorID);
    return entry.bIdentifierType == SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID ? hexBytes(id.bytes(0, PORT_NAME_WIDTH))
                                                                             : id.text(0, ID_WIDTH);
}

}  // namespace

bool DiscoverInitiator::getLoggedInInitiators(const bool& sas, const Common::string& busType,
                                              Schema::StorageSystem& storageSystem, IdList& ids,
                                              const std::uint8_t& selector)
{
    GetLoggedInDevices command;
    command.setAddressWord(static_cast<std::uint32_t>(selector) << SELECTOR_SHIFT);
    if (!command.execute(&static_cast<ConcreteTOLKDevice&>(storageSystem))) {
        return false;
    }
    const ReplyView reply = replyOf(command);
    const unsigned count = std::min<std::uint32_t>(reply.bigEndianDword(LOGGED_IN_COUNT_OFFSET),
                                                   entriesHeld(reply, LOGGED_IN_ENTRIES_OFFSET, LOGGED_IN_ENTRY_SIZE));
    for (unsigned i = 0; i < count; ++i) {
        ids.push_back(idText(reply, LOGGED_IN_ENTRIES_OFFSET + i * LOGGED_IN_ENTRY_SIZE, hexIds(sas, busType)));
    }
    return true;
}

bool DiscoverInitiator::getInitiatorServerNames(const bool& sas, const Common::string& busType,
                                                Schema::StorageSystem& storageSystem, NameMap& names, IdList& ids)
{
    SenseControllerCommand<ReadServerNameTrait> command;
    if (!command.execute(&static_cast<ConcreteTOLKDevice&>(storageSystem))) {
        return false;
    }
    for (const ServerNameTable::Entry& entry : ServerNameTable::read(command.data(), command.size(), hexIds(sas, busType))) {
        names[entry.initiatorId] = entry.connectionName;
        ids.push_back(entry.initiatorId);
    }
    return true;
}

bool DiscoverInitiator::getInitiatorHostModes(Schema::StorageSystem& storageSystem, NameMap& modes, IdList& ids)
{
    HostModeMap table;
    HostModeAttributeList attributes;
    if (!reportHostModes(storageSystem, table, attributes)) {
        return false;
    }
    for (const HOST_MODE_ATTRIBUTE& attribute : attributes) {
        if (isAllZero(attribute.bWWPN, sizeof attribute.bWWPN)) {
            continue;
        }
        const Common::string id = hexBytes(attribute.bWWPN, sizeof attribute.bWWPN);
        const auto mode = table.find(attribute.bHostModeNumber);
        modes[id] = mode != table.end() ? mode->second : Common::string();
        ids.push_back(id);
    }
    return true;
}

bool DiscoverInitiator::getSSP2ACLInitiators(Schema::StorageSystem& storageSystem, IdList& ids)
{
    storageSystem.clearInitiatorList();
    if (decimalAttribute(storageSystem, Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT) == 0) {
        return true;
    }
    SSP2AccessList entries;
    if (!reportAccessList(storageSystem, entries)) {
        return false;
    }
    for (const SSP2_ACLENTRY& entry : entries) {
        const Common::string id = accessListId(entry);
        ids.push_back(id);
        if (entry.isGrantAll) {
            storageSystem.addInitiator(Schema::StorageSystem::AccessEntry(ALL_LOGICAL_DRIVES, id));
            continue;
        }
        for (std::uint16_t logicalDrive : entry.wLogicalDriveList) {
            storageSystem.addInitiator(Schema::StorageSystem::AccessEntry(logicalDrive, id));
        }
    }
    return true;
}

}  // namespace Operations
