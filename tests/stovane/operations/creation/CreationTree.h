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

    ReadsTest::ControllerStub stub;
};

}  // namespace CreationTest
