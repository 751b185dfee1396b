#pragma once

#include <atomic>

#include "interface/InterfaceName.h"

// Why the host-presentation and solid-state caching-parameter operations are not offered, and
// the process-wide switch that offers the caching parameters.

namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_SSP_NOT_ENABLED)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_REQUIRES_CONNECTION_NAME)
} // namespace Interface::ConfigMod::UnavailableOperationReason

namespace Interface::ConfigMod::LogicalDrive {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME)
} // namespace Interface::ConfigMod::LogicalDrive

namespace Interface::StorageMod {

// Off until the capability-mask write turns it on: the caching parameters of solid-state
// cached logical drives may be changed, and the write-back policies are offered for them.
struct CachingParametersMask {
    static inline std::atomic<bool> m_EnableBraskelDebug{false};
};

} // namespace Interface::StorageMod
