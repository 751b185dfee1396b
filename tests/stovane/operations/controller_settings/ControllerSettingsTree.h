#pragma once

#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/DriveTree.h"

#include <string>

// A local controller in good state with one healthy physical drive and logical drives, as the
// controller settings' availability tests need it, and the helpers to change it.
namespace ControllerSettingsTest {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;

inline void publishText(Core::Device& device, const char* name, const std::string& value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str()))));
}

inline void publishPrivate(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

struct ConfiguredController : ReadsTest::DriveTree {
    ConfiguredController()
    {
        publishText(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        publishText(*controller, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        auto drive = addPhysicalDrive(0, 0x300);
        publishText(*drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_STATUS,
                    Interface::StorageMod::PhysicalDrive::ATTR_VALUE_STATUS_OK);
    }

    // A logical drive of the array with its number (published as the read does) and its
    // accelerator setting when one is given.
    Common::shared_ptr<Schema::LogicalDrive> volume(std::uint16_t number, const char* accelerator = nullptr)
    {
        auto drive = addLogicalDrive(number, static_cast<IMHandle>(0x400 + number));
        publishText(*drive, Volume::ATTR_NAME_DRIVE_NUMBER, std::to_string(number));
        if (accelerator != nullptr)
            publishText(*drive, Volume::ATTR_NAME_ARRAY_ACCELERATOR, accelerator);
        return drive;
    }
};

} // namespace ControllerSettingsTest
