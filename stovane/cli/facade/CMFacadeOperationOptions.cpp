#include "cli/facade/CMFacade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/grammar/TextCase.h"
#include "cli/output/ErrorReporter.h"
#include "common/SizeConversion.h"
#include "common/TextReplacement.h"
#include "core/CapabilityFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Capability = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace ConfigMod = Interface::ConfigMod;

constexpr const char QUERY[] = "?";
constexpr const char KEYWORD_DEFAULT[] = "default";
constexpr const char KEYWORD_CURRENT[] = "current";
constexpr const char KEYWORD_MAX[] = "max";
constexpr const char KEYWORD_MIN[] = "min";
constexpr const char KEYWORD_MAX_MBR[] = "maxmbr";
// 2^32 blocks: the most that a partition table of the MBR form addresses.
constexpr const char MAX_MBR_BLOCKS[] = "4294967296";
constexpr unsigned BLOCKS_PER_MB_SHIFT = 11;
constexpr const char PARITY_METHOD_OPTIONS[] = "\nAvailable options are:\n   default\n   rapid";
constexpr const char OPTIONS_HEADING[] = "Available options are:";
constexpr const char CHOICE_LINE[] = "\n   ";
constexpr const char NO_OPTIONS[] = "There are no options currently available.";
constexpr const char CURRENT_MARK[] = " (current value)";
constexpr const char CACHE_RATIO_PREFIX[] = "ATTR_VALUE_CACHE_RATIO_";
constexpr const char ONE_QUERY[] = "Only one query can be issued at a time.";
constexpr const char INVALID_CACHE_RATIO[] = "Invalid cache ratio.";
constexpr const char MAXIMUM_LOGICAL_DRIVES[] =
    "This operation cannot be completed because the maximum number of logical drives supported on this controller "
    "has been reached.";
