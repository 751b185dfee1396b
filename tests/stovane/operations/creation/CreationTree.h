#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Any.h"
#include "core/FilterReturn.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A controller in good status with one data array of two drives and plenty of free space,
// behind a recording router, for the tests of the creation filters and operations.
namespace CreationTest {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;

using ReadsTest::publish;

inline constexpr const char* AVAILABLE = "available";

// The reason a filter gave, or AVAILABLE.
inline std::string answerOf(const Core::FilterReturn& answer)
{
    if (answer.m_available) {
        return AVAILABLE;
    }
    return answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
}

inline void publishPrivate(Core::PrivateAttributeSource& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

// A data array with free blocks to spare, ready for a new logical drive.
inline void makeCreateable(Core::Device& array, const char* freeBlocks = "2000000")
{
    publish(array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
    publish(array, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, "0");
    publish(array, ArrayNames::ATTR_NAME_FREE_BLOCKS, freeBlocks);
}

struct CreationTree : ReadsTest::DriveTree {
    explicit CreationTree(std::uint16_t maxLogicalDrives = 32)
        : DriveTree(true, maxLogicalDrives, 128, {0, 1})
    {
        publish(*controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        makeCreateable(*array);
    }

    // An OK physical drive of the interface and size below the controller.
    Common::shared_ptr<Schema::PhysicalDrive> addDrive(std::uint16_t number, const char* interfaceValue, const char* blocks = "1000000",
                                                       std::uint32_t driveType = Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED)
    {
        auto drive = addPhysicalDrive(number, 0x6000 + number, driveType);
        publish(*drive, DriveNames::ATTR_NAME_INTERFACE, interfaceValue);
        publish(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS, blocks);
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        return drive;
    }

    void limitDrivesPerArray(std::uint16_t drives)
    {
        controller->PublishPrivateAttribute(Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_DRIVES_PER_ARRAY), Common::Any(drives)));
    }

    ReadsTest::ControllerStub stub;
};

}  // namespace CreationTest

namespace CreationTest {

// A capability tree in one line: each class as "name{...}", each instance as its value under
// the class's argument name, "*" when it is the default, then its own classes; the drive
// classes show their most drives as "<=n".
inline std::string render(const Common::shared_ptr<Core::Capability>& node);

inline std::string renderChildren(const Common::shared_ptr<Core::Capability>& node, const std::string& argument)
{
    namespace Cap = Interface::MAVEMod::Capability;
    std::string out;
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        if (!out.empty()) {
            out += " ";
        }
        if ((*child)->HasAttribute(Cap::ATTR_NAME_ATTRIBUTE_NAME)) {
            out += render(*child);
            continue;
        }
        out += (*child)->GetValueFor(argument.c_str()).c_str();
        if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)) {
            out += "*";
        }
        const std::string below = renderChildren(*child, argument);
        if (!below.empty()) {
            out += " " + below;
        }
    }
    return out;
}

inline std::string render(const Common::shared_ptr<Core::Capability>& node)
{
    namespace Cap = Interface::MAVEMod::Capability;
    if (!node->HasAttribute(Cap::ATTR_NAME_ATTRIBUTE_NAME)) {
        return renderChildren(node, "");
    }
    const std::string argument = node->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str();
    std::string out = argument + "{";
    if (node->HasAttribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM)) {
        out += std::string("<=") + node->GetValueFor(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM).c_str() + " ";
    }
    return out + renderChildren(node, argument) + "}";
}

}  // namespace CreationTest
