#include "diagnostics/DumpedDevice.h"

#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

namespace Operations {

Common::shared_ptr<Core::Device> owningControllerOf(TOLKDevice& device)
{
    const auto* node = dynamic_cast<const Core::Device*>(&device);
    if (node == nullptr) {
        return Common::shared_ptr<Core::Device>();
    }
    return Schema::findOwningController(node->GetSharedPtr());
}

CompoundAttributeValue logicalDriveNumbersBelow(const Common::shared_ptr<Core::Device>& controller)
{
    namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
    CompoundAttributeValue numbers(false);
    if (!controller) {
        return numbers;
    }
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Common::string(LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE))));
    Common::list<Common::shared_ptr<Core::Device>> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& drive : found) {
        numbers.add(drive->GetValueFor(LogicalDrive::ATTR_NAME_DRIVE_NUMBER));
    }
    return numbers;
}

} // namespace Operations
