/*
 * Builds the device trees and controller answers on which splitting a mirrored array is tested.
 * `SplitTree` sets up two arrays with their drives and has the stub answer configuration reads,
 * and `HealthyTree` adds the statuses, flags and mirror pairs of an array that can be split. A
 * test either calls `split()`, which performs the operation on the mirrored array, and then reads
 * the commands back through `sent()`, or asks `verdict()` for the filter's answer alone.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/Any.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// Mirrored arrays to split: the records the controller answers, and the trees of a controller
// that splits mirrors.
namespace SplitTest {

namespace Drive = Interface::StorageMod::LogicalDrive;
using namespace ReadsTest;

// One command as the controller saw it: opcode and logical-drive number.
using Sent = std::pair<std::uint8_t, std::uint32_t>;

inline constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
inline constexpr std::uint8_t SET_CONFIGURATION = 0x51;
inline constexpr std::uint8_t JOIN_SPLIT = 0x5E;
inline constexpr std::uint8_t MIRROR_DRIVE_PAIR_INFO = 0x5D;

// Drives are bits in the maps: 0x0F is drives 0 to 3, matching the count of 4, and 0x10 is drive 4
// as the spare. Each map is given twice, as a 32-bit word and in the first byte of the big map,
// and the two must be kept in step.
inline LOGICAL_DRIVE_CONFIG mirrored(std::uint16_t faultTolerance)
{
    LOGICAL_DRIVE_CONFIG record{};
    record.wFaultToleranceMode = faultTolerance;
    record.wAssignedDrives = 4;
    record.dwDriveAssignmentMap = 0x0F;
    record.pbBigDriveAssignmentMap[0] = 0x0F;
    record.dwSpareAssignmentMap = 0x10;
    record.pbBigSpareAssignmentMap[0] = 0x10;
    record.bConfigModMajorVer = 4;
    return record;
}

// Copies no more than was sent and no more than the record holds. After a short payload the
// remaining fields read as 0.
inline LOGICAL_DRIVE_CONFIG recordOf(const TolkSent& sent)
{
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, sent.data.data(), std::min(sent.data.size(), sizeof record));
    return record;
}

// A controller whose logical drives 0, 1 and 3 are in use: 0 and 1 on the mirrored array of
// drives 0 to 3, 3 on another array; drives 0 to 5 are known by unique id.
// On a controller of more than 128 physical drives the records carry their extended drive and
// spare maps after the first 512 bytes.
struct SplitTree : DriveTree {
    explicit SplitTree(std::uint16_t faultTolerance = 2, std::uint16_t physicalDriveLimit = 128)
        : DriveTree(true, 32, physicalDriveLimit, {})
    {
        // The arrays come first because each logical drive is added under its array. The first
        // list holds physical drives, the second logical drive numbers.
        mirror = addArray(1, {{0, 1, 2, 3}, {0, 1}});
        other = addArray(2, {{4, 5}, {3}});
        addLogicalDrive(0, 0x5000, mirror.get());
        addLogicalDrive(1, 0x5001, mirror.get());
        addLogicalDrive(3, 0x5003, other.get());
        for (std::uint16_t n = 0; n < 6; ++n)
            drives.push_back(addPhysicalDrive(n, static_cast<IMHandle>(0x6000 + n)));
        LOGICAL_DRIVE_CONFIG record = mirrored(faultTolerance);
        // One bit per drive, rounded up to whole bytes: 128 drives take 16 bytes, 256 take 32.
        const std::size_t extendedBytes = (physicalDriveLimit + 7u) / 8u;
        Bytes bytes = bytesOf(record);
        // With 256 drives the drive map starts at 512, the spare map at 512 + 32 = 544, and the
        // whole record is 576 bytes long.
        if (physicalDriveLimit > 128) {
            record.wOffsetToExtendedDriveAssignmentMap = 512;
            record.wOffsetToExtendedSpareAssignmentMap = static_cast<std::uint16_t>(512 + extendedBytes);
            record.dwTotalStructureLength = static_cast<std::uint32_t>(512 + 2 * extendedBytes);
            // Made again because the first copy was taken before the offsets and the length were
            // set.
            bytes = bytesOf(record);
            bytes.resize(512 + 2 * extendedBytes, 0);
            // The extended maps name the same drives as the short ones: 0 to 3 assigned and 4 as
            // spare.
            bytes[512] = 0x0F;
            bytes[512 + extendedBytes] = 0x10;
        }
        // Units 2 and 4 are the two lowest numbers that no logical drive of this tree has, so a
        // record can be read for them too. Unit 3, on the other array, gets no answer here.
        for (std::uint32_t unit : {0u, 1u, 2u, 4u})
            stub.answer(CONTROLLER_HANDLE, SENSE_CONFIGURATION, bytes, unit);
    }

    std::string uniqueIdOf(std::size_t drive) const { return drives.at(drive)->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str(); }

    // The extra arguments are set before the ids. Each id goes in as a separate argument under the
    // same attribute name, in the order given and with duplicates kept.
    template <class Operation = Operations::WriteCreateSplitMirrorBackup>
    Core::OperationReturn split(const std::vector<std::string>& uniqueIds, const std::vector<Core::DeviceOperation::Argument>& more = {})
    {
        auto* operation = new Operation;
        for (const Core::DeviceOperation::Argument& argument : more)
            operation->SetArgument(argument);
        for (const std::string& id : uniqueIds)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET,
                                    Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id.c_str()))});
        return perform(*mirror, operation);
    }

    std::vector<Sent> sent() const
    {
        std::vector<Sent> commands;
        // Only the low 16 bits of the unit are the logical drive number, so 0x00010003 would be
        // listed as 3.
        for (const TolkSent& s : stub.tolk)
            commands.emplace_back(s.opcode, s.unit & 0xFFFF);
        return commands;
    }

    ControllerStub stub;
    Common::shared_ptr<Schema::Array> mirror;
    Common::shared_ptr<Schema::Array> other;
    // The index is the drive number, as the constructor adds drives 0 to 5 in order.
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
};

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// Publishes one of the two texts that belong to the flag, so a test can take the healthy tree and
// state a single flag the other way.
inline void flag(Core::Device& device, const Interface::FlagNames& names, bool set)
{
    device.PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(names.name), Common::Any(Common::string(set ? names.whenSet : names.whenClear))));
}

// The split tree as discovery and the information reads leave a healthy, saved RAID 1+0 array
// on a controller that splits mirrors online and rolls back.
struct HealthyTree : SplitTree {
    HealthyTree()
    {
        publish(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        // Counts logical drives 0, 1 and 3, so it has to change if the base tree gets more of
        // them.
        publish(*controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3");
        for (const Interface::FlagNames& names : {Controller::FLAG_SPLIT_MIRROR_SUPPORTED, Controller::FLAG_SPLIT_MIRROR_ENABLED,
                                                  Controller::FLAG_ONLINE_SPLIT_MIRROR_ENABLED, Controller::FLAG_IS_ROLLBACK_SUPPORTED})
            flag(*controller, names, true);
        publish(*mirror, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        publish(*mirror, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
        for (const Common::shared_ptr<Core::Device>& drive : logicalDrivesOf(*mirror)) {
            publish(*drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK);
            publish(*drive, Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_10);
        }
        // Both logical drives mirror drive 0 on 1 and drive 2 on 3.
        Bytes pairs(1024, 0);
        // Each drive has two bytes, of which only the first is set here. `drive ^ 1` flips the
        // lowest bit, so bytes 0, 2, 4 and 6 become 1, 0, 3 and 2.
        for (std::uint16_t drive = 0; drive < 4; ++drive)
            pairs[2 * drive] = static_cast<std::uint8_t>(drive ^ 1);
        for (std::uint32_t unit : {0u, 1u})
            stub.answer(CONTROLLER_HANDLE, MIRROR_DRIVE_PAIR_INFO, pairs, unit);
    }

    static std::vector<Common::shared_ptr<Core::Device>> logicalDrivesOf(Core::Device& array)
    {
        return std::vector<Common::shared_ptr<Core::Device>>(array.BeginChild(), array.EndChild());
    }
    // The texts go to the children in the order the array lists them. `at` throws if the array has
    // fewer than two.
    void raids(const char* first, const char* second)
    {
        const auto drives = logicalDrivesOf(*mirror);
        publish(*drives.at(0), Drive::ATTR_NAME_RAID, first);
        publish(*drives.at(1), Drive::ATTR_NAME_RAID, second);
    }

    // An empty optional means the operation is available, otherwise the text is the filter's
    // reason. The filter is only applied and the operation is not performed.
    template <class Operation = Operations::WriteCreateSplitMirrorBackup>
    std::optional<std::string> verdict(const Common::shared_ptr<Core::Device>& array)
    {
        Operation operation;
        const Core::FilterReturn result = operation.GetFilter()->Apply(array);
        if (result.m_available)
            return std::nullopt;
        return std::string(result.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str());
    }
};

} // namespace SplitTest
