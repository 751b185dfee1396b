#pragma once

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Device.h"

namespace QVYUDCOMMON {

using AssociationCriteria = Common::map<Common::string, Core::AttributeValue>;

// The one-line title of a device from its kind, location and identity; empty for a kind
// the report does not title.
Common::string getDeviceDescription(Common::shared_ptr<Core::Device> device);

// The title of the first device below the device's top-level controller (the controller
// itself included) that has every attribute of the criteria; empty when none has.
Common::string getAssociatedDeviceDescription(AssociationCriteria criteria, Common::shared_ptr<Core::Device> device);

} // namespace QVYUDCOMMON
