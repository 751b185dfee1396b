#pragma once

#include <string>

#include "cli/output/ErrorReporter.h"
#include "cli/target/ShellServices.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/core/ModelTrees.h"

// A device facade over the test trees of the core model, answering as the shell's facade
// does, for the checks and warnings that query devices through it. A drive list names the
// keys of the controller's children, separated by ",".
namespace ShellTest {

inline constexpr const char* INCOMPLETE_COMMAND = "This command did not complete properly.";

class ModelFacade : public ShellServices::DeviceFacade {
public:
    bool isDeviceType(const Common::shared_ptr<Core::Device>& device, const std::string& type) const override
    {
        const Common::string name(Interface::MAVEMod::Device::ATTR_NAME_TYPE);
        return device->HasAttribute(name) && device->GetValueFor(name) == type.c_str();
    }
    bool getPhysicalDrives(Common::shared_ptr<Core::Device>& device, bool) const override
    {
        namespace Drive = Interface::StorageMod::PhysicalDrive;
        Core::DeviceFinder finder(device);
        finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                            Core::AttributeValue(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
        const Common::shared_ptr<Core::Device> drive = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
        if (!drive) {
            return false;
        }
        device = drive;
        return drive->HasAttribute(Drive::ATTR_NAME_BOX) && drive->HasAttribute(Drive::ATTR_NAME_BAY);
    }
    bool checkOperationReturn(const Core::OperationReturn& result) const override
    {
        if (!result.IsSuccess()) {
            CError::reportError(INCOMPLETE_COMMAND, "", 1);
        }
        return result.IsSuccess();
    }
    DeviceHandleList parseDriveList(const Common::shared_ptr<Core::Device>& controller,
                                    const std::string& drives) const override
    {
        DeviceHandleList found;
        std::size_t start = 0;
        while (start <= drives.size() && !drives.empty()) {
            const std::size_t end = std::min(drives.find(',', start), drives.size());
            const std::string key = drives.substr(start, end - start);
            for (auto child = controller->BeginChild(); child != controller->EndChild(); ++child) {
                if (CoreTest::KeyOf(child->get()) == key.c_str()) {
                    found.push_back(*child);
                }
            }
            start = end + 1;
        }
        return found;
    }
};

inline const ModelFacade& modelFacade()
{
    static const ModelFacade facade;
    return facade;
}

// A physical drive with the given attributes (name, value), empty names skipped.
inline CoreTest::Node makeDrive(const char* key,
                                std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    CoreTest::Node drive = CoreTest::MakeTyped(key, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    for (const auto& [name, value] : attributes) {
        CoreTest::Publish(*drive, name, value);
    }
    return drive;
}

} // namespace ShellTest
