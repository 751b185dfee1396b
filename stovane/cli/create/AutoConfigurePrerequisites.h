#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

// What the automatic configuration of a controller asks of it before anything is sent: no
// logical drive yet, between one and six unassigned physical drives, and all of them of one
// type. A controller that falls short is refused with a message that names the arrays or
// drives in the way; true when the configuration may run.
bool autoConfigurationAllowed(const Common::shared_ptr<Core::Device>& controller);
