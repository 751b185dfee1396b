#include "cli/facade/CMFacade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>

#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TextCase.h"
#include "cli/output/CLIStringMapper.h"
#include "common/NumberParsing.h"
#include "common/SizeConversion.h"
#include "core/CapabilityFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Capability = Interface::MAVEMod::Capability;
namespace StorageMod = Interface::StorageMod;

constexpr const char HEADING[] = "\nAvailable options are:";
constexpr const char CHOICE[] = "\n   ";
constexpr const char NO_OPTIONS[] = "There are no options currently available.";
constexpr const char UNITS_IN_MB[] = " (Units in MB)";
constexpr const char MAX_MBR[] = "MaxMBR: Max. for MBR Partition Table (2097152 MB = 2 TB)";
// The start-up prompt timeout of a controller, listed as a plain range.
constexpr const char POST_PROMPT_TIMEOUT[] = "ATTR_NAME_POST_PROMPT_TIMEOUT";
// The block count from which a size no longer fits a partition table of the MBR kind.
constexpr std::uint64_t MBR_LIMIT_BLOCKS = std::uint64_t{1} << 32;

std::string textOf(const Common::shared_ptr<Core::Capability>& node, const char* name)
{
    return toStd(node->GetValueFor(Common::string(name)));
}

bool hasValue(const Common::shared_ptr<Core::Capability>& node, const char* name, const char* value)
{
    return node->HasAttribute(Common::string(name)) && node->GetValueFor(Common::string(name)) == value;
}

// The block count of the text in whole megabytes, truncated toward zero (and held to the
// range of a 32-bit number).
std::string megabytes(const std::string& blocks)
{
    int unit = Common::UNIT_MB;
    const double value =
        std::trunc(Common::convertBlocksText(Common::string(blocks.c_str()), unit, Common::SIZE_MODE_PLAIN));
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    return std::to_string(static_cast<std::int32_t>(std::clamp(value, LOWEST, HIGHEST)));
}

std::string sizeChoices(const Common::shared_ptr<Core::Capability>& node)
{
    const std::string maximum = textOf(node, Capability::ATTR_NAME_MAXIMUM_VALUE);
    std::string text = CHOICE + ("Max: " + megabytes(maximum) + UNITS_IN_MB) + CHOICE +
                       ("Min: " + megabytes(textOf(node, Capability::ATTR_NAME_MINIMUM_VALUE)) + UNITS_IN_MB);
    if (Common::toNumber<std::uint64_t>(Common::string(maximum.c_str())) >= MBR_LIMIT_BLOCKS) {
        text += CHOICE + std::string(MAX_MBR);
    }
    return text;
}

// The two ends of the read-cache range with two dot lines between them, then the step.
std::string cacheRatioChoices(const Common::shared_ptr<Core::Capability>& node)
{
    const std::string minimum = textOf(node, Capability::ATTR_NAME_MINIMUM_VALUE);
    const std::string maximum = textOf(node, Capability::ATTR_NAME_MAXIMUM_VALUE);
    const std::string increment = textOf(node, StorageMod::ArrayController::ATTR_NAME_CACHE_RATIO_INCREMENT);
    return CHOICE + (minimum + "% read / " + maximum + "% write") + CHOICE + "." + CHOICE + "." + CHOICE +
           (maximum + "% read / " + minimum + "% write") + "\n" + CHOICE + ("Values must be in increments of " + increment + "%");
}

std::string rangeChoices(const Common::shared_ptr<Core::Capability>& node)
{
    return CHOICE + ("Max: " + textOf(node, Capability::ATTR_NAME_MAXIMUM_VALUE)) + CHOICE +
           ("Min: " + textOf(node, Capability::ATTR_NAME_MINIMUM_VALUE));
}

// The word a child offers: the keyword that the command maps to its value, and for a value
// without one its display text, lower case (host modes keep theirs), "disable" and "enable"
// for the whole words "disabled" and "enabled".
std::string choiceWord(const Common::shared_ptr<Core::Capability>& child, const std::string& attributeName)
{
    const Common::string name(attributeName.c_str());
    if (!child->HasAttribute(name)) {
        return std::string();
    }
    const Common::string value = child->GetValueFor(name);
    std::string choice = CMFacade::keywordOfValue(attributeName, toStd(value));
    if (!choice.empty()) {
        return choice;
    }
    choice = toStd(getDisplayValue(name, value, Common::string()));
    if (attributeName != StorageMod::Initiator::ATTR_NAME_HOST_MODE) {
        choice = Grammar::toLowerAscii(choice);
    }
    if (choice == "disabled" || choice == "enabled") {
        choice.pop_back();
    }
    return choice;
}

// One choice per child, as the word the command accepts.
std::string listChoices(const Common::shared_ptr<Core::Capability>& node, const std::string& attributeName)
{
    std::string text;
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        std::string choice = choiceWord(*child, attributeName);
        if (hasValue(*child, Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE)) {
            choice += " (current value)";
        }
        if (hasValue(*child, Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE)) {
            choice += " (default value)";
        }
        text += CHOICE + choice;
    }
    return text;
}

// The layout follows the node's own attribute name: sizes, cache ratios and the prompt
// timeout are open ranges; every other node lists its children.
std::string choices(const Common::shared_ptr<Core::Capability>& node, const std::string& attributeName)
{
    if (hasValue(node, Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN)) {
        const std::string described = textOf(node, Capability::ATTR_NAME_ATTRIBUTE_NAME);
        if (described == StorageMod::LogicalDrive::ATTR_NAME_USEABLE_BLOCKS) {
            return sizeChoices(node);
        }
        if (described == StorageMod::ArrayController::ATTR_NAME_CACHE_RATIO_READ_PERCENT) {
            return cacheRatioChoices(node);
        }
        if (described == POST_PROMPT_TIMEOUT) {
            return rangeChoices(node);
        }
    }
    return listChoices(node, attributeName);
}

} // namespace

std::string CMFacade::getAvailableOptions(Common::shared_ptr<Core::Capability> node,
                                          const std::string& attributeName) const
{
    if (!node) {
        return CHOICE + std::string(NO_OPTIONS) + "\n";
    }
    return HEADING + choices(node, attributeName) + "\n";
}

std::string CMFacade::printAvailableOptions(DevicePtr device, Common::shared_ptr<Core::DeviceOperation> operation,
                                            const std::string& attributeName) const
{
    Core::CapabilityFinder finder(operation->GetCapability(device));
    finder.AddCriterion(Core::Attribute(Common::string(Capability::ATTR_NAME_ATTRIBUTE_NAME),
                                        Core::AttributeValue(Common::string(attributeName.c_str()))));
    return getAvailableOptions(finder.Find(), attributeName);
}

// One line per drive that the capability names, by the drive's name; a child naming no drive
// of the controller adds nothing.
std::string CMFacade::formatDriveList(DevicePtr device, Common::shared_ptr<Core::Capability> capability) const
{
    const char* uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    const DeviceList drives = findBelow(getController(device), {{Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                                 StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}});
    std::string text;
    for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child) {
        const Common::string wanted = (*child)->GetValueFor(Common::string(uniqueId));
        for (const DevicePtr& drive : drives) {
            if (valueOf(drive, uniqueId) == wanted) {
                text += "   " + getPhysicalDriveName(drive, 0) + "\n";
                break;
            }
        }
    }
    return text;
}
