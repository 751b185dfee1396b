#include "operations/topology/DiscoverFailedArrayController.h"

#include "common/BootUtils.h"
#include "common/PrintfText.h"
#include "common/SystemEV.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/identification/ControllerIdentificationTables.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"
#include "operations/topology/HostDeviceLocation.h"
#include "operations/topology/InformationManagerWalk.h"
#include "schema/FailedArrayController.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

void publishBootController(Core::Device& device, const ReveVad::REVEVAD_HOST_DEVICE_INFO& record,
                           std::uint32_t boardId)
{
    if (record.slotKind != HostDeviceLocation::LOCATION_SLOT || !Common::isEVAccessSupported()) {
        return;
    }
    const auto slot = static_cast<std::uint8_t>(record.slotNumber & 0xFF);
    publishText(device, Controller::ATTR_NAME_IS_BOOT_CONTROLLER,
                Common::string(Common::BootUtils::isFirstRecord(slot, boardId)
                                   ? Controller::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE
                                   : Controller::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE));
}

void buildFailedController(Schema::ModRoot& root, IMHandle handle)
{
    ReveVad::REVEVAD_HOST_DEVICE_INFO record;
    if (!EnumerationWalk::readInfo(handle, ReveVad::InfoCode::hostDeviceInfo, record)) {
        return;
    }
    auto* device = new Schema::FailedArrayController(Common::printfText("%u", handle));
    const Common::shared_ptr<Core::Device> owned(device);
    const std::uint32_t boardId = HostDeviceLocation::boardId(record, true);
    HostDeviceLocation::publishBladeSlot(*device, record);
    HostDeviceLocation::publishPciAddress(*device, record);
    HostDeviceLocation::publishSlotLocation(*device, record);
    publishBootController(*device, record, boardId);
    HostDeviceLocation::publishSubsystemId(*device, boardId);
    const Common::string name = lookupControllerNameByBoardId(device->GetValueFor(Controller::ATTR_NAME_SUBSYSTEM_ID));
    if (!name.empty() && WriteAllowedControllerDiscovery::isControllerNameAllowed(name)) {
        publishText(*device, Controller::ATTR_NAME_CONTROLLER_NAME, name);
    }
    const std::uint16_t lockup = HostDeviceLocation::lockupCode(record);
    if (lockup != 0) {
        publishDecimal(*device, Interface::StorageMod::FailedArrayController::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE,
                       lockup);
    }
    root.PublishDevice(owned);
}

}  // namespace

Core::OperationReturn DiscoverFailedArrayController::visit(Schema::ModRoot& root)
{
    walkRootClass(ReveVad::ObjectType::hostArray | ReveVad::rescanFlag, ReveVad::ObjectType::failedHostController,
                  [&root](IMHandle handle) { buildFailedController(root, handle); });
    return Core::OperationReturn();
}

}  // namespace Operations
