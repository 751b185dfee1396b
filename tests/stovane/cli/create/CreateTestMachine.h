#pragma once

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/Capability.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "support/RefusalTexts.h"

// The target test machine with every drive in a state that allows creation, and the
// creation operations a test offers on it: the controller's create-array publishes a new,
// empty array (number 2, label N) below the controller and answers its number; the arrays'
// create-logical-drive answers the next logical-drive number and describes its arguments
// by a small capability tree.
namespace CreateTest {

using namespace TargetTest;
using Events = std::vector<std::string>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace ConfigMod = Interface::ConfigMod;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Capability = Interface::MAVEMod::Capability;

inline constexpr const char* CREATE_ARRAY = ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;
inline constexpr const char* CREATE_LOGICAL_DRIVE = ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
inline constexpr const char* DELETE_ARRAY = ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY;
inline constexpr const char* MAX_SIZE_BLOCKS = "4194304";  // 2048 MB
inline constexpr const char* MIN_SIZE_BLOCKS = "16385";    // just over 8 MB

using TestSupport::INCOMPLETE;

using Values = std::vector<std::pair<const char*, std::string>>;

inline CapabilityPtr capabilityNode(const Values& attributes)
{
    CapabilityPtr node(new Core::Capability());
    for (const auto& [name, value] : attributes) {
        node->PublishAttribute(Core::Attribute(name, Core::AttributeValue(value.c_str())));
    }
    return node;
}

// An argument with one choice per value; the one at the index is the default.
inline CapabilityPtr listedArgument(const char* attribute, const std::vector<std::string>& values,
                                    std::size_t defaultIndex = 0)
{
    CapabilityPtr argument = capabilityNode({{Capability::ATTR_NAME_ATTRIBUTE_NAME, attribute}});
    for (const std::string& value : values) {
        Values choice{{attribute, value}};
        if (&value == &values[defaultIndex]) {
            choice.push_back({Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE});
        }
        argument->PublishCapability(capabilityNode(choice));
    }
    return argument;
}

inline CapabilityPtr sizeArgument()
{
    CapabilityPtr size = capabilityNode({{Capability::ATTR_NAME_ATTRIBUTE_NAME, Volume::ATTR_NAME_USEABLE_BLOCKS},
                                         {Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN},
                                         {Capability::ATTR_NAME_MINIMUM_VALUE, MIN_SIZE_BLOCKS},
                                         {Capability::ATTR_NAME_MAXIMUM_VALUE, MAX_SIZE_BLOCKS}});
    size->PublishCapability(capabilityNode({{Volume::ATTR_NAME_USEABLE_BLOCKS, MAX_SIZE_BLOCKS}}));
    return size;
}

// RAID 0, 1 and 5, strip sizes of 128 and 512 blocks (64 and 256 KB), a size range, and the
// accelerator; every choice of the RAID level leads on to the same strip sizes and sizes.
inline CapabilityPtr logicalDriveCapability()
{
    CapabilityPtr root = capabilityNode({});
    CapabilityPtr raid = capabilityNode({{Capability::ATTR_NAME_ATTRIBUTE_NAME, Volume::ATTR_NAME_RAID}});
    for (const char* level : {Volume::ATTR_VALUE_RAID_0, Volume::ATTR_VALUE_RAID_1, Volume::ATTR_VALUE_RAID_5}) {
        Values choice{{Volume::ATTR_NAME_RAID, level}};
        if (std::string(level) == Volume::ATTR_VALUE_RAID_5) {
            choice.push_back({Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE});
        }
        CapabilityPtr node = capabilityNode(choice);
        node->PublishCapability(listedArgument(Volume::ATTR_NAME_STRIPE_SIZE, {"512", "128"}));
        node->PublishCapability(sizeArgument());
        raid->PublishCapability(node);
    }
    root->PublishCapability(raid);
    root->PublishCapability(listedArgument(Volume::ATTR_NAME_ARRAY_ACCELERATOR,
                                           {Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED,
                                            Volume::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED}));
    root->PublishCapability(sizeArgument());
    return root;
}

template <class Device>
Scripted<Device>& scripted(const DevicePtr& device)
{
    auto* node = dynamic_cast<Scripted<Device>*>(device.get());
    EXPECT_NE(node, nullptr);
    return *node;
}

class CreateFixture : public TreeFixture {
public:
    void SetUp() override
    {
        TreeFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        for (const DevicePtr& drive : {machine->a1, machine->a2, machine->b1, machine->b2, machine->sp, machine->u1,
                                       machine->u2, machine->x1, machine->x2, machine->z1}) {
            publish(*drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK);
        }
    }

    // The controller's create-array; a failing one makes nothing and answers no number.
    void offerCreateArray(const ControllerNode& controller, bool fails = false)
    {
        controller->addOperation(action(CREATE_ARRAY, [this, fails](Core::Device& owner) {
            if (fails) {
                return failure();
            }
            newArray = addArray(owner.GetSharedPtr(), "N", 2, "N");
            if (onNewArray) {
                onNewArray(newArray);
            }
            Core::OperationReturn result;
            result.PublishAttribute(Core::Attribute(Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER,
                                                    Core::AttributeValue("2")));
            return result;
        }));
    }

    // The array's create-logical-drive answering the number; a failing one answers none.
    void offerCreateLogicalDrive(const DevicePtr& array, const std::string& number = "5", bool fails = false)
    {
        auto operation = action(CREATE_LOGICAL_DRIVE, [number, fails](Core::Device&) {
            if (fails) {
                return failure();
            }
            Core::OperationReturn result;
            result.PublishAttribute(Core::Attribute(Volume::ATTR_NAME_DRIVE_NUMBER, Core::AttributeValue(number.c_str())));
            return result;
        });
        dynamic_cast<TestAction*>(operation.get())->capability = logicalDriveCapability();
        addOperationTo(array, operation);
    }

    void offerDeleteArray(const DevicePtr& array) { addOperationTo(array, action(DELETE_ARRAY)); }

    static void addOperationTo(const DevicePtr& device, const Common::shared_ptr<Core::DeviceOperation>& operation)
    {
        scripted<Schema::Array>(device).addOperation(operation);
    }

    std::unique_ptr<Machine> machine;
    DevicePtr newArray;
    // What the new array offers, given when it is made.
    std::function<void(const DevicePtr&)> onNewArray;
};

} // namespace CreateTest
