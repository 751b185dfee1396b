#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// The trees the logical-drive presentation writes run on: a configured local controller with
// one array and an OK drive, or a storage system with its array controller; a stub that
// answers the controller's commands and keeps what each sent.
namespace LogicalDrivePresentationTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace BoxNames = Interface::StorageMod::StorageSystem;
namespace Status = Interface::MAVEMod::OperationReturn;

using ReadsTest::Bytes;
using ReadsTest::publish;

inline constexpr const char* AVAILABLE = "available";
inline constexpr IMHandle BOX_HANDLE = 0x4600;
inline constexpr IMHandle BOX_CONTROLLER_HANDLE = 0x4601;

inline std::string text(const Core::AttributeSource& source, const char* name) { return source.GetValueFor(name).c_str(); }

inline std::string answerOf(const Core::FilterReturn& answer)
{
    return answer.m_available ? AVAILABLE : text(answer, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

inline void privateFlag(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

inline void setArgument(Core::DeviceOperation& operation, const char* name, const std::string& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
}

inline std::uint32_t little(const Bytes& bytes, std::size_t offset, unsigned width)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    return value;
}

inline void putLittle(Bytes& bytes, std::size_t offset, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// A local controller of the given logical-drive limit, configured (one logical drive counted,
// one OK drive), in good status and able to reorder; its data array holds the logical drives.
struct ControllerFixture {
    explicit ControllerFixture(std::uint16_t limit = 32)
        : tree(true, limit)
    {
        publish(*tree.controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*tree.controller, BoxNames::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        privateFlag(*tree.controller, ControllerNames::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND,
                    ControllerNames::ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_TRUE);
        publish(*tree.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        auto drive = tree.addPhysicalDrive(0, 0x6000);
        publish(*drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_STATUS, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_STATUS_OK);
    }

    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, const char* status = LogicalNames::ATTR_VALUE_STATUS_OK)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number);
        publish(*drive, LogicalNames::ATTR_NAME_STATUS, status);
        publish(*drive, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        return drive;
    }

    std::vector<ReadsTest::TolkSent> sent(std::uint8_t opcode) const { return stub.sentWith(opcode); }

    // The opcodes sent, each with the logical drive it addressed.
    std::vector<std::string> commands() const { return stub.opcodesWithUnits(); }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
};

// A storage system of a redundant pair in asymmetric active-active mode with its array
// controller of the given logical-drive limit, both OK; logical drives hang below the
// controller.
struct StorageSystemFixture {
    explicit StorageSystemFixture(std::uint16_t limit = 32)
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX_HANDLE;
        path.active = true;
        box = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                            path, limit, 128, Common::string("BOX01"), Common::string("MALVORTH"),
                                            Common::string(ControllerNames::ATTR_VALUE_BUS_TYPE_FIBRE))));
        publish(*box, BoxNames::ATTR_NAME_REDUNDANCY_MODE, BoxNames::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE);
        controller = SchemaTest::Attach(*box, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                  BOX_CONTROLLER_HANDLE, 0, limit, 128, Common::string("BOX01-A"))));
        publish(*controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
    }

    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number)
    {
        const Common::string none;
        return SchemaTest::Attach(*controller, Common::shared_ptr<Schema::LogicalDrive>(
                                                   new Schema::LogicalDrive(number, none, none, none, none, 0, false, none)));
    }

    ReadsTest::ControllerStub stub;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> box;
    Common::shared_ptr<Schema::ArrayController> controller;
};

inline Core::OperationReturn run(Core::Device& device, Core::DeviceOperation* operation)
{
    return ReadsTest::perform(device, operation);
}

template <class Operation>
Core::FilterReturn filterOf(const Common::shared_ptr<Core::Device>& device)
{
    Operation operation;
    return operation.GetFilter()->Apply(device);
}

// The instances of the capability's one class: value, then "D" for default and "C" for
// current where set.
inline std::vector<std::string> instancesOf(const Common::shared_ptr<Core::Capability>& root)
{
    namespace Cap = Interface::MAVEMod::Capability;
    std::vector<std::string> out;
    for (auto argument = root->BeginCapability(); argument != root->EndCapability(); ++argument) {
        // A class keys its instances by its argument's name.
        const std::string key = text(**argument, Cap::ATTR_NAME_ATTRIBUTE_NAME);
        for (auto instance = (*argument)->BeginCapability(); instance != (*argument)->EndCapability(); ++instance) {
            std::string line = text(**instance, key.c_str());
            if ((*instance)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE))
                line += " D";
            if ((*instance)->HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE))
                line += " C";
            out.push_back(line);
        }
    }
    return out;
}

} // namespace LogicalDrivePresentationTest
