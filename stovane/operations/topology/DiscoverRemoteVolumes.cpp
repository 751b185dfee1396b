/*
 * Lists the remote logical drives below an array controller and publishes one remote-volume child
 * for each. The iterator both supplies the handles and answers the questions about them, so it has
 * to live through the whole loop. Nearly all values arrive as std::string and pass through one of
 * two converters before they are published.
 */
#include "operations/topology/DiscoverRemoteVolumes.h"

#include "operations/framework/DevicePublishing.h"
#include "operations/topology/ReplyView.h"
#include "schema/RemoteVolume.h"
#include "transport/iterators/LogicalDriveIterator.h"

namespace Operations {

namespace {

namespace Volume = Interface::StorageMod::RemoteVolume;

// Accepts any device without looking at it, so the operation's availability does not depend on the
// controller's state.
class DiscoverRemoteVolumeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

// Hands over the length as well, so the text is not measured by its first NUL. The product id
// takes the other converter because there the NULs are padding.
Common::string text(const std::string& value)
{
    return Common::string(value.c_str(), value.size());
}

// The enclosure product id as far as its first NUL: a field of NULs gives no text.
Common::string productIdText(const std::string& field)
{
    return ReplyView(reinterpret_cast<const std::uint8_t*>(field.data()), field.size()).text(0, field.size());
}

}  // namespace

// A controller without remote volumes gets no children and the same default status; nothing read
// in the loop affects the result.
Core::OperationReturn DiscoverRemoteVolumes::visit(Schema::ArrayController& controller)
{
    // Built from this controller's own handle, which ties the walk to the volumes below it.
    RemoteLogicalDriveIterator volumes(static_cast<ConcreteTOLKDevice&>(controller).getHandle());
    for (const IMHandle& handle : volumes) {
        // A new object per handle; the shared pointer owns it before the first attribute is read,
        // so an exception in a getter would not leak it.
        auto* volume = new Schema::RemoteVolume();
        const Common::shared_ptr<Core::Device> owned(volume);
        publishText(*volume, Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, text(volumes.getUniqueId(handle)));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_BUS_ID, text(volumes.getBusId(handle)));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_TARGET_ID, text(volumes.getTargetId(handle)));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_LUN_ID, text(volumes.getLunId(handle)));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_DISK_ID, text(volumes.getDiskId(handle)));
        // Published as a number, unlike the ids around it. The cast keeps 16 bits, so 65536 would
        // come out as 0.
        publishValue(*volume, Volume::ATTR_NAME_VOLUME_NUMBER,
                     Core::AttributeValue(static_cast<unsigned short>(volumes.getVolumeNumber(handle))));
        // Any value other than zero counts as in use.
        publishText(*volume, Volume::ATTR_NAME_VOLUME_IN_USE,
                    Common::string(volumes.getInUse(handle) != 0 ? Volume::ATTR_VALUE_VOLUME_IN_USE_TRUE
                                                                 : Volume::ATTR_VALUE_VOLUME_IN_USE_FALSE));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_ACCESS_NAME, text(volumes.getAccessName(handle)));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID,
                    productIdText(volumes.getEnclosureProductId(handle)));
        publishText(*volume, Volume::ATTR_NAME_VOLUME_ENCLOSURE_WWID, text(volumes.getEnclosureWWID(handle)));
        controller.PublishDevice(owned);
    }
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> DiscoverRemoteVolumes::pFilterImpl() const
{
    return newFilter<DiscoverRemoteVolumeFilter>();
}

}  // namespace Operations
