/*
 * Walks the non-Vantis controllers the information manager lists below its root class and
 * publishes a child of the root for each one that qualifies. The visit only starts the walk;
 * buildController does the work per handle, reading the adapter record, dropping unsuitable
 * adapters and filling in the attributes. Some values come from the record's named members, others
 * from byte offsets into the same memory through a ReplyView.
 */
#include "operations/topology/DiscoverNonVantisController.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/InformationManagerWalk.h"
#include "operations/topology/ReplyView.h"
#include "schema/NonVantisController.h"

namespace Operations {

namespace {

namespace NonVantis = Interface::StorageMod::NonVantisController;
namespace Controller = Interface::StorageMod::ArrayController;

// Fields of the adapter record, by offset as the library lays them out.
constexpr std::size_t DRIVER_NAME_OFFSET = 5;
// Follows straight after the driver name: 5 + 80 = 85.
constexpr std::size_t HOST_NAME_OFFSET = 85;
constexpr std::size_t NAME_WIDTH = 80;
constexpr std::size_t DRIVES_PRESENT_OFFSET = 325;
constexpr std::size_t SUBSYSTEM_ID_OFFSET = 328;
constexpr const char* UNREADABLE_NAME = "<empty>";

// Trims before comparing, so a padded marker is still recognised and becomes an empty string.
Common::string nameField(const ReplyView& record, std::size_t offset)
{
    const Common::string name = record.text(offset, NAME_WIDTH).trim();
    return name == UNREADABLE_NAME ? Common::string() : name;
}

// Either name is enough, and upper-casing makes the match independent of case: "usb-storage"
// counts as well as "USB".
bool isUsbAdapter(const ReplyView& record)
{
    return record.text(DRIVER_NAME_OFFSET, NAME_WIDTH).toUpper().find("USB") != Common::string::npos ||
           record.text(HOST_NAME_OFFSET, NAME_WIDTH).toUpper().find("USB") != Common::string::npos;
}

// Leaves the root unchanged when the record cannot be read, reports no drives or belongs to a USB
// adapter.
void buildController(Schema::ModRoot& root, IMHandle handle)
{
    ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO info;
    if (!EnumerationWalk::readInfo(handle, ReveVad::InfoCode::nonVtHostDeviceInfo, info)) {
        return;
    }
    // A view onto info, not a separate read, so it may be used only once readInfo has succeeded
    // and while info is in scope.
    const ReplyView record(reinterpret_cast<const std::uint8_t*>(&info), sizeof info);
    if (record.byte(DRIVES_PRESENT_OFFSET) == 0 || isUsbAdapter(record)) {
        return;
    }
    // The key combines the PCI position with the handle, so two handles at one position are still
    // told apart.
    auto* controller = new Schema::NonVantisController(
        handle, Schema::NonVantisController::makeKey(info.pciBus, info.pciDevice, info.pciFunction, handle));
    const Common::shared_ptr<Core::Device> owned(controller);
    publishText(*controller, NonVantis::ATTR_NAME_CONTROLLER_DESCRIPTION, nameField(record, DRIVER_NAME_OFFSET));
    publishText(*controller, NonVantis::ATTR_NAME_CONTROLLER_DEVICE_NAME, nameField(record, HOST_NAME_OFFSET));
    publishDecimal(*controller, Controller::ATTR_NAME_PCI_BUS, info.pciBus);
    publishDecimal(*controller, Controller::ATTR_NAME_PCI_DEVICE, info.pciDevice);
    publishDecimal(*controller, Controller::ATTR_NAME_PCI_FUNCTION, info.pciFunction);
    // Zero counts as no subsystem id, and the attribute is then left out rather than published as
    // 0.
    const std::uint32_t subsystemId = record.dword(SUBSYSTEM_ID_OFFSET);
    if (subsystemId != 0) {
        publishDecimal(*controller, Controller::ATTR_NAME_SUBSYSTEM_ID, subsystemId);
    }
    root.PublishDevice(owned);
}

}  // namespace

// An adapter that cannot be read is skipped inside the callback and does not show in the returned
// status.
Core::OperationReturn DiscoverNonVantisController::visit(Schema::ModRoot& root)
{
    walkRootClass(ReveVad::ObjectType::nonVantisClass, ReveVad::ObjectType::nonVantisController,
                  [&root](IMHandle handle) { buildController(root, handle); });
    return Core::OperationReturn();
}

}  // namespace Operations
