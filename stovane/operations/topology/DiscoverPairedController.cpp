/*
 * Reads an array controller's redundancy parameters and, if they report a partner, publishes one
 * paired-controller child with its pairing status. FilterIsPairableController narrows the
 * operation to suitable controllers beforehand. The visit tests the partner bit first and only
 * then has pairingStatus turn the status and reason bytes into a text constant, which also decides
 * whether the serial number is published.
 */
#include "operations/topology/DiscoverPairedController.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/CommandRecord.h"
#include "schema/ExecuteCommand.h"
#include "schema/PairedController.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Paired = Interface::StorageMod::PairedController;

// Byte offsets into the redundancy reply; the linked identifier fills bytes 48 to 79.
constexpr std::size_t CONTROLLER_STATUS_OFFSET = 2;
constexpr std::size_t FAILURE_REASON_OFFSET = 3;
constexpr std::size_t LINKED_IDENTIFIER_OFFSET = 48;
constexpr std::size_t LINKED_IDENTIFIER_WIDTH = 32;
constexpr std::uint8_t PARTNER_PRESENT = 0x08;
// Contains the PARTNER_PRESENT bit plus 0x02, so paired implies present but not the reverse.
constexpr std::uint8_t PAIRED = 0x0A;

// Indexed by the reply's failure reason byte, so the order of the entries must not change.
const char* const FAILURE_STATUS_BY_REASON[] = {
    Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_UNKNOWN_REASON,  Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_NOT_INSTALLED,
    Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_MODEL_MISMATCH,  Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_ICL_NOT_ESTABLISHED,
    Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_FIRMWARE_MISMATCH,
};

// Both PAIRED bits must be set, and the reason is then ignored. Status 0x08 with reason 2 gives
// the model mismatch text; a reason of 5 or more lies past the table and gives the unknown reason.
const char* pairingStatus(std::uint8_t status, std::uint8_t reason)
{
    if ((status & PAIRED) == PAIRED) {
        return Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED;
    }
    return reason < std::size(FAILURE_STATUS_BY_REASON) ? FAILURE_STATUS_BY_REASON[reason]
                                                        : Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_UNKNOWN_REASON;
}

}  // namespace

// All three conditions must hold. The firmware family is looked up among the private attributes,
// the controller name among the ordinary ones.
Core::FilterReturn FilterIsPairableController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    const bool pairable =
        hasType(*device, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        device->HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV) &&
        !device->HasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS);
    return pairable ? Core::FilterReturn() : notApplicable();
}

Core::OperationReturn DiscoverPairedController::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    SenseControllerCommand<SenseRedundantParameterTrait> redundancy;
    if (!executeWholeRead(redundancy, controller, result)) {
        return result;
    }
    const ReplyView reply = replyOf(redundancy);
    const std::uint8_t status = reply.byte(CONTROLLER_STATUS_OFFSET);
    // No partner is a normal outcome: the successful read status is returned and no child is made.
    if ((status & PARTNER_PRESENT) == 0) {
        return result;
    }
    auto* partner = new Schema::PairedController();
    const Common::shared_ptr<Core::Device> owned(partner);
    const char* pairing = pairingStatus(status, reply.byte(FAILURE_REASON_OFFSET));
    // Compares pointers, not text. It works because pairingStatus returns this very constant; a
    // copied string would not match. A partner that is present but not paired gets no serial
    // number.
    if (pairing == Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED) {
        publishText(*partner, Paired::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER,
                    reply.text(LINKED_IDENTIFIER_OFFSET, LINKED_IDENTIFIER_WIDTH));
    }
    publishText(*partner, Paired::ATTR_NAME_PAIRING_STATUS, Common::string(pairing));
    controller.PublishDevice(owned);
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverPairedController::pFilterImpl() const
{
    return newFilter<FilterIsPairableController>();
}

}  // namespace Operations
