#pragma once

#include "core/Device.h"
#include "operations/framework/ReplyFields.h"

// The one-bit feature flags of an identify-controller reply, by the mapper step that
// publishes them.
namespace Operations::ControllerFeatureFlags {

void publishYpkMode(Core::Device& controller, const ReplyFields& identify);
void publishSwappedCable(Core::Device& controller, const ReplyFields& identify);
void publishNoBatteryWriteCache(Core::Device& controller, const ReplyFields& identify);
// The capability flags; the hot-plug flag takes the value the firmware-family block fixed.
void publishCapabilities(Core::Device& controller, const ReplyFields& identify, bool sas, bool hotplug);
// The supported and enabled feature pairs; the split-mirror pairs only for controllers
// outside the special firmware families.
void publishFeaturePairs(Core::Device& controller, const ReplyFields& identify, bool specialFamily);
void publishSplitCacheReadAllocationError(Core::Device& controller, const ReplyFields& identify);
// The flags of the extended flag word; all FALSE when the reply does not cover it.
void publishExtendedFlags(Core::Device& controller, const ReplyFields& identify, bool extended);
void publishVLQSupport(Core::Device& controller, const ReplyFields& identify);
void publishDiagnosticMode(Core::Device& controller, const ReplyFields& identify);

} // namespace Operations::ControllerFeatureFlags
