/*
 * Edits a storage system's access list by reading it, changing entries in memory and writing
 * changes back. Both visit overloads first have the controller below the storage system checked,
 * then call applyAccessChanges with either the drive's own number or ALL_LOGICAL_DRIVES.
 * grantAccess and revokeAccess mark the existing entries they alter, and the marked ones are sent
 * with the generation that the report filled in, so the read has to come before the write.
 * GetCapability builds its choices from the device tree and the storage system's stored initiator
 * list, not from a fresh report.
 */
#include "operations/presentation/WriteManageSSPACL.h"

#include <algorithm>
#include <iterator>

#include "commands/AccessListCommands.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/presentation/PresentationCommands.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Initiator = Interface::StorageMod::Initiator;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace System = Interface::StorageMod::StorageSystem;

using Presentation::ALL_LOGICAL_DRIVES;
using Presentation::DevicePtr;

// The shared filters run in order and the first one to refuse ends the check. The SSP state comes
// last, so a device that already fails on controller status, configuration or SSP2 support is not
// reported as merely having SSP switched off.
class WriteManageSSPACLFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus status;
        FilterConfiguredController configured;
        FilterIsSSP2Controller ssp2;
        if (!applySharedFilter(status, device, result) || !applySharedFilter(configured, device, result) ||
            !applySharedFilter(ssp2, device, result)) {
            return result;
        }
        const DevicePtr owner = findOwningController(device);
        // A device with no owning controller gets the same reason as one whose owner has SSP off.
        if (!owner || owner->GetValueFor(System::ATTR_NAME_SSP_STATE) != System::ATTR_VALUE_SSP_STATE_ENABLED) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SSP_NOT_ENABLED);
        }
        return result;
    }
};

// A null storage system yields an empty list, which lets GetCapability loop over the result
// without a check of its own.
Common::list<DevicePtr> initiatorsBelow(const DevicePtr& storageSystem)
{
    Common::list<DevicePtr> found;
    if (!storageSystem) {
        return found;
    }
    Core::DeviceFinder finder(storageSystem);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, Initiator::ATTR_VALUE_TYPE_INITIATOR));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

// The SSP2 filter is put to the first array controller below the storage system, not to the
// storage system itself. With no such controller the answer is false.
bool passesSSP2(const DevicePtr& storageSystem)
{
    const DevicePtr controller = Presentation::firstArrayControllerBelow(storageSystem);
    return controller && FilterIsSSP2Controller().Apply(controller).m_available;
}

bool listsDrive(const SSP2_ACLENTRY& entry, std::uint16_t driveNumber)
{
    return std::find(entry.wLogicalDriveList.begin(), entry.wLogicalDriveList.end(), driveNumber) !=
           entry.wLogicalDriveList.end();
}

// For an existing entry that lists drives 1 and 3, granting 2 gives 1, 3, 2 and marks it; granting
// 3 changes nothing and leaves the mark alone, so that grant causes no write. An initiator without
// an entry gets a new one.
void grantAccess(const Common::string& id, SSP2AccessList& entries, std::uint16_t driveNumber,
                 const Presentation::IdentifierForm& form)
{
    const auto entry = Presentation::findEntry(entries, id);
    if (entry == entries.end()) {
        SSP2_ACLENTRY added = Presentation::newEntryFor(id, form);
        if (driveNumber == ALL_LOGICAL_DRIVES) {
            added.isGrantAll = true;
        } else {
            added.wLogicalDriveList.push_back(driveNumber);
        }
        entries.push_back(added);
        return;
    }
    // Granting everything replaces the individual drive numbers with the flag. The mark is set
    // even if the flag was already on, so such an entry is sent again.
    if (driveNumber == ALL_LOGICAL_DRIVES) {
        entry->wLogicalDriveList.clear();
        entry->isGrantAll = true;
        entry->isMarked = true;
    } else if (!listsDrive(*entry, driveNumber)) {
        entry->wLogicalDriveList.push_back(driveNumber);
        entry->isMarked = true;
    }
}

// An initiator without an entry has nothing to revoke, and none is created. An entry that loses
// its last drive stays in the list with an empty drive list and is marked, because the storage
// system learns of the removal from that entry being written.
void revokeAccess(const Common::string& id, SSP2AccessList& entries, std::uint16_t driveNumber)
{
    const auto entry = Presentation::findEntry(entries, id);
    if (entry == entries.end()) {
        return;
    }
    if (driveNumber == ALL_LOGICAL_DRIVES) {
        entry->wLogicalDriveList.clear();
        entry->isGrantAll = false;
        entry->isMarked = true;
    } else if (listsDrive(*entry, driveNumber)) {
        // The loop goes on after a match so that repeated numbers go too: 2, 5, 2 without 2
        // becomes 5. The iterator must be taken from erase, as the erased one can no longer be
        // advanced.
        for (auto unit = entry->wLogicalDriveList.begin(); unit != entry->wLogicalDriveList.end();) {
            unit = *unit == driveNumber ? entry->wLogicalDriveList.erase(unit) : std::next(unit);
        }
        entry->isMarked = true;
    }
}

// The search matches on the unique id alone and does not check that the device found is an
// initiator. The caller has to handle a null result.
DevicePtr deviceWithUniqueId(const DevicePtr& storageSystem, const Common::string& uniqueId)
{
    Core::DeviceFinder finder(storageSystem);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

WriteManageSSPACL::WriteManageSSPACL()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MANAGE_SSP_ACL, newFilter<WriteManageSSPACLFilter>)
{
}

