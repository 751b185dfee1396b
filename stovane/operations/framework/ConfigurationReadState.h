#pragma once

#include <optional>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

// What the device tree holds of a controller's configuration stands for the whole of it
// only when every record of it was read whole. Discovery marks where it was not; commands
// that change the configuration, or decide from it that nothing is there, ask first.
namespace Operations {

// Sets or clears, on the controller-level device, the mark that its array and logical-drive
// records could not all be read whole.
void markConfigurationUnread(Core::Device& controller, bool unread);
// Sets or clears, on the array, the mark that its records name logical drives that no device
// stands for.
void markLogicalDrivesUnread(Core::Device& array, bool unread);

// Whether the configuration below the controller-level device was read whole: none of its
// records failed and every array holds a device for each of its logical drives.
bool isConfigurationRead(const Common::shared_ptr<Core::Device>& controller);

// For a command that reads the configuration of the device's controller before it writes:
// answers false, and fails the result, when that configuration was not read whole.
bool requireReadConfiguration(const Common::shared_ptr<Core::Device>& device, Core::OperationReturn& result);
// The same as a result of its own: the failure to return, or nothing when it was read whole.
std::optional<Core::OperationReturn> unreadConfiguration(const Common::shared_ptr<Core::Device>& device);

}  // namespace Operations
