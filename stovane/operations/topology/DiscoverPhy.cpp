/*
 * Publishes a child for each SAS phy of an expander, a physical drive or an enclosure processor.
 * The three visits differ only in type and pass the device on to discoverPhys twice, once as tree
 * parent and once as command target. That issues an identify through the owning controller and
 * walks parallel tables in the reply, where entry i of each table describes phy i.
 */
#include "operations/topology/DiscoverPhy.h"

#include <algorithm>

#include "common/Any.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/IdentifiedDevice.h"
#include "schema/OwningController.h"
#include "schema/Phy.h"

namespace Operations {

namespace {

namespace PhyNames = Interface::StorageMod::Phy;

// The count is a word and the tables start at the offsets below it. Types and link rates take one
// byte per phy, attached indexes two: for phy 3 they are at 199, 1227 and 714.
constexpr std::size_t PHY_COUNT_OFFSET = 194;
constexpr std::size_t ATTACHED_TYPE_OFFSET = 196;
constexpr std::size_t ATTACHED_INDEX_OFFSET = 708;
constexpr std::size_t LINK_RATE_OFFSET = 1224;
// The phy tables of the reply hold this many entries.
constexpr unsigned MAX_PHYS = 256;
constexpr std::uint8_t NOTHING_ATTACHED = 0xFF;

// Only physical drives are put to the test: their owning controller goes through
// localControllerThen with the SAS feature filter. Other devices are accepted as they are.
class DiscoverPhyFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (!hasType(*device, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            return Core::FilterReturn();
        }
        FilterSASControllerFeatures sas;
        return localControllerThen(Schema::findOwningController(device), sas);
    }
};

}  // namespace

Core::OperationReturn DiscoverPhy::visit(Schema::Expander& expander)
{
    return discoverPhys(expander, expander.getDeviceNumber(), expander);
}

Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive& drive)
{
    return discoverPhys(drive, drive.getDeviceNumber(), drive);
}

Core::OperationReturn DiscoverPhy::visit(Schema::SEP& sep)
{
    return discoverPhys(sep, sep.getDeviceNumber(), sep);
}

// Returns the identify status, and publishes no phy when that read failed.
Core::OperationReturn DiscoverPhy::discoverPhys(Core::Device& parent, std::uint16_t deviceNumber, TOLKDevice& tolk)
{
    // The search for the owner starts at the parent, not at the device itself; a device without a
    // parent leaves owner null for identify.
    const Common::shared_ptr<Core::Device> owner =
        parent.HasParent() ? Schema::findOwningController(parent.GetParent()) : Common::shared_ptr<Core::Device>();
    PHYSICAL_DRIVE_STATUS status;
    Core::OperationReturn result = IdentifiedDevice::identify(owner, tolk, deviceNumber, status);
    if (!result.IsSuccess()) {
        return result;
    }
    const ReplyView reply = IdentifiedDevice::viewOf(status);
    // Capped because the count comes from the device: a larger value would run past one table into
    // the next.
    const unsigned count = std::min<unsigned>(reply.word(PHY_COUNT_OFFSET), MAX_PHYS);
    for (unsigned i = 0; i < count; ++i) {
        auto* phy = new Schema::Phy(static_cast<std::uint16_t>(i));
        const Common::shared_ptr<Core::Device> owned(phy);
        const std::uint8_t attached = reply.byte(ATTACHED_TYPE_OFFSET + i);
        // An empty phy still gets a child, so numbering has no gaps, but it carries neither link
        // rate nor attached device data.
        if (attached == NOTHING_ATTACHED) {
            publishText(*phy, PhyNames::ATTR_NAME_STATUS, Common::string(PhyNames::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED));
        } else {
            publishText(*phy, PhyNames::ATTR_NAME_STATUS, Common::string(PhyNames::ATTR_VALUE_STATUS_OK));
            publishText(*phy, PhyNames::ATTR_NAME_NEGOTIATED_LINK_RATE,
                        Schema::Phy::decodeNegotiatedLinkRate(reply.byte(LINK_RATE_OFFSET + i)));
            // Type and index go out as private attributes, unlike the status and the link rate.
            publishPrivate(*phy, PhyNames::ATTR_NAME_ATTACHED_DEVICE_TYPE, Common::Any(attached));
            publishPrivate(*phy, PhyNames::ATTR_NAME_ATTACHED_TOLK_INDEX,
                           Common::Any(reply.word(ATTACHED_INDEX_OFFSET + 2 * i)));
        }
        // Published last, once the attributes for its case are set; the parent then shares
        // ownership of the phy.
        parent.PublishDevice(owned);
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverPhy::pFilterImpl() const
{
    return newFilter<DiscoverPhyFilter>();
}

}  // namespace Operations
