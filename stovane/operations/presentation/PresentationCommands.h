#pragma once

#include <cstdint>

#include "commands/AccessCode.h"
#include "commands/AccessListCommands.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "transport/SCSIDevice.h"

// What the host-mode and selective-presentation operations share: the sending of a storage
// system's management commands with the access code, the rescan that follows a change of
// what hosts see, and the access-list entries that name an initiator.
namespace Operations::Presentation {

using DevicePtr = Common::shared_ptr<Core::Device>;

// The value that stands for every logical drive of a storage system.
inline constexpr std::uint16_t ALL_LOGICAL_DRIVES = 0xFFFF;

// Sends the command with the management access code and, when the storage system refuses it,
// once more with an empty code; answers whether the last send succeeded. The code goes into
// the command only: it is never written to a log or a message.
bool sendWithAccessCode(AccessCodeCommand& command, SCSIDevice& device);

// Asks the storage system to rescan its array controllers when the rescan policy allows it;
// the rescan's own outcome is not used.
void rescanIfEnabled(Core::Device& storageSystem);

// The first array controller at or below the device; empty when there is none.
DevicePtr firstArrayControllerBelow(const DevicePtr& device);

// The 16 hexadecimal digits of a port identifier entry, or the text of a text entry (up to
// its first NUL, at most 16 characters).
Common::string entryIdentifier(const SSP2_ACLENTRY& entry);
// The first entry that names the initiator; the end when none does.
SSP2AccessList::iterator findEntry(SSP2AccessList& entries, const Common::string& initiatorId);

// How a storage system names initiators in its access list.
struct IdentifierForm {
    bool fibreChannel = false; // its first array controller's bus type is Fibre Channel
    bool sas = false;          // it passes the SAS features filter
};
IdentifierForm identifierFormOf(const DevicePtr& storageSystem);

// A new, changed entry naming the initiator with no logical drive to see: a Fibre Channel
// port identifier (protocol 0), else a SAS one (protocol 6), else the identifier's text; the
// port identifier is the first eight bytes the hexadecimal digits give, zero where fewer.
SSP2_ACLENTRY newEntryFor(const Common::string& initiatorId, const IdentifierForm& form);

} // namespace Operations::Presentation
