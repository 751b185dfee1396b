#include "diagnostics/report/ReportViewerPages.h"

namespace QVYUDCOMMON {

const std::string& reportViewerPage()
{
    static const std::string page = std::string("<html>\r\n<head><title>YOR Report Viewer</title></head>\r\n<body>\r\n") +
                                    DIAG_HTML_OUTPUT_MARKER + "\r\n</body>\r\n</html>\r\n";
    return page;
}

const std::string& wearGaugeViewerPage()
{
    static const std::string page =
        "<html>\r\n<head><title>VantisSSD Wear Gauge Report</title></head>\r\n<body>\r\n"
        "<div id=\"banner\"></div>\r\n<div id=\"VantisSSDWearGaugeReport\"></div>\r\n</body>\r\n</html>\r\n";
    return page;
}

} // namespace QVYUDCOMMON
