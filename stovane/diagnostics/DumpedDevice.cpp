#include "diagnostics/DumpedDevice.h"

#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

#include <string>

namespace Diagnostics {

Common::shared_ptr<Core::Device> owningControllerOf(TOLKDevice& device)
{
    const auto* node = dynamic_cast<const Core::Device*>(&device);
    if (node == nullptr) {
        return Common::shared_ptr<Core::Device>();
    }
    return Schema::findOwningController(node->GetSharedPtr());
}

namespace {

Common::CompoundAttributeValue numbersBelow(const Common::shared_ptr<Core::Device>& controller, const char* type,
                                    const char* numberName)
{
    Common::CompoundAttributeValue numbers(false);
    if (!controller) {
        return numbers;
    }
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Common::string(type))));
    Common::list<Common::shared_ptr<Core::Device>> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& drive : found) {
        numbers.add(drive->GetValueFor(numberName));
    }
    return numbers;
}

} // namespace

Common::CompoundAttributeValue logicalDriveNumbersBelow(const Common::shared_ptr<Core::Device>& controller)
{
    namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
    return numbersBelow(controller, LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LogicalDrive::ATTR_NAME_DRIVE_NUMBER);
}

Common::CompoundAttributeValue physicalDriveNumbersBelow(const Common::shared_ptr<Core::Device>& controller)
{
    namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;
    return numbersBelow(controller, PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
}

bool holdsNumber(const Common::CompoundAttributeValue& numbers, std::uint32_t number)
{
    return numbers.contains(Common::string(std::to_string(number).c_str()));
}

} // namespace Diagnostics
