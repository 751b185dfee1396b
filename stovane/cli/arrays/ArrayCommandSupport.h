#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

class StorageCLI;

// Small steps that the add, remove and array drive handlers share.
namespace Arrays {

using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
using DeviceVector = std::vector<DevicePtr>;

inline constexpr std::int32_t ERROR_CODE = 1;

// Reports the message with an empty detail and code 1.
void reportFailure(const std::string& message);

// The attribute's text; empty for a missing device or attribute.
std::string textOf(const DevicePtr& device, const char* name);
std::string textOf(const CapabilityPtr& capability, const char* name);

// The devices of the device's association of that name, in association order.
DeviceVector associatedDevices(const DevicePtr& device, const char* association);

// The first target of the command; empty when there is none.
DevicePtr firstTarget(const StorageCLI& session);

// The array controller of the array, or the storage system above it: drive addresses are
// resolved below it.
DevicePtr driveSearchRoot(const DevicePtr& array);

// The physical drive that one drive-list entry ("1I:1:3", a range entry with its "*") names
// below the root; empty when it names none.
DevicePtr resolveDriveEntry(const DevicePtr& root, const std::string& entry);

// Every physical drive below the device, in the order of a downward search.
DeviceVector physicalDrivesBelow(const DevicePtr& device);

// The drives that a drive list names below the controller; the message is written when an
// entry names no drive or one drive twice.
DeviceVector parseDrives(const DevicePtr& controller, const std::string& drives, std::string& message);

// The drive's location: its display name after "physicaldrive ".
std::string driveLocation(const DevicePtr& drive);

// The first direct child of the capability whose attribute holds the value; empty when none
// does or there is no capability.
CapabilityPtr findChild(const CapabilityPtr& capability, const char* name, const std::string& value);

// Sets an argument that gives an absolute text value.
void setTextArgument(Core::DeviceOperation& operation, const char* name, const std::string& value);

} // namespace Arrays
