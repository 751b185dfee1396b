#pragma once

#include <string>

#include "common/SharedPtr.h"

namespace Core {
class Device;
}

// The status text of a logical drive as its status and summary lines show it: the display
// text of its status (or, when asked for, of its erase status while an erase runs), with the
// progress of an expansion ("Transforming, 45% complete") or of a rebuild ("Recovering, 12%
// complete").
std::string logicalDriveStatusText(const Common::shared_ptr<Core::Device>& logicalDrive, bool eraseStatusWhileErasing);
