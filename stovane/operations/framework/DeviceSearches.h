#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

// The device-tree searches the configuration maintenance operations make: by attribute
// texts, from a start device (itself included) down through its subtree or up through its
// parents. An empty start finds nothing.
namespace Operations {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Devices = Common::list<DevicePtr>;

struct Criterion {
    const char* name;
    const char* value;
};

Devices findBelow(const DevicePtr& start, std::initializer_list<Criterion> criteria);
DevicePtr findFirstBelow(const DevicePtr& start, std::initializer_list<Criterion> criteria);
DevicePtr findFirstAbove(const DevicePtr& start, std::initializer_list<Criterion> criteria);

// Frequent criteria: the device types, and the SSD cache array.
Criterion isArray();
Criterion isLogicalDrive();
Criterion isArrayController();
Criterion isCacheArray();

// The logical drives at or below the start, and the arrays.
Devices logicalDrivesBelow(const DevicePtr& start);
Devices arraysBelow(const DevicePtr& start);
// The nearest array at or above the device.
DevicePtr arrayOf(const DevicePtr& device);
bool isCacheArray(const Core::Device& array);

// Every device of the list says the operating system does not use it.
bool noneInUseByOS(const Devices& logicalDrives);

// A logical drive's data offset on its array; 0 when it has none.
std::uint64_t dataOffsetOf(const Core::Device& logicalDrive);

}  // namespace Operations
