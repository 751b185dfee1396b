/*
 * Checks the parameters of an operation one after another against the capability tree that the
 * operation describes for the device, and rewrites in place the values for which it finds a
 * choice. processLogicalDriveOptions first refuses a second query and an operation that the device
 * does not offer, then passes the pairs to an OptionWalk. The walk steps from a matched value down
 * into its choice, so the order of the pairs decides where later names are looked up. A query or a
 * refused value ends the walk; pairs before it stay rewritten, pairs after it stay untouched.
 */
#include "cli/create/LogicalDriveOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/ErrorReporter.h"
#include "cli/create/CreateNames.h"
#include "common/SizeConversion.h"
#include "core/CapabilityFinder.h"
#include "interface/ConfigModUnavailableReasons.h"

namespace {

using namespace CreateNames;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Capability = Interface::MAVEMod::Capability;

constexpr const char KEYWORD_CURRENT[] = "current";
constexpr const char KEYWORD_MAX[] = "max";
constexpr const char KEYWORD_MIN[] = "min";
constexpr const char KEYWORD_MAX_MBR[] = "maxmbr";
// 2^32 blocks: the most that a partition table of the MBR form addresses.
constexpr const char MAX_MBR_BLOCKS[] = "4294967296";
// A shift by 11 multiplies by 2048, the number of 512-byte blocks in one MB.
constexpr unsigned BLOCKS_PER_MB_SHIFT = 11;
constexpr const char PARITY_METHOD_OPTIONS[] = "\nAvailable options are:\n   default\n   rapid";
constexpr const char ONE_QUERY[] = "Only one query can be issued at a time.";
constexpr const char MAXIMUM_LOGICAL_DRIVES[] =
    "This operation cannot be completed because the maximum number of logical drives supported on this controller "
    "has been reached.";
constexpr const char NOT_SUPPORTED[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";
constexpr std::int32_t OPTION_ERROR_CODE = 1;

bool offersOperation(const CMFacade& facade, const Common::shared_ptr<Core::Device>& device, const std::string& name)
{
    if (device->HasOperation(name.c_str())) {
        return true;
    }
    // An operation the device does not even list as unavailable has no reason to look up, so it
    // gets the general message. One that is listed gets its own message for the logical-drive
    // limit and the common report for other reasons.
    if (!device->HasUnavailableOperation(name.c_str())) {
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
    // The walk has no previous root before its first match, so a null root has to pass through as
    // "not found".
    if (!root) {
        return root;
    }
    for (auto child = root->BeginCapability(); child != root->EndCapability(); ++child) {
        if ((*child)->HasAttributeAndIs(Capability::ATTR_NAME_ATTRIBUTE_NAME, name.c_str())) {
            return *child;
        }
    }
    return CapabilityPtr();
}

std::string textOf(const CapabilityPtr& node, const char* name) { return node->GetValueFor(name).c_str(); }

bool isOpenRange(const CapabilityPtr& node)
{
    return node->HasAttributeAndIs(Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN);
}

// Drops the fraction of a bound: 1001000 blocks are 488.77 MB and give 488.
std::int64_t truncatedMegabytes(const std::string& blocks)
{
    int unit = UNIT_MB;
    return static_cast<std::int64_t>(std::trunc(convertBlocksText(Common::string(blocks.c_str()), unit, SIZE_MODE_PLAIN)));
}

// The block count the operation takes for a size in MB or one of its keywords; a size that
// shows as a bound in the listing is that exact bound.
std::string sizeInBlocks(const CapabilityPtr& node, const std::string& value)
{
    const std::string minimum = textOf(node, Capability::ATTR_NAME_MINIMUM_VALUE);
    const std::string maximum = textOf(node, Capability::ATTR_NAME_MAXIMUM_VALUE);
    if (value == DEFAULT_VALUE || value == KEYWORD_MAX) {
        return maximum;
    }
    if (value == KEYWORD_MAX_MBR) {
        return MAX_MBR_BLOCKS;
    }
    if (value == KEYWORD_MIN) {
        return minimum;
    }
    // A bound need not be a whole number of MB. With a maximum of 1001000 blocks, 488 stands for
    // all of them, where the plain shift would give 999424. With that same figure as the minimum,
    // the shift would fall below what the operation allows.
    const double typed = std::strtod(value.c_str(), nullptr);
    if (typed == static_cast<double>(truncatedMegabytes(minimum))) {
        return minimum;
    }
    if (typed == static_cast<double>(truncatedMegabytes(maximum))) {
        return maximum;
    }
    // Sizes that match no bound are converted by the shift alone: 100 becomes 204800 blocks.
    return std::to_string(stringToInt64(Common::string(value.c_str())) << BLOCKS_PER_MB_SHIFT);
}

class OptionWalk {
public:
    // The operation is dereferenced at once, so the caller must have made sure that the device
    // offers it.
    OptionWalk(const CMFacade& facade, const Common::shared_ptr<Core::Device>& device, const std::string& operation)
        : m_facade(facade), m_device(device), m_root(device->GetOperation(operation.c_str())->GetCapability(device))
    {
    }

    // False once a pair ends the walk (a query answered or a value refused).
    bool accept(const std::string& name, std::string& value)
    {
        const std::string mapped = m_facade.mapParameterValue(name, value);
        CapabilityPtr node = argumentNode(m_root, name);
        // After a match the root lies inside the chosen value, where an argument that stood beside
        // the previous one is not found. The root before that match still holds it, but the search
        // goes back only this one step.
        if (!node) {
            node = argumentNode(m_previousRoot, name);
        }
        const CapabilityPtr choice = m_facade.getOptionValue(node, name, mapped);
        const std::string listing = m_facade.getAvailableOptions(node, name);
        // A strip size that no keyword names is never matched against the tree's values.
        const bool unknownStripSize = name == Volume::ATTR_NAME_STRIPE_SIZE && mapped == value &&
                                      value != KEYWORD_CURRENT && value != DEFAULT_VALUE;
        // The query is answered before the choice is looked at. The listing comes from the node
        // reached through the earlier pairs, so it shows what is left after those values.
        if (value == QUERY) {
            std::cout << (name == Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD ? PARITY_METHOD_OPTIONS : listing)
                      << "\n";
            return false;
        }
        if (choice && !unknownStripSize) {
            m_previousRoot = m_root;
            m_root = choice;
            // An open size range has no child for each size, so the block count is worked out from
            // the value as typed. Otherwise the matched child supplies the attribute value, which
            // also replaces "default" or "current".
            value = isOpenRange(node) && name == Volume::ATTR_NAME_USEABLE_BLOCKS ? sizeInBlocks(node, value)
                                                                                  : textOf(choice, name.c_str());
            return true;
        }
        return acceptUnlisted(name, value, listing);
    }

private:
    // Decides on values without a usable choice in the tree. "default" passes unchanged, and the
    // parity initialization method is compared with its two fixed values here; a wrong one prints
    // those choices without reporting an error.
    bool acceptUnlisted(const std::string& name, const std::string& value, const std::string& listing) const
    {
        if (value == DEFAULT_VALUE) {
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
        CError::reportError(m_facade.invalidOptionMessage(m_device, name, value), listing, OPTION_ERROR_CODE);
        return false;
    }

    const CMFacade& m_facade;
    Common::shared_ptr<Core::Device> m_device;
    // Where the next pair is looked up first: the operation's whole tree, then the choice matched
    // last.
    CapabilityPtr m_root;
    CapabilityPtr m_previousRoot;
};

} // namespace

bool processLogicalDriveOptions(const CMFacade& facade, const Common::shared_ptr<Core::Device>& device,
                                const std::string& operationName, CMFacade::ParameterPairs& pairs)
{
    // Counted before anything is checked or printed, so that two queries give one error and no
    // listing.
    const auto queries = std::count_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.second == QUERY; });
    if (queries > 1) {
        CError::reportError(ONE_QUERY, "", OPTION_ERROR_CODE);
        return false;
    }
    if (!offersOperation(facade, device, operationName)) {
        return false;
    }
    // When an error code is already set, the pairs are neither checked nor rewritten, and the
    // answer is still true.
    if (pairs.empty() || CError::m_nErrorCode != 0) {
        return true;
    }
    OptionWalk walk(facade, device, operationName);
    for (auto& [name, value] : pairs) {
        if (!walk.accept(name, value)) {
            return false;
        }
    }
    return true;
}
