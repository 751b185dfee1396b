#pragma once

#include "common/String.h"
#include "diagnostics/report/ReportTextFormatting.h"

namespace QVYUDCOMMON {

// The status icon of an error entry's severity word: critical, degraded, or information
// for any other word.
inline const char* severityIcon(const Common::string& severity)
{
    if (severity == SEVERITY_CRITICAL) {
        return "images/critical12.png";
    }
    if (severity == SEVERITY_WARNING) {
        return "images/degraded12.png";
    }
    return "images/infostat12.png";
}

} // namespace QVYUDCOMMON
