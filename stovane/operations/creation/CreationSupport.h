#pragma once

#include <cstdint>
#include <optional>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "schema/Array.h"

// What the array-creation and configuration operations share: the drive limits and drive
// searches of a controller, the building of their capability trees, and the running of
// another operation of a device by its name.
namespace Operations::Creation {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Devices = Common::list<DevicePtr>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The RAID text that asks for the default level of the logical-drive creation.
inline constexpr const char RAID_ANY[] = "Any";

// The most drives one array may have on the controller (its array controller's private
// limit). A controller that states no limit sets none.
std::optional<std::uint16_t> maxDrivesPerArray(const DevicePtr& controller);

// The most logical drives the controller-level device holds (32 when it does not say).
std::uint16_t maxLogicalDrives(const DevicePtr& controller);

// The unassigned physical drives at or below the controller, in search order.
Devices unassignedDrivesBelow(const DevicePtr& controller);
// The unassigned drives that can go into a new array now: status OK, and in predictive
// failure too unless the controller rebuilds predictive spares.
Devices freeDrivesBelow(const DevicePtr& controller);
// The controller rebuilds spares for drives in predictive failure.
bool rebuildsPredictiveSpares(const Core::Device& controller);
// RAID 0 cannot stand on an array whose spares roam (the controller supports roaming spares
// and the array rebuilds onto them that way) unless the controller rebuilds predictive spares.
bool roamingSparesRefuseRaid0(const Core::Device& controller, const Schema::Array& array, const Common::string& level);
// A drive of this status is never offered for a new array (not supported, erasing or erased,
// of invalid size), nor one in predictive failure on a controller that rebuilds predictive
// spares.
bool isOfferedForNewArray(const Core::Device& drive, bool predictiveSpareRebuild);
bool isSolidState(const Common::string& interfaceValue);

// The drive-list class of a new array's drives: one drive at least, at most the limit when
// there is one.
CapabilityPtr driveListClass(std::optional<std::uint16_t> maximum);
// A single-choice class of texts for the argument.
CapabilityPtr textClass(const char* argumentName, const char* action);
CapabilityPtr instanceOf(const Common::string& value, bool isDefault);
// The first child whose argument name is the text; empty when none is.
CapabilityPtr findClass(const CapabilityPtr& node, const char* argumentName);
// The first child; empty when there is none.
CapabilityPtr firstChild(const CapabilityPtr& node);
// The first child marked default; empty when none is.
CapabilityPtr defaultChild(const CapabilityPtr& node);
bool isDefault(Core::Capability& instance);

// An argument entry of a plain value.
Core::DeviceOperation::Argument valueArgument(const char* name, const Common::string& value);

// Re-enumerates the device; the first failed result of the re-enumeration makes the result a
// bare failure. The result is left as it was when every result succeeded.
void reenumerateAfterChange(Core::Device& device, Core::OperationReturn& result);

// A bare failure with the reason.
Core::OperationReturn failureWithReason(const char* reason);

}  // namespace Operations::Creation
