#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"

namespace Operations {

// Rebuilds part of the tree below an array controller or a storage system. The argument
// ATTR_NAME_REENUMERATE_TYPE picks how much: DEFAULT (also when absent or unrecognised) the
// whole subtree; LOGICAL the logical configuration only; PHYSICAL a refresh of the device
// itself, a storage system's paths found again and its controllers re-enumerated, then every
// storage enclosure below the device. Failure when any operation run did not succeed; what
// the re-enumeration changed stays.
class WriteStorageReenumerate : public WriteOperation, public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t OPERATION_FLAGS = 7;

    WriteStorageReenumerate();

    // Works on any device directly, without the device's visitor dispatch.
    Core::OperationReturn Visit(Core::Device* device) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    static bool AllSucceeded(const Core::OperationReturnList& results);
    // Re-enumerates every device below (and at) the device of that type, each whatever the
    // others gave; true when all succeeded or none was found.
    static bool ReenumerateDevicesOfType(const Common::shared_ptr<Core::Device>& device, const char* type);
};

} // namespace Operations
