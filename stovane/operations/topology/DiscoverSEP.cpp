#include "operations/topology/DiscoverSEP.h"

#include "commands/DeviceInventoryCommands.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/EnclosureOwner.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/IdentifiedDevice.h"
#include "operations/topology/SEPVersions.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace SEPNames = Interface::StorageMod::SEP;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
using namespace IdentifiedDevice;

constexpr std::size_t SEP_COUNT_OFFSET = 324;
constexpr std::size_t SEP_NUMBERS_OFFSET = 341;
constexpr unsigned MAX_SEP_NUMBERS = 16;

class DiscoverSEPFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (hasType(*device, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            FilterSASControllerFeatures sas;
            return localControllerThen(device, sas);
        }
        const Common::shared_ptr<Core::Device> parent = device->GetParent();
        const bool underAdapter = parent && hasType(*parent, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
        if (hasType(*device, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) && !underAdapter &&
            !device->HasPrivateAttribute(Enclosure::ATTR_NAME_BOX_INDEX)) {
            return notApplicable();
        }
        return Core::FilterReturn();
    }
};

const IdentityNames SEP_NAMES{SEPNames::ATTR_NAME_PORT,           SEPNames::ATTR_VALUE_PORT_UNKNOWN,
                              Enclosure::ATTR_NAME_BOX,           SEPNames::ATTR_NAME_VENDOR_ID,
                              SEPNames::ATTR_NAME_PRODUCT_ID,     SEPNames::ATTR_NAME_FIRMWARE_REVISION,
                              SEPNames::ATTR_NAME_WWID,           SEPNames::ATTR_NAME_ACTIVE_PATH_PORT,
                              SEPNames::ATTR_NAME_ACTIVE_PATH_BOX};

// Identifies one candidate; it joins the parent when its box index is the selector, with what
// of its versions could not be read marked on it.
Core::OperationReturn discoverOne(Core::Device& parent, const Common::shared_ptr<Core::Device>& owner, TOLKDevice& tolk,
                                  Schema::SEP* sep, std::uint8_t boxSelector)
{
    const Common::shared_ptr<Core::Device> owned(sep);
    PHYSICAL_DRIVE_STATUS reply;
    Core::OperationReturn result = identify(owner, tolk, sep->getDeviceNumber(), reply);
    const ReplyView view = viewOf(reply);
    if (!result.IsSuccess() || view.byte(BOX_INDEX_OFFSET) != boxSelector) {
        return result;
    }
    publishIdentity(*sep, view, SEP_NAMES, owner);
    std::optional<ReadFault> versions;
    if (sep->HasAttribute(SEPNames::ATTR_NAME_PRODUCT_ID)) {
        versions = publishSubcomponentVersions(*sep);
    }
    noteRead(*sep, CommandKind::SCSI, ScsiOperationCode::READ_BUFFER, versions);
    const Common::shared_ptr<Core::Device> placed = placeChild(parent, owned);
    if (placed != owned) {
        dropVersionsMissingFrom(*placed, *sep);
    }
    return result;
}

// A storage system's enclosure processors are the device numbers its bus parameters list.
Core::OperationReturn enumerateListedSEPs(Core::Device& parent, const Common::shared_ptr<Core::Device>& owner,
                                          const BoxChannel& channel)
{
    Core::OperationReturn result;
    BusParameters parameters(channel.box, 0);
    if (const std::optional<ReadFault> fault = parameters.read(channel.tolk)) {
        noteDevicesRead(*owner, CommandKind::CONTROLLER, SenseBusParametersTrait::OPCODE, fault);
        return result;
    }
    const ReplyView reply = parameters.reply();
    const unsigned count = std::min<unsigned>(reply.byte(SEP_COUNT_OFFSET), MAX_SEP_NUMBERS);
    for (unsigned i = 0; i < count && result.IsSuccess(); ++i) {
        result = discoverOne(parent, owner, channel.tolk, new Schema::SEP(reply.word(SEP_NUMBERS_OFFSET + 2 * i)),
                             channel.box);
    }
    return result;
}

}  // namespace

Core::OperationReturn DiscoverSEP::visit(Schema::ArrayController& controller)
{
    return enumerateSEPs(controller, controllerChannel(controller));
}

Core::OperationReturn DiscoverSEP::visit(Schema::StorageEnclosure& enclosure)
{
    const EnclosureOwner owner(enclosure);
    if (owner.device && hasType(*owner.device, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) {
        if (enclosure.getEnclosureProcessor()) {
            enclosure.PublishDevice(enclosure.getEnclosureProcessor());
        }
        return Core::OperationReturn();
    }
    const std::optional<BoxChannel> channel = enclosureChannel(owner, enclosure);
    if (!channel) {
        return Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    }
    return enumerateSEPs(enclosure, *channel);
}

Core::OperationReturn DiscoverSEP::enumerateSEPs(Core::Device& parent, const BoxChannel& channel)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(parent.GetSharedPtr());
    if (owner && hasType(*owner, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return enumerateListedSEPs(parent, owner, channel);
    }
    const auto isProcessor = addressableOfType(PHYSICAL_LUN_ENTRY::TYPE_ENCLOSURE_PROCESSOR);
    return forEachListedDevice(owner, channel.scsi, isProcessor, [&](const PHYSICAL_LUN_ENTRY& entry) {
        return discoverOne(parent, owner, channel.tolk, new Schema::SEP(passThruAddress(channel.handle, entry)), channel.box);
    });
}

Common::shared_ptr<Core::Filter> DiscoverSEP::pFilterImpl() const
{
    return newFilter<DiscoverSEPFilter>();
}

}  // namespace Operations
