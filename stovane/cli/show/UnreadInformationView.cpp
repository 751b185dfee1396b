#include "cli/show/UnreadInformationView.h"

#include <string>
#include <vector>

#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/ErrorReporter.h"

namespace {

constexpr char INDENT[] = "   ";
constexpr std::int32_t UNREAD_INFORMATION_CODE = 1;

} // namespace

void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    const std::vector<std::string> lines = Facade::unreadInformationLines(device);
    for (const std::string& line : lines) {
        printer.printLine(INDENT + line);
    }
    if (!lines.empty()) {
        CError::recordError(UNREAD_INFORMATION_CODE);
    }
}
