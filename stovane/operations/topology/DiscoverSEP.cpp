#include "operations/topology/DiscoverSEP.h"

#include "commands/DeviceInventoryCommands.h"
#include "interface/MAVEModNames.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/DevicePublishing.h"
#include "operations/topology/EnclosureOwner.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/IdentifiedDevice.h"
#include "operations/topology/SEPVersions.h"
#include "operations/topology/SharedFilters.h"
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

void publishIdentity(Schema::SEP& sep, const ReplyView& reply, const Common::shared_ptr<Core::Device>& owner)
{
    publishText(sep, SEPNames::ATTR_NAME_PORT, portText(reply, PORT_OFFSET, SEPNames::ATTR_VALUE_PORT_UNKNOWN));
    publishText(sep, Enclosure::ATTR_NAME_BOX, boxText(reply.byte(BOX_OFFSET)));
    publishText(sep, SEPNames::ATTR_NAME_VENDOR_ID, reply.text(VENDOR_OFFSET, VENDOR_WIDTH));
    publishText(sep, SEPNames::ATTR_NAME_PRODUCT_ID, reply.text(PRODUCT_OFFSET, PRODUCT_WIDTH));
    publishText(sep, SEPNames::ATTR_NAME_FIRMWARE_REVISION, reply.text(FIRMWARE_OFFSET, FIRMWARE_WIDTH));
    publishText(sep, SEPNames::ATTR_NAME_WWID, hexBytes(reply.bytes(WWID_OFFSET, WWID_WIDTH)));
    const unsigned path = activePath(reply);
    if (path < PATH_COUNT && isMultiPathSupported(owner)) {
        publishText(sep, SEPNames::ATTR_NAME_ACTIVE_PATH_PORT, reply.text(PATH_PORT_OFFSET + 2 * path, PORT_WIDTH));
        publishDecimal(sep, SEPNames::ATTR_NAME_ACTIVE_PATH_BOX, reply.byte(PATH_BOX_OFFSET + path));
    }
}

// Identifies one candidate; it joins the parent when its box index is the selector.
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
    publishIdentity(*sep, view, owner);
    if (sep->HasAttribute(SEPNames::ATTR_NAME_PRODUCT_ID)) {
        publishSubcomponentVersions(*sep);
    }
    parent.PublishDevice(owned);
    return result;
}

}  // namespace

Core::OperationReturn DiscoverSEP::visit(Schema::ArrayController& controller)
{
    ConcreteSCSIDevice& scsi = controller;
    return enumerateSEPs(controller, static_cast<ConcreteTOLKDevice&>(controller), scsi, scsi.getHandle(), CONTROLLER_BOX);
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
    if (!owner.hasInterfaces()) {
        return Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    }
    return enumerateSEPs(enclosure, *owner.tolk, *owner.scsi, owner.scsi->getHandle(), boxIndexOf(enclosure));
}

Core::OperationReturn DiscoverSEP::enumerateSEPs(Core::Device& parent, TOLKDevice& tolk, SCSIDevice& scsi,
                                                 std::uint32_t handle, std::uint8_t boxSelector)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(parent.GetSharedPtr());
    if (owner && hasType(*owner, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        BusParameters parameters(boxSelector, 0);
        if (!parameters.send(tolk)) {
            return result;
        }
        const ReplyView reply = parameters.reply();
        const unsigned count = std::min<unsigned>(reply.byte(SEP_COUNT_OFFSET), MAX_SEP_NUMBERS);
        for (unsigned i = 0; i < count && result.IsSuccess(); ++i) {
            result = discoverOne(parent, owner, tolk, new Schema::SEP(reply.word(SEP_NUMBERS_OFFSET + 2 * i)),
                                 boxSelector);
        }
        return result;
    }
    ReportPhysicalLunsType2 luns;
    if (!luns.execute(&scsi)) {
        return result;
    }
    for (const PHYSICAL_LUN_ENTRY& entry : luns) {
        if (!result.IsSuccess()) {
            break;
        }
        if (entry.bDeviceType == PHYSICAL_LUN_ENTRY::TYPE_ENCLOSURE_PROCESSOR && isAddressable(entry)) {
            result = discoverOne(parent, owner, tolk, new Schema::SEP(passThruAddress(handle, entry)), boxSelector);
        }
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverSEP::pFilterImpl() const
{
    return newFilter<DiscoverSEPFilter>();
}

}  // namespace Operations
