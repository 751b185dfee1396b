#pragma once

#include <cstdint>
#include <optional>

#include "commands/ControllerCommand.h"
#include "commands/DriveMap.h"
#include "commands/IdentifyControllerFields.h"
#include "commands/TolkTraits.h"
#include "payload_layouts/EnclosureAddress.h"
#include "operations/framework/UnreadInformation.h"
#include "operations/topology/ReplyView.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Sense Bus Parameters of one enclosure address, and what several discoveries read of it.
// The address word is the one of interface/EnclosureAddress.h: box x 256 + bus, and for a
// controller that numbers its enclosures the index as bus with box 0.
class BusParameters {
public:
    static constexpr std::size_t VENDOR_OFFSET = 8;
    static constexpr std::size_t VENDOR_WIDTH = 8;
    static constexpr std::size_t PRODUCT_OFFSET = 16;
    static constexpr std::size_t PRODUCT_WIDTH = 16;
    static constexpr std::size_t REVISION_OFFSET = 32;
    static constexpr std::size_t REVISION_WIDTH = 4;
    static constexpr std::size_t INQUIRY_VALID_OFFSET = 36;
    static constexpr std::size_t PORT_OFFSET = 214;
    static constexpr std::size_t PORT_WIDTH = 2;
    static constexpr std::size_t BAY_COUNT_OFFSET = 266;

    BusParameters(std::uint8_t bus, std::uint8_t box);
    // Sends the command; what kept its reply from being taken whole (a failed send, a reply cut
    // short, one that is not the record), or nothing when it may be read.
    std::optional<ReadFault> read(TOLKDevice& device);
    ReplyView reply() { return ReplyView(m_command.data(), m_command.size()); }
    // The drives on this bus, sized and placed by the device's physical-drive limit; nothing
    // outside the reply is read.
    PhysicalDriveMap busMap(TOLKDevice& device);
    bool isInquiryValid() { return reply().byte(INQUIRY_VALID_OFFSET) != 0; }
    // A box of the server's own drive cages: valid inquiry data naming the maker and its
    // server line.
    bool isServerCage();
    std::uint8_t bayCount() { return reply().byte(BAY_COUNT_OFFSET); }

private:
    SenseControllerCommand<SenseBusParametersTrait> m_command;
};

// Whether the identify reply is that of a controller with the SAS features, which numbers its
// enclosures (indexed addressing).
inline bool isSASIdentify(const ReplyView& identify)
{
    return identify.bit(IdentifyControllerFields::MORE_CONTROLLER_FLAGS, IdentifyControllerFields::SAS_FEATURES_BIT);
}

// Calls probe(bus, box) for each enclosure address the identify reply describes: with indexed
// addressing each index (as bus, box 0) until as many enclosures as the reply counts have
// answered, else each bus of each box. The probe answers whether an enclosure answered.
template <class Probe>
void forEachEnclosureAddress(const ReplyView& identify, Probe probe)
{
    namespace Address = Interface::EnclosureAddress;
    if (!isSASIdentify(identify)) {
        const std::uint8_t chips = identify.byte(IdentifyControllerFields::PROTOCOL_CHIP_COUNT);
        for (unsigned box = 0; box < Address::BOXES_PER_BUS; ++box) {
            for (unsigned bus = 0; bus < chips; ++bus) {
                probe(static_cast<std::uint8_t>(bus), static_cast<std::uint8_t>(box));
            }
        }
        return;
    }
    const std::uint8_t wanted = identify.byte(IdentifyControllerFields::ENCLOSURE_COUNT);
    unsigned found = 0;
    for (unsigned index = 0; index <= Address::MAX_ENCLOSURE_INDEX && found < wanted; ++index) {
        found += probe(static_cast<std::uint8_t>(index), std::uint8_t{0}) ? 1 : 0;
    }
}

}  // namespace Operations