// When the SSP2 check fails, the method returns before the access list is read, and no rescan
// follows.
Core::OperationReturn WriteManageSSPACL::visit(Schema::StorageSystem& storageSystem)
{
    const DevicePtr self = storageSystem.GetSharedPtr();
    if (!passesSSP2(self)) {
        return Core::OperationReturn();
    }
    const bool applied = applyAccessChanges(storageSystem, ALL_LOGICAL_DRIVES);
    return Core::OperationReturn{Common::string(applied ? Result::ATTR_VALUE_STATUS_SUCCESS : Result::ATTR_VALUE_STATUS_FAILURE)};
}

// The access list belongs to the storage system, so the drive's owner is looked up and must really
// be one. A drive owned by another kind of controller ends in failure before a command is sent.
Core::OperationReturn WriteManageSSPACL::visit(Schema::LogicalDrive& logicalDrive)
{
    const Core::OperationReturn failure{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    const DevicePtr owner = findOwningController(logicalDrive.GetSharedPtr());
    auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(owner.get());
    if (storageSystem == nullptr || !passesSSP2(owner)) {
        return failure;
    }
    return applyAccessChanges(*storageSystem, logicalDrive.getDriveNumber()) ? Core::OperationReturn() : failure;
}

// Returns false when the read or the write fails. Having nothing to write counts as success, and
// unique ids that match no device are skipped without affecting the result.
bool WriteManageSSPACL::applyAccessChanges(Schema::StorageSystem& storageSystem, std::uint16_t driveNumber)
{
    SCSIDevice& scsi = storageSystem;
    const DevicePtr self = storageSystem.GetSharedPtr();
    // The report fills both variables through the pointers it is given. They have to stay
    // together: the generation goes back with the write as the one belonging to these entries.
    SSP2AccessList entries;
    std::uint32_t generation = 0;
    SSP2ReportACL report(&entries, &generation);
    bool applied = Presentation::sendWithAccessCode(report, scsi);
    if (applied) {
        const Presentation::IdentifierForm form = Presentation::identifierFormOf(self);
        // An argument holds the action first, then a pair of attribute name and value. Arguments
        // work on the same entries in turn, so an add followed by a remove for one initiator ends
        // with the access removed.
        for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
            if (!(argument->second.first == DeviceNames::ATTR_NAME_UNIQUE_ID)) {
                continue;
            }
            const DevicePtr initiator = deviceWithUniqueId(self, argument->second.second.toString());
            if (!initiator) {
                continue;
            }
            // Arguments name initiators by unique id while access entries are found by initiator
            // id, so the device serves to translate one into the other.
            const Common::string id = initiator->GetValueFor(Initiator::ATTR_NAME_INITIATOR_ID);
            if (argument->first == ACTION_ADD) {
                grantAccess(id, entries, driveNumber, form);
            } else if (argument->first == ACTION_REMOVE) {
                revokeAccess(id, entries, driveNumber);
            }
        }
        // These are copies, so the edits must be finished by now. If no entry is marked, the write
        // command is left out altogether.
        SSP2AccessList changed;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(changed),
                     [](const SSP2_ACLENTRY& entry) { return entry.isMarked; });
        if (!changed.empty()) {
            SSP2ManageACL manage(&changed, AccessCode::managementCode(), generation);
            applied = Presentation::sendWithAccessCode(manage, scsi);
        }
    }
    // Reached after a failed read or write as well as after success.
    Presentation::rescanIfEnabled(storageSystem);
    return applied;
}

// Without an owner the initiator list is empty, and the class is published with no instances.
Common::shared_ptr<Core::Capability> WriteManageSSPACL::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> initiators(new CapabilityClass(
        DeviceNames::ATTR_NAME_UNIQUE_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE, Cap::ATTR_VALUE_CARDINALITY_MULTIPLE,
        Cap::ATTR_VALUE_ACTION_RELATIVE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    const DevicePtr owner = findOwningController(device);
    auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(owner.get());
    // The same sentinel that visit uses for a storage system stands in here for a device without a
    // drive number.
    const std::uint16_t driveNumber = device && device->HasAttribute(LogicalNames::ATTR_NAME_DRIVE_NUMBER)
                                          ? Common::toNumber<unsigned short>(device->GetValueFor(LogicalNames::ATTR_NAME_DRIVE_NUMBER))
                                          : ALL_LOGICAL_DRIVES;
    for (const DevicePtr& initiator : initiatorsBelow(owner)) {
        const Common::string id = initiator->GetValueFor(Initiator::ATTR_NAME_INITIATOR_ID);
        bool current = false;
        if (storageSystem != nullptr) {
            for (const Schema::StorageSystem::AccessEntry& access : storageSystem->getInitiatorList()) {
                // Both halves of the pair must match exactly: a pair of 3 and this id marks the
                // initiator on drive 3, while a pair with ALL_LOGICAL_DRIVES marks it on a device
                // that has no drive number.
                current = current || (access.first == driveNumber && access.second == id);
            }
        }
        initiators->PublishCapability(Common::shared_ptr<Core::Capability>(
            new CapabilityInstance(initiator->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false, current)));
    }
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    root->PublishCapability(initiators);
    return root;
}

}  // namespace Operations
