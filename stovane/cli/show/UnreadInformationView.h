#pragma once

#include "cli/output/CLIPrinter.h"
#include "cli/output/UnreadLines.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

// Under a device's view, one line per read of its information that gave nothing, at the
// view's field indent; the command then ends with exit code 1.
void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device);
// The same for the controller's lists of the devices behind it alone (its enclosures, expanders
// and enclosure processors), after an empty line, where a view of those devices would show them.
void printUnreadDevices(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& controller);
// Under the view of a device behind a controller (an enclosure, an enclosure processor), at its
// field indent, one line per read of its own that gave nothing; the command then ends with exit
// code 1.
void printUnreadOwnInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device);
