#include "cli/facade/CMFacade.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/UnreadLines.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace SEP = Interface::StorageMod::SEP;

constexpr const char INCOMPLETE_COMMAND[] =
    "This command did not complete properly. Please check your configuration for possible hardware or "
    "configuration problems. Use the \"show\" command on devices to show additional details about the "
    "configuration.";
constexpr std::int32_t INCOMPLETE_COMMAND_CODE = 1;
constexpr const char EXPANDER_NAME[] = "Expander";
constexpr const char SEP_NAME[] = "SEP";
constexpr const char ENCLOSURE_SEP_NAME[] = "Enclosure SEP";
constexpr const char ARRAY_PREFIX[] = "array ";

// The label's display text, a blank and the value without its trailing blanks; empty when
// the processor does not carry the attribute.
std::string identificationPart(const DevicePtr& device, const char* name)
{
    if (!hasAttribute(device, name)) {
        return std::string();
    }
    return toStd(getMappedString(name, Common::string())) + " " + toStd(valueOf(device, name).trimRight());
}

} // namespace

void CMFacade::checkOperationReturn(const Core::OperationReturn& result) const
{
    if (!result.IsSuccess()) {
        reportIncomplete(Facade::resultUnreadLines(result));
    }
}

void CMFacade::reportIncomplete(const std::vector<std::string>& unreadLines)
{
    CError::reportError(INCOMPLETE_COMMAND, unreadLinesDetail(unreadLines), INCOMPLETE_COMMAND_CODE);
}

std::string CMFacade::unreadReadsDetail(const Core::OperationReturn& result)
{
    return unreadLinesDetail(Facade::resultUnreadLines(result));
}

std::string CMFacade::unreadLinesDetail(const std::vector<std::string>& lines)
{
    std::string detail;
    for (const std::string& line : lines) {
        detail += UNREAD_LINE_INDENT + line + "\n";
    }
    return detail;
}

std::string CMFacade::unknownDiskDetail(const DevicePtr& device)
{
    return unreadLinesDetail(Facade::unknownDiskLines(device));
}

std::string CMFacade::getEnclosureName(DevicePtr device) const
{
    if (!isOfType(device, SEP::ATTR_VALUE_TYPE_SEP)) {
        return EXPANDER_NAME;
    }
    const char* marketingName = Interface::PresentationMod::SEP::ATTR_NAME_MARKETING_NAME;
    std::string name = hasAttribute(device, marketingName) ? textOf(device, marketingName) : SEP_NAME;
    if (name != SEP_NAME) {
        return name;
    }
    if (parentIsOfType(device, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
        name = ENCLOSURE_SEP_NAME;
    }
    std::string vendor = identificationPart(device, SEP::ATTR_NAME_VENDOR_ID);
    if (!vendor.empty()) {
        vendor += ", ";
    }
    return name + " (" + vendor + identificationPart(device, SEP::ATTR_NAME_PRODUCT_ID) + ")";
}

std::string CMFacade::getArrayName(DevicePtr device, unsigned width) const
{
    const char* label = Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL;
    DevicePtr current = device;
    while (current && !current->HasAttribute(label) && current->HasParent()) {
        current = current->GetParent();
    }
    if (!hasAttribute(current, label)) {
        return std::string();
    }
    return ARRAY_PREFIX + padWithZeros(textOf(current, label), width);
}
