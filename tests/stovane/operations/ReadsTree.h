/*
 * Builds the smallest device tree that a controller test needs, a plain root with one array
 * controller attached, and gives a shorthand for publishing a text attribute on a device. The
 * constructor attaches the controller first and then publishes its attributes through that same
 * helper.
 */
#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "core/AttributeValue.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "schema/ArrayController.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

namespace ReadsTest {

constexpr IMHandle CONTROLLER_HANDLE = 0x4100;

inline void publish(Core::AttributeSource& device, const char* name, const Common::string& value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

// A root with one array controller below it, as discovery leaves it: named, located and with
// the firmware version given.
struct ControllerTree {
    explicit ControllerTree(const char* name = Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
                            const char* location = Interface::StorageMod::ArrayController::ATTR_VALUE_LOCATION_LOCAL,
                            std::uint16_t maxLogicalDrives = 32, std::uint16_t maxPhysicalDrives = 128)
    {
        namespace Names = Interface::StorageMod::ArrayController;
        controller = SchemaTest::Attach(*root, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                   CONTROLLER_HANDLE, 0, maxLogicalDrives, maxPhysicalDrives, "slot 1")));
        // A null name leaves the attribute unpublished, so a test can build a controller that
        // lacks it; the location below works the same way, while the firmware version is published
        // in every case.
        if (name != nullptr)
            publish(*controller, Names::ATTR_NAME_CONTROLLER_NAME, name);
        if (location != nullptr)
            publish(*controller, Names::ATTR_NAME_LOCATION, location);
        publish(*controller, Names::ATTR_NAME_FIRMWARE_VERSION, "2.14");
    }

    // Made by its initialiser, which runs before the constructor body, so there is a root to
    // attach the controller to.
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::ArrayController> controller;
};

} // namespace ReadsTest
