#pragma once

#include "cli/output/CLIPrinter.h"
#include "cli/output/UnreadLines.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

// The indent of the lines said under a device behind a controller, or under a drive's line of
// a status view.
inline constexpr char UNREAD_FIELD_INDENT[] = "      ";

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
// Under a logical or physical drive, its erase progress that could not be read, at the indent
// of the drive's lines: its status, pattern and percentage of the erase rest on it.
void printUnreadEraseProgress(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& drive, const std::string& indent);
// Under an array's detail whose type is not known, at its field indent, the reads of its
// logical drives that the type rests on (their configuration and the cache status) and that
// gave nothing; the command then ends with exit code 1.
void printUnreadArrayType(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& array);
