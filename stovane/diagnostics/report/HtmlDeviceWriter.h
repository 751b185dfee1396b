#pragma once

#include "common/OutputStream.h"
#include "common/String.h"
#include "diagnostics/report/Property.h"

namespace QVYUDCOMMON {

// Separator of the navigation paths in captions.
inline constexpr char HTML_PATH_SEPARATOR[] = "&#160;&#8594;&#160;";

// Writes a device's table (caption, section links, attached devices, then its children),
// a section caption, an item row, a table item row or a device's error rows, by the
// node's name; any other node writes nothing. The level is handed on unchanged.
void writeHtmlProperty(Common::OutputStream& out, PropertyPtr property, int level);

// Puts in front of the path the "[ Top ]" link and a link to every ancestor below the
// root, each after the separator; the node's own place gets one more separator.
void buildHtmlPath(PropertyPtr property, Common::string& path, const char* separator);

// The link to the device and, indented below it, the links of its attached devices.
void writeHtmlDeviceLinks(PropertyPtr device, Common::OutputStream& out);

} // namespace QVYUDCOMMON
