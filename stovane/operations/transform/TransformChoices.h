#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"

// The parts of the move and replacement choices that both build: the classes of devices, the
// gate and the interface groups of a new array, and the root that says no choice exists.
namespace Operations::Transform {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

// A class of ATTR_NAME_UNIQUE_ID device choices of the cardinality.
CapabilityPtr deviceClass(const char* cardinality);

// New arrays may be offered while the controller can take one more; at its array limit only
// while neither its logical-drive count nor its array count is above the limit.
bool newArrayGateOpen(const DevicePtr& owner, std::size_t arrayCount);

// Publishes into the interface class, in the order SAS_SSD, SAS, SATA_SSD, SATA, each group of
// unassigned drives of an acceptable status with at least the usable blocks per drive that has
// at least the drive count of drives; each group asks for exactly that count.
void collectInterfaceGroups(const DevicePtr& owner, bool predictiveSpareRebuild, std::uint64_t blocksPerDrive,
                            std::uint16_t driveCount, const CapabilityPtr& interfaces);

bool hasChildren(const CapabilityPtr& node);

// The choices of one kind (EXISTING_ARRAY with the target class, NEW_ARRAY with the interface
// class) under the class of the argument, the existing array the default when offered; the
// root carries the reason instead when neither is.
CapabilityPtr choicesRoot(const char* typeArgument, const char* existingValue, const char* newValue, const CapabilityPtr& targets,
                          const CapabilityPtr& interfaces, const char* unavailableReason);

CapabilityPtr unavailableRoot(const char* reason);

}  // namespace Operations::Transform
