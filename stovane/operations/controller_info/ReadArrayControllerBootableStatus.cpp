/*
 * Decides whether an array controller is the boot controller and publishes the answer as a flag.
 * The filter turns away devices that lack the needed attributes, and the visit relies on that when
 * it reads the slot and subsystem id. It turns both into numbers and asks BootUtils whether they
 * match the first record.
 */
#include "operations/controller_info/ReadArrayControllerBootableStatus.h"

#include "common/BootUtils.h"
#include "common/NumberParsing.h"
#include "common/SystemEV.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// The controller model whose slot text carries one character more than its slot number.
constexpr std::uint32_t SUFFIXED_SLOT_SUBSYSTEM_ID = 236011677;

class ReadArrayControllerBootableStatusFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        // Tested first, so a system without this support gets that reason even for a device to
        // which the read would not apply.
        if (!Common::isEVAccessSupported()) {
            answer.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED);
            return answer;
        }
        // The slot must be present and known, since the visit parses it as a number. A device with
        // a cabinet attribute is excluded even when it has a slot.
        const bool applies = device->HasAttribute(Names::ATTR_NAME_SLOT) && device->HasAttribute(Names::ATTR_NAME_SUBSYSTEM_ID) &&
                             !device->HasAttributeAndIs(Names::ATTR_NAME_SLOT, Names::ATTR_VALUE_SLOT_UNKNOWN) &&
                             !device->HasAttribute(Names::ATTR_NAME_CABINET);
        if (!applies)
            answer.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }
};

} // namespace

ReadArrayControllerBootableStatus::ReadArrayControllerBootableStatus() : Core::DeviceOperation(FLAGS) {}

Common::string ReadArrayControllerBootableStatus::pNameImpl() const
{
    return Names::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS;
}

Common::shared_ptr<Core::Filter> ReadArrayControllerBootableStatus::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadArrayControllerBootableStatusFilter);
}

Core::OperationReturn ReadArrayControllerBootableStatus::visit(Schema::ArrayController& controller)
{
    Common::string slot = controller.GetValueFor(Names::ATTR_NAME_SLOT);
    const auto subsystemId = Common::toNumber<std::uint32_t>(controller.GetValueFor(Names::ATTR_NAME_SUBSYSTEM_ID));
    // Drops the last character for this one model, so "21" is read as slot 2. The length test
    // keeps a text of one character from becoming empty.
    if (subsystemId == SUFFIXED_SLOT_SUBSYSTEM_ID && slot.size() > 1)
        slot = slot.substr(0, slot.size() - 1);
    const bool boot = Common::BootUtils::isFirstRecord(Common::toNumber<std::uint8_t>(slot), subsystemId);
    Publish::flag(controller, Names::FLAG_IS_BOOT_CONTROLLER, boot);
    return Core::OperationReturn();
}

} // namespace Operations
