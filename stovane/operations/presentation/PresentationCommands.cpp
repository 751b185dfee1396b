#include "operations/presentation/PresentationCommands.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/BusRescanSetting.h"
#include "schema/SchemaDevice.h"

namespace Operations::Presentation {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::size_t PORT_NAME_BYTES = 8;
constexpr std::size_t ID_TEXT_WIDTH = sizeof(SSP2_ACLENTRY{}.initiatorID);

} // namespace

bool sendWithAccessCode(AccessCodeCommand& command, SCSIDevice& device)
{
    command.setAccessCode(AccessCode::managementCode());
    if (command.execute(&device)) {
        return true;
    }
    command.setAccessCode(Common::string());
    return command.execute(&device);
}

void rescanIfEnabled(Core::Device& storageSystem)
{
    if (!BusRescanSetting::isRescanAfterConfigurationEnabled()) {
        return;
    }
    if (auto* scsi = dynamic_cast<SCSIDevice*>(&storageSystem)) {
        scsi->rescan();
    }
}

DevicePtr firstArrayControllerBelow(const DevicePtr& device)
{
    if (!device) {
        return DevicePtr();
    }
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

Common::string entryIdentifier(const SSP2_ACLENTRY& entry)
{
    if (entry.bIdentifierType == SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID) {
        return bytesToHexString(entry.initiatorID, PORT_NAME_BYTES, Common::string());
    }
    const auto* text = reinterpret_cast<const char*>(entry.initiatorID);
    return Common::string(std::string_view(text, static_cast<std::size_t>(std::find(text, text + ID_TEXT_WIDTH, '\0') - text)));
}

SSP2AccessList::iterator findEntry(SSP2AccessList& entries, const Common::string& initiatorId)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&initiatorId](const SSP2_ACLENTRY& entry) { return entryIdentifier(entry) == initiatorId; });
}

IdentifierForm identifierFormOf(const DevicePtr& storageSystem)
{
    IdentifierForm form;
    form.sas = FilterSASControllerFeatures().Apply(storageSystem).m_available;
    const DevicePtr controller = firstArrayControllerBelow(storageSystem);
    form.fibreChannel = controller && controller->GetValueFor(Controller::ATTR_NAME_BUS_TYPE) == Controller::ATTR_VALUE_BUS_TYPE_FIBRE;
    return form;
}

SSP2_ACLENTRY newEntryFor(const Common::string& initiatorId, const IdentifierForm& form)
{
    SSP2_ACLENTRY entry;
    entry.isMarked = true;
    if (form.fibreChannel || form.sas) {
        entry.bIdentifierType = SSP2_ACLENTRY::IDENTIFIER_TRANSPORT_ID;
        entry.bProtocolIdentifier = form.fibreChannel ? SSP2_ACLENTRY::PROTOCOL_FIBRE_CHANNEL : SSP2_ACLENTRY::PROTOCOL_SAS;
        const Common::string bytes = Common::hexToBinaryString(initiatorId);
        std::memcpy(entry.initiatorID, bytes.c_str(), std::min<std::size_t>(bytes.size(), PORT_NAME_BYTES));
        return entry;
    }
    entry.bIdentifierType = SSP2_ACLENTRY::IDENTIFIER_ACCESS_ID;
    std::memcpy(entry.initiatorID, initiatorId.c_str(), std::min<std::size_t>(initiatorId.size(), ID_TEXT_WIDTH));
    return entry;
}

} // namespace Operations::Presentation
