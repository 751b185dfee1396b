#pragma once

#include <cstdint>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"
#include "core/OperationContext.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace ReadsTest {

// Identify-controller byte and bit of the SAS controller features.
constexpr std::size_t SAS_FEATURES_BYTE = 145;
constexpr std::uint8_t SAS_FEATURES_BIT = 0x20;

// A bit map of the given byte size with the given drives set.
class DriveBits : public DriveMap {
public:
    DriveBits(std::uint32_t byteCount, const std::vector<std::uint32_t>& drives)
    {
        bind(0, byteCount, 0, 0);
        allocate();
        for (std::uint32_t drive : drives)
            setDrive(drive);
    }
};

// The maps of one array.
struct ArrayMaps {
    std::vector<std::uint32_t> dataDrives = {};
    std::vector<std::uint32_t> logicalDrives = {};
    std::vector<std::uint32_t> spareDrives = {};
    std::vector<std::uint32_t> failedDrives = {};
    bool ioBypass = false;
};

// A controller tree with one array below the controller, as discovery leaves it, to hang
// logical and physical drives on.
struct DriveTree : ControllerTree {
    explicit DriveTree(bool sas = true, std::uint16_t maxLogicalDrives = 32, std::uint16_t maxPhysicalDrives = 128,
                       const std::vector<std::uint32_t>& dataDrives = {})
        : ControllerTree(Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
                         Interface::StorageMod::ArrayController::ATTR_VALUE_LOCATION_LOCAL, maxLogicalDrives, maxPhysicalDrives)
    {
        setSas(sas);
        array = addArray(0, {dataDrives});
    }

    void setSas(bool sas)
    {
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[SAS_FEATURES_BYTE] = sas ? SAS_FEATURES_BIT : 0;
        controller->setIdentifyFlags(identify);
    }

    // Arrays are told apart by their data drives: two arrays with the same drives are one.
    Common::shared_ptr<Schema::Array> addArray(std::uint16_t number, const ArrayMaps& maps)
    {
        constexpr std::uint32_t PHYSICAL_MAP_BYTES = 32;
        constexpr std::uint32_t LOGICAL_MAP_BYTES = 8;
        const auto physical = [](const std::vector<std::uint32_t>& drives) { return PhysicalDriveMap(DriveBits(PHYSICAL_MAP_BYTES, drives)); };
        return SchemaTest::Attach(*controller, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                   number, LogicalDriveMap(DriveBits(LOGICAL_MAP_BYTES, maps.logicalDrives)),
                                                   physical(maps.dataDrives), physical({}), physical(maps.spareDrives), physical({}),
                                                   physical(maps.failedDrives), {}, 0, maps.ioBypass)));
    }

    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(std::uint16_t number, IMHandle handle, Core::Device* parent = nullptr)
    {
        Core::Device& into = parent != nullptr ? *parent : static_cast<Core::Device&>(*array);
        return SchemaTest::Attach(into, Common::shared_ptr<Schema::LogicalDrive>(
                                            new Schema::LogicalDrive(number, "0", "0", "0", "0", handle, false, "")));
    }

    Common::shared_ptr<Schema::PhysicalDrive> addPhysicalDrive(std::uint16_t number, IMHandle handle,
                                                               std::uint32_t driveType = Schema::PhysicalDrive::DRIVE_TYPE_DATA)
    {
        return SchemaTest::Attach(*controller,
                                  Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(handle, number, driveType)));
    }

    Common::shared_ptr<Schema::Array> array;
};

// Runs the operation on the device as the device model does, in or outside a re-enumeration.
inline Core::OperationReturn perform(Core::Device& device, Core::DeviceOperation* operation, bool reenumeration = false)
{
    const Common::shared_ptr<Core::DeviceOperation> shared(operation);
    shared->SetOperationContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(
        reenumeration ? Core::OperationContext::MODE_REENUMERATION : Core::OperationContext::MODE_NORMAL)));
    return device.PerformOperation(shared);
}

} // namespace ReadsTest
