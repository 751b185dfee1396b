/*
 * Asks a controller about one enclosure address and answers questions from the reply. The
 * constructor fixes the address, read sends the command, and the other methods look only at the
 * reply buffer, so their answers count only after a read that returned nothing.
 */
#include "operations/topology/BusParameters.h"

#include "commands/DriveMapTemplates.h"
#include "operations/framework/InformationReads.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/EnclosureAddress.h"

namespace Operations {

namespace {

// The maker's two vendor names, blank-padded, and its server line's product prefix.
constexpr const char* MAKER_VENDOR_IDS[] = {"TARSEL  ", "QV      "};
constexpr const char* SERVER_LINE_PRODUCT_PREFIX = "KELMORAN";
constexpr std::size_t PRODUCT_PREFIX_WIDTH = 8;

using BusDriveMap = PhysicalDriveDriveMapTemplate3<SENSE_BUS_PARAMETERS, 200u, 4u, 232u, 16u, 407u, 2u>;

}  // namespace

BusParameters::BusParameters(std::uint8_t bus, std::uint8_t box)
{
    m_command.setAddressWord(Interface::EnclosureAddress::word(bus, box));
}

std::optional<ReadFault> BusParameters::read(TOLKDevice& device)
{
    return wholeReadFault(m_command, device);
}

PhysicalDriveMap BusParameters::busMap(TOLKDevice& device)
{
    return PhysicalDriveMap(BusDriveMap(device, m_command.data(), m_command.size()));
}

bool BusParameters::isServerCage()
{
    // Without the valid mark the vendor and product bytes name nothing, so the address does not
    // count as a server cage.
    if (!isInquiryValid()) {
        return false;
    }
    const ReplyView view = reply();
    // Taken with its padding, because the names it is compared with are padded to eight
    // characters.
    const Common::string vendor = view.rawText(VENDOR_OFFSET, VENDOR_WIDTH);
    const bool makers = vendor == MAKER_VENDOR_IDS[0] || vendor == MAKER_VENDOR_IDS[1];
    return makers && view.rawText(PRODUCT_OFFSET, PRODUCT_PREFIX_WIDTH) == SERVER_LINE_PRODUCT_PREFIX;
}

}  // namespace Operations
