#include "operations/topology/DiscoverDriveCage.h"

#include "operations/framework/DevicePublishing.h"
#include "operations/topology/BusParameters.h"
#include "operations/topology/EnclosureOwner.h"
#include "schema/DriveCage.h"
#include "schema/SASControllerFeatures.h"

namespace Operations {

namespace {

namespace Cage = Interface::StorageMod::DriveCage;

// Where the bay count and the duplex location stand in the product id of a cage of a
// controller without the SAS features.
constexpr std::size_t BAY_DIGIT_INDEX = 11;
constexpr std::size_t DUPLEX_MARK_INDEX = 14;
constexpr std::size_t DUPLEX_SIDE_INDEX = 15;

std::uint8_t bayDigit(char c)
{
    const auto digit = static_cast<std::uint8_t>(c - '0');
    return digit <= 9 ? digit : static_cast<std::uint8_t>(c - 'A' + 10);
}

Common::string duplexLocation(const Common::string& product)
{
    if (product.size() <= DUPLEX_SIDE_INDEX || product[DUPLEX_MARK_INDEX] != 'D') {
        return Common::string();
    }
    if (product[DUPLEX_SIDE_INDEX] == 'B') {
        return Common::string(Cage::ATTR_VALUE_DUPLEX_LOCATION_BOTTOM);
    }
    return product[DUPLEX_SIDE_INDEX] == 'T' ? Common::string(Cage::ATTR_VALUE_DUPLEX_LOCATION_TOP) : Common::string();
}

void publishBays(Schema::DriveCage& cage, BusParameters& parameters, bool sas)
{
    if (sas) {
        publishDecimal(cage, Cage::ATTR_NAME_DRIVE_BAYS, parameters.bayCount());
        return;
    }
    const Common::string product =
        parameters.reply().rawText(BusParameters::PRODUCT_OFFSET, BusParameters::PRODUCT_WIDTH);
    if (product.size() > BAY_DIGIT_INDEX) {
        publishDecimal(cage, Cage::ATTR_NAME_DRIVE_BAYS, bayDigit(product[BAY_DIGIT_INDEX]));
    }
    publishText(cage, Cage::ATTR_NAME_DUPLEX_LOCATION, duplexLocation(product));
}

}  // namespace

Core::OperationReturn DiscoverDriveCage::visit(Schema::StorageEnclosure& enclosure)
{
    const EnclosureOwner owner(enclosure);
    const bool sas = Schema::hasSASControllerFeatures(owner.device);
    TOLKDevice& tolk = enclosure;
    for (const Schema::StorageEnclosure::DriveCageAddress& address : enclosure.getDriveCageAddresses()) {
        BusParameters parameters(address.first, address.second);
        // The enclosure answered at this address: a cage it cannot read now is marked missing.
        if (const std::optional<ReadFault> fault = parameters.read(tolk)) {
            if (owner.device) {
                noteDevicesRead(*owner.device, CommandKind::CONTROLLER, SenseBusParametersTrait::OPCODE, fault);
            }
            continue;
        }
        const ReplyView reply = parameters.reply();
        auto* cage = new Schema::DriveCage(address.first, address.second,
                                           reply.text(BusParameters::PORT_OFFSET, BusParameters::PORT_WIDTH),
                                           parameters.busMap(tolk));
        const Common::shared_ptr<Core::Device> owned(cage);
        publishText(*cage, Cage::ATTR_NAME_PRODUCT_ID,
                    reply.text(BusParameters::PRODUCT_OFFSET, BusParameters::PRODUCT_WIDTH));
        publishText(*cage, Cage::ATTR_NAME_VENDOR_ID, reply.text(BusParameters::VENDOR_OFFSET, BusParameters::VENDOR_WIDTH));
        publishText(*cage, Cage::ATTR_NAME_FIRMWARE_REVISION,
                    reply.text(BusParameters::REVISION_OFFSET, BusParameters::REVISION_WIDTH));
        publishBays(*cage, parameters, sas);
        publishText(*cage, Cage::ATTR_NAME_STATUS, Common::string(Cage::ATTR_VALUE_STATUS_OK));
        enclosure.PublishDevice(owned);
    }
    return Core::OperationReturn();
}

}  // namespace Operations
