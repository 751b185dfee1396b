#pragma once

#include <cstdint>
#include <vector>

#include "commands/DriveMap.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/String.h"
#include "core/OperationReturn.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "schema/Array.h"

namespace Operations {

// The working values of one logical-drive creation, from the number choice to the update
// of the device tree.
struct LogicalDriveCreationRun {
    explicit LogicalDriveCreationRun(Schema::Array& visited) : array(visited) {}

    LOGICAL_DRIVE_CONFIG& record() { return *reinterpret_cast<LOGICAL_DRIVE_CONFIG*>(recordBytes.data()); }

    Schema::Array& array;
    Core::OperationReturn result;
    WriteCreateLogicalDrive::DevicePtr owner;
    WriteCreateLogicalDrive::DevicePtr controller;
    WriteCreateLogicalDrive::DeviceList existing;
    // The controller's record for the number, in host order; at least 512 bytes.
    std::vector<std::uint8_t> recordBytes;
    std::uint16_t number = 0;
    LogicalDriveMap created;
    std::uint16_t volumeCount = 1;
    std::uint64_t nextDataOffset = 0;
    std::uint32_t alignmentSize = 512;
    bool realign = false;
    Common::string raid;
    Common::string reason;
    std::uint16_t controllerLogicalDrives = 0;
    bool firstOnController = false;
    // The array's spares go back to unassigned once the controller holds the new drive.
    bool releaseSpares = false;
    std::uint16_t primaryNumber = 0;
    // The numbers the controller accepted, in order.
    std::vector<std::uint16_t> configured;
    // The step that failed after the controller had accepted a number; none when no step
    // failed, or when a later volume did.
    const char* failedStep = nullptr;
};

// Replaces the result by a failure that names the reason; an empty reason names none.
void publishFailureReason(Core::OperationReturn& result, const Common::string& reason);

}  // namespace Operations
