#pragma once

#include <string>

// The two browser pages that the report archive carries, as constant texts with carriage
// return and line feed line ends.
namespace QVYUDCOMMON {

// The marker of the viewer page that the report's HTML fragment replaces.
inline constexpr char DIAG_HTML_OUTPUT_MARKER[] = "<!.DiagHtmlOutput>";

// The viewer page of the full report ("YORReport.htm"), holding the marker once.
const std::string& reportViewerPage();

// The solid-state-drive wear-gauge page ("VantisSSDWearGaugeReport.htm"), stored unchanged; it
// loads "VantisSSDWearGaugeReport.json" from its own folder.
const std::string& wearGaugeViewerPage();

} // namespace QVYUDCOMMON
