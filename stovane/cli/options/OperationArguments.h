#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

// The two steps every setting handler takes on the operation it performs: set one argument
// whose value is a text, and find the capability node that the operation publishes on the
// device for one of its arguments.
namespace Options::OperationArguments {

void setText(const Common::shared_ptr<Core::DeviceOperation>& operation, Core::DeviceOperation::EnAction action,
             const std::string& name, const std::string& value);
// The node for the attribute among the direct children of the capability root, or of the
// operation's capability for the device; empty when there is none.
Common::shared_ptr<Core::Capability> findCapability(const Common::shared_ptr<Core::Capability>& root,
                                                    const std::string& attributeName);
Common::shared_ptr<Core::Capability> findCapability(const Common::shared_ptr<Core::DeviceOperation>& operation,
                                                    const Common::shared_ptr<Core::Device>& device,
                                                    const std::string& attributeName);

} // namespace Options::OperationArguments
