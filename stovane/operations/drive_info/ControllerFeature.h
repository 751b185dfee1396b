#pragma once

#include "core/Device.h"
#include "interface/InterfaceName.h"
#include "operations/controller_info/AttributePublishing.h"

namespace Operations {

// The array controller has the feature: its flag holds the "set" value, as a private
// attribute or (for the features the controller read shows) a public one.
inline bool hasControllerFeature(const Core::Device& controller, const Interface::FlagNames& feature)
{
    return Publish::hasPrivateFlag(controller, feature) || controller.HasAttributeAndIs(feature.name, feature.whenSet);
}

} // namespace Operations
