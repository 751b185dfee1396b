#include "cli/show/CShowOp.h"

#include <cstdint>

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Failed = Interface::StorageMod::FailedArrayController;

constexpr const char IN_SLOT[] = " in Slot ";
constexpr const char LOCKUP_OPEN[] = " (Controller lockup error";
constexpr const char CODE_LABEL[] = " code: ";
constexpr const char CODE_SUFFIX[] = "h";
constexpr const char LOCKUP_CLOSE[] = ")\n";
constexpr const char NON_VANTIS_LABEL[] = "Non Vantis Controller: ";

// The lockup code in upper-case hexadecimal, four digits at least; the code is read at its
// full width, so a code above 65535 keeps its high digits.
std::string lockupCodeText(const DevicePtr& controller)
{
    if (!hasAttribute(controller, Failed::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)) {
        return std::string();
    }
    const std::uint32_t code =
        Common::toNumber<std::uint32_t>(valueOf(controller, Failed::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE));
    if (code == 0) {
        return std::string();
    }
    return CODE_LABEL + toStd(Common::printfText("%04X", static_cast<unsigned>(code))) + CODE_SUFFIX;
}

} // namespace

// A blank line, the name and slot with the lockup error, a blank line; nothing for a
// controller without a marketing name.
void CShowOp::showFailedController(DevicePtr controller)
{
    if (!hasAttribute(controller, DriveViewNames::ATTR_NAME_MARKETING_NAME)) {
        return;
    }
    std::string text = "\n" + textOf(controller, DriveViewNames::ATTR_NAME_MARKETING_NAME);
    if (hasAttribute(controller, Interface::StorageMod::ArrayController::ATTR_NAME_SLOT)) {
        text += IN_SLOT + textOf(controller, Interface::StorageMod::ArrayController::ATTR_NAME_SLOT);
    }
    text += LOCKUP_OPEN;
    text += lockupCodeText(controller);
    text += LOCKUP_CLOSE;
    m_printer.printLine(text);
}

void CShowOp::showNonVantisController(DevicePtr controller)
{
    if (!m_bSSDInfoSummary) {
        printAttributeLine(controller, Interface::PresentationMod::ArrayController::ATTR_NAME_MARKETING_NAME,
                           NON_VANTIS_LABEL, "\n", 0, 0);
    }
    if (m_bSSDInfo) {
        showSSDInfo(controller);
    }
}