constexpr const char NOT_SUPPORTED[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";
constexpr std::int32_t OPTION_ERROR_CODE = 1;

bool offersOperation(const CMFacade& facade, const CMFacade::DevicePtr& device, const std::string& name)
{
    const Common::string operation(name.c_str());
    if (device->HasOperation(operation)) {
        return true;
    }
    if (!device->HasUnavailableOperation(operation)) {
        CError::reportError(NOT_SUPPORTED, "", OPTION_ERROR_CODE);
    } else if (facade.getUnavailableReason(device, name) ==
               Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED) {
        CError::reportError(MAXIMUM_LOGICAL_DRIVES, "", OPTION_ERROR_CODE);
    } else {
        CError::reportUnsupportedOperation(device, name);
    }
    return false;
}

// The argument node among the root's direct children.
CapabilityPtr argumentNode(const CapabilityPtr& root, const std::string& name)
{
    if (!root) {
        return root;
    }
    Core::CapabilityFinder finder(root);
    finder.AddCriterion(Core::Attribute(Common::string(Capability::ATTR_NAME_ATTRIBUTE_NAME),
                                        Core::AttributeValue(Common::string(name.c_str()))));
    return finder.Find();
}

std::string textOf(const CapabilityPtr& node, const char* name)
{
    return toStd(node->GetValueFor(Common::string(name)));
}

// An open range describing the attribute (by the node's own attribute name).
bool isOpenRangeOf(const CapabilityPtr& node, const char* attribute)
{
    return node->HasAttributeAndIs(Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN) &&
           textOf(node, Capability::ATTR_NAME_ATTRIBUTE_NAME) == attribute;
}

std::int64_t truncatedMegabytes(const std::string& blocks)
{
    int unit = Common::UNIT_MB;
    return static_cast<std::int64_t>(
        std::trunc(Common::convertBlocksText(Common::string(blocks.c_str()), unit, Common::SIZE_MODE_PLAIN)));
}

// The block count the operation takes for a size in MB or one of its keywords; a size that
// shows as a bound in the listing is that exact bound.
std::string sizeInBlocks(const CapabilityPtr& node, const std::string& value)
{
    const std::string minimum = textOf(node, Capability::ATTR_NAME_MINIMUM_VALUE);
    const std::string maximum = textOf(node, Capability::ATTR_NAME_MAXIMUM_VALUE);
    if (value == KEYWORD_DEFAULT || value == KEYWORD_MAX) {
        return maximum;
    }
    if (value == KEYWORD_MAX_MBR) {
        return MAX_MBR_BLOCKS;
    }
    if (value == KEYWORD_MIN) {
        return minimum;
    }
    const double typed = std::strtod(value.c_str(), nullptr);
    if (typed == static_cast<double>(truncatedMegabytes(minimum))) {
        return minimum;
    }
    if (typed == static_cast<double>(truncatedMegabytes(maximum))) {
        return maximum;
    }
    return std::to_string(Common::stringToInt64(Common::string(value.c_str())) << BLOCKS_PER_MB_SHIFT);
}

// The read percentage of "read/write" (a bare number stands for both parts).
double readPercent(const std::string& value)
{
    return std::strtod(value.substr(0, value.find('/')).c_str(), nullptr);
}

// The read percentage the operation takes: a bound's own text when the ratio is at that
// bound, else the percentage with six decimals.
std::string cacheRatioValue(const CapabilityPtr& node, const std::string& value)
{
    const std::string minimum = textOf(node, Capability::ATTR_NAME_MINIMUM_VALUE);
    const std::string maximum = textOf(node, Capability::ATTR_NAME_MAXIMUM_VALUE);
    if (value == KEYWORD_DEFAULT || value == KEYWORD_MAX) {
        return maximum;
    }
    const double read = readPercent(value);
    if (read == std::trunc(std::strtod(minimum.c_str(), nullptr))) {
        return minimum;
    }
    if (read == std::trunc(std::strtod(maximum.c_str(), nullptr))) {
        return maximum;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", read);
    return text;
}

bool isCacheRatio(const std::string& name) { return name == Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT; }

std::string trimmed(const std::string& text)
{
    constexpr const char BLANKS[] = " \n\r\t";
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

class OptionWalk {
public:
    OptionWalk(const CMFacade& facade, const CMFacade::DevicePtr& device, const std::string& operation)
        : m_facade(facade), m_device(device), m_operation(operation),
          m_root(device->GetOperation(Common::string(operation.c_str()))->GetCapability(device))
    {
    }

    // False once a pair ends the walk (a query answered or a value refused).
    bool accept(const std::string& name, std::string& value)
    {
        const std::string mapped = m_facade.mapParameterValue(name, value);
        CapabilityPtr node = argumentNode(m_root, name);
        if (!node) {
            node = argumentNode(m_previousRoot, name);
        }
        const CapabilityPtr choice = m_facade.getOptionValue(node, name, mapped);
        std::string listing = m_facade.getAvailableOptions(node, name);
        // A strip size that no keyword names is never matched against the tree's values.
        const bool unknownStripSize = name == Volume::ATTR_NAME_STRIPE_SIZE && mapped == value &&
                                      value != KEYWORD_CURRENT && value != KEYWORD_DEFAULT;
        if (value == QUERY && !isHeal()) {
            answerQuery(name, listing);
            return false;
        }
        if (choice && !unknownStripSize) {
            return acceptChoice(node, choice, name, value);
        }
        return acceptUnlisted(name, value, listing);
    }

private:
    bool isHeal() const { return m_operation == ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY; }

    void markCacheRatio(const std::string& name, std::string& listing) const
    {
        if (isCacheRatio(name) && hasAttribute(m_device, Controller::ATTR_NAME_CACHE_RATIO) &&
            listing.find(NO_OPTIONS) == std::string::npos) {
            m_facade.markCurrentCacheRatio(listing, m_device);
        }
    }

    void answerQuery(const std::string& name, std::string& listing) const
    {
        markCacheRatio(name, listing);
        if (name == Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD) {
            listing = PARITY_METHOD_OPTIONS;
        }
        std::cout << listing << "\n";
    }

    bool acceptChoice(const CapabilityPtr& node, const CapabilityPtr& choice, const std::string& name,
                      std::string& value)
    {
        const CapabilityPtr before = m_root;
        m_previousRoot = m_root;
        m_root = choice;
        if (isOpenRangeOf(node, Volume::ATTR_NAME_USEABLE_BLOCKS)) {
            value = sizeInBlocks(node, value);
            return true;
        }
        if (isOpenRangeOf(node, Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT)) {
            return acceptCacheRatio(node, name, value);
        }
        value = textOf(choice, name.c_str());
        if (isHeal() || m_operation == ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS) {
            m_root = before;
        }
        return true;
    }

    // The ratio is checked once more by the rule of the tree before it is rewritten.
    bool acceptCacheRatio(const CapabilityPtr& node, const std::string& name, std::string& value) const
    {
        if (value != KEYWORD_DEFAULT && value != KEYWORD_MAX && !m_facade.getOptionValue(node, name, value)) {
            CError::reportError(INVALID_CACHE_RATIO, "", OPTION_ERROR_CODE);
            return false;
        }
        value = cacheRatioValue(node, value);
        return true;
    }

    bool acceptUnlisted(const std::string& name, const std::string& value, std::string& listing) const
    {
        const bool uniqueId = name == Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
        if (value == KEYWORD_DEFAULT ||
            (uniqueId && m_operation == ConfigMod::LogicalDrive::OPERATION_WRITE_MOVE_LOGICAL_DRIVE)) {
            return true;
        }
        if (name == Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD) {
            if (value == Volume::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID ||
                value == Volume::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT) {
                return true;
            }
            std::cout << PARITY_METHOD_OPTIONS << "\n";
            return false;
        }
        if (uniqueId && isHeal()) {
            reportHealDrives(listing);
            return false;
        }
        if (name == Volume::ATTR_NAME_ACCELERATION_MODE &&
            m_operation == ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE &&
            value == Volume::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT) {
            return true;
        }
        markCacheRatio(name, listing);
        CError::reportError(m_facade.invalidOptionMessage(m_device, name, value), listing, OPTION_ERROR_CODE);
        return false;
    }

    // The candidate drives of a heal, by name: the listing's choices are their unique ids.
    void reportHealDrives(const std::string& listing) const
    {
        const DeviceList drives =
            findBelow(m_device->GetParent(), {{Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                               Common::string(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)}});
        std::string message = OPTIONS_HEADING;
        std::size_t start = 0;
        while (start <= listing.size()) {
            const std::size_t blank = std::min(listing.find(' ', start), listing.size());
            const std::string piece = trimmed(Grammar::toUpperAscii(listing.substr(start, blank - start)));
            const auto drive = std::find_if(drives.begin(), drives.end(), [&piece](const CMFacade::DevicePtr& candidate) {
                return hasValue(candidate, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, Common::string(piece.c_str()));
            });
            if (!piece.empty() && drive != drives.end()) {
                message += CHOICE_LINE + m_facade.getPhysicalDriveName(*drive, 0);
            }
            start = blank + 1;
        }
        CError::reportError(message, "", OPTION_ERROR_CODE);
    }

    const CMFacade& m_facade;
    CMFacade::DevicePtr m_device;
    std::string m_operation;
    CapabilityPtr m_root;
    CapabilityPtr m_previousRoot;
};

void insertAfter(std::string& listing, const std::string& anchor, const std::string& text)
{
    const std::size_t found = listing.find(anchor);
    if (found != std::string::npos) {
        listing.insert(found + anchor.size(), text);
    }
}

} // namespace

bool CMFacade::processOperationOptions(DevicePtr device, const std::string& operationName,
                                       ParameterPairs& pairs) const
{
    const auto queries = std::count_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.second == QUERY; });
    if (queries > 1) {
        CError::reportError(ONE_QUERY, "", OPTION_ERROR_CODE);
        return false;
    }
    if (!offersOperation(*this, device, operationName)) {
        return false;
    }
    OptionWalk walk(*this, device, operationName);
    // Once the command has recorded an error nothing may be sent, so unchecked values never
    // pass as accepted.
    if (CError::m_nErrorCode != 0) {
        return false;
    }
    for (auto& [name, value] : pairs) {
        if (!walk.accept(name, value)) {
            return false;
        }
    }
    return true;
}

void CMFacade::markCurrentCacheRatio(std::string& listing, DevicePtr device) const
{
    if (!hasAttribute(device, Controller::ATTR_NAME_CACHE_RATIO)) {
        return;
    }
    const std::string present = textOf(device, Controller::ATTR_NAME_CACHE_RATIO);
    const std::string prefix = CACHE_RATIO_PREFIX;
    if (present.size() < prefix.size()) {
        return;
    }
    std::string ratio = present.substr(prefix.size());
    Common::replaceAll(ratio, "_", "% read / ");
    ratio += "% write";
    if (present == Controller::ATTR_VALUE_CACHE_RATIO_0_100) {
        insertAfter(listing, "100% write", CURRENT_MARK);
    } else if (present == Controller::ATTR_VALUE_CACHE_RATIO_100_0) {
        insertAfter(listing, " 0% write", CURRENT_MARK);
    } else {
        const std::string dotLine = std::string(CHOICE_LINE) + ".";
        insertAfter(listing, ".", dotLine + CHOICE_LINE + ratio + CURRENT_MARK + dotLine);
    }
}
