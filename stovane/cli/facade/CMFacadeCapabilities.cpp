/*
 * Judges whether a value or a list of drives fits what a device offers. Option values are compared
 * with a capability tree, in which an argument's node names the attribute and its children are the
 * choices. Logical-drive sizes and cache ratios may be open ranges instead; they are tested as
 * numbers, and the first child then stands for the accepted value. The check of a drive list uses
 * no capabilities but the drives' types, numbers and owning arrays. A null capability means that
 * nothing matched or that there was no node to search.
 */
#include "cli/facade/CMFacade.h"

#include <cmath>
#include <set>

#include "cli/facade/DeviceQueries.h"
#include "common/SizeConversion.h"
#include "core/CapabilityFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Capability = Interface::MAVEMod::Capability;
namespace StorageMod = Interface::StorageMod;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr const char KEYWORD_DEFAULT[] = "default";
constexpr const char KEYWORD_CURRENT[] = "current";
constexpr const char KEYWORD_MAX[] = "max";
constexpr const char KEYWORD_MIN[] = "min";
constexpr const char KEYWORD_MAX_MBR[] = "maxmbr";
// The MB of 2^32 blocks: the largest size that a partition table of the MBR form addresses.
constexpr double MAX_MBR_MEGABYTES = 2097152;
constexpr double FULL_RATIO = 100;

constexpr const char* PARITY_RAID_LEVELS[] = {
    StorageMod::LogicalDrive::ATTR_VALUE_RAID_4,  StorageMod::LogicalDrive::ATTR_VALUE_RAID_5,
    StorageMod::LogicalDrive::ATTR_VALUE_RAID_6,  StorageMod::LogicalDrive::ATTR_VALUE_RAID_50,
    StorageMod::LogicalDrive::ATTR_VALUE_RAID_60,
};

constexpr const char NOT_ONLY_DATA_DRIVES[] =
    "One or more of the drives specified are data drives which suggest an array is being targeted. When targeting "
    "an array, make sure to target only the drives within the array. Do not specify unassigned or spare drives. "
    "When creating a logical drive on a new array, do not specify any physical drives or spares that already "
    "belong to another array.";
constexpr const char NOT_EXACTLY_THE_ARRAY[] = "The drives specified must match the drives in the targeted array exactly.";

// Answers false for a null node, so a node can be tested without a check before it.
bool nodeHas(const CapabilityPtr& node, const char* name, const std::string& value)
{
    return node && node->HasAttributeAndIs(name, value.c_str());
}

// Both tests are needed: an open range of another argument must not be judged by the rules for
// sizes or cache ratios, and goes through the list of choices instead.
bool isOpenRangeOf(const CapabilityPtr& node, const char* argument)
{
    return nodeHas(node, Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN) &&
           nodeHas(node, Capability::ATTR_NAME_ATTRIBUTE_NAME, argument);
}

// The node itself must not be null; only a missing child is answered with null.
CapabilityPtr firstChild(const CapabilityPtr& node)
{
    return node->BeginCapability() == node->EndCapability() ? CapabilityPtr() : *node->BeginCapability();
}

double megabytes(const CapabilityPtr& node, const char* name)
{
    int unit = Common::UNIT_MB;
    return Common::convertBlocksText(node->GetValueFor(name), unit, Common::SIZE_MODE_PLAIN);
}

// The bounds are cut to whole MB, so that a bound typed without its fraction is accepted. A
// maximum of 1001000 blocks is 488.77 MB and counts as 488: 488 passes, 489 does not.
bool acceptsSize(const CapabilityPtr& node, const std::string& value)
{
    const double lowest = std::trunc(megabytes(node, Capability::ATTR_NAME_MINIMUM_VALUE));
    const double highest = std::trunc(megabytes(node, Capability::ATTR_NAME_MAXIMUM_VALUE));
    double size = value == KEYWORD_DEFAULT ? 0 : Common::stringToDouble(value.c_str());
    // This keyword has to fit the range like a number. With a maximum of 1000000 MB it is refused,
    // because it is not among the keywords that pass below regardless of the bounds.
    if (value == KEYWORD_MAX_MBR) {
        size = MAX_MBR_MEGABYTES;
    }
    if (highest >= size && size >= lowest) {
        return true;
    }
    return value == KEYWORD_DEFAULT || value == KEYWORD_MAX || value == KEYWORD_MIN;
}

bool isPercentage(double part) { return part >= 0 && part <= FULL_RATIO; }

// "read/write"; a bare number stands for both parts. Without a usable increment every step
// is allowed.
bool acceptsCacheRatio(const CapabilityPtr& node, const std::string& value)
{
    if (value == KEYWORD_DEFAULT) {
        return true;
    }
    // The cast cuts an increment below 1 to 0, which the step test treats as "no steps" and so
    // never divides by zero.
    const long long increment = static_cast<long long>(
        Common::stringToDouble(node->GetValueFor(StorageMod::ArrayController::ATTR_NAME_CACHE_RATIO_INCREMENT)));
    // Without a slash, substr takes the whole text and both parts become the same number, so "50"
    // passes as 50 + 50 while "75" fails with a sum of 150. "25/75" adds up to 100 and then
    // depends on the step: an increment of 5 allows it, one of 10 leaves a remainder of 5 and
    // refuses it.
    const std::size_t slash = value.find('/');
    const double read = Common::stringToDouble(value.substr(0, slash).c_str());
    const double write =
        Common::stringToDouble(slash == std::string::npos ? value.c_str() : value.substr(slash + 1).c_str());
    const bool onStep = increment == 0 || static_cast<long long>(read) % increment == 0;
    if (read + write == FULL_RATIO && isPercentage(read) && isPercentage(write) && onStep) {
        return true;
    }
    return value == KEYWORD_MAX;
}

// Returns the first child that fits, in tree order. "default" and "current" also match a child by
// the mark it carries, whatever its value is. The node must not be null.
CapabilityPtr findChoice(const CapabilityPtr& node, const std::string& name, const std::string& value)
{
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        if (nodeHas(*child, name.c_str(), value) ||
            (value == KEYWORD_DEFAULT &&
             nodeHas(*child, Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE)) ||
            (value == KEYWORD_CURRENT &&
             nodeHas(*child, Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE))) {
            return *child;
        }
    }
    return CapabilityPtr();
}

CapabilityPtr argumentNode(const CapabilityPtr& root, const std::string& name)
{
    Core::CapabilityFinder finder(root);
    finder.AddCriterion(Core::Attribute(Capability::ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(name.c_str())));
    return finder.Find();
}

// Looks for the id exactly the given number of levels below the node, not at the levels between.
// The recursive call stands before "|| found", so the remaining branches are walked even after a
// hit; the result stays true.
bool anyNodeAtDepth(const CapabilityPtr& node, int depth, const std::string& uniqueId)
{
    if (depth == 0) {
        return nodeHas(node, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, uniqueId);
    }
    bool found = false;
    for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        found = anyNodeAtDepth(*child, depth - 1, uniqueId) || found;
    }
    return found;
}

std::string arrayLabel(const DevicePtr& array)
{
    return textOf(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL);
}

} // namespace

// A null node is handed back, so the result of a failed lookup can be passed in directly. An
// accepted number in an open range yields the first child, whose subtree holds whatever follows
// that argument; a range without children therefore yields null even for a fitting number.
CapabilityPtr CMFacade::getOptionValue(CapabilityPtr node, const std::string& name, const std::string& value) const
{
    if (!node) {
        return node;
    }
    if (isOpenRangeOf(node, StorageMod::LogicalDrive::ATTR_NAME_USEABLE_BLOCKS)) {
        return acceptsSize(node, value) ? firstChild(node) : CapabilityPtr();
    }
    if (isOpenRangeOf(node, StorageMod::ArrayController::ATTR_NAME_CACHE_RATIO_READ_PERCENT)) {
        return acceptsCacheRatio(node, value) ? firstChild(node) : CapabilityPtr();
    }
    return findChoice(node, name, value);
}

bool CMFacade::findCapability(DevicePtr device, Common::shared_ptr<Core::DeviceOperation> operation,
                              const std::string& name, const std::string& value) const
{
    if (!operation) {
        return false;
    }
    const CapabilityPtr argument = argumentNode(operation->GetCapability(device), name);
    if (!argument) {
        return false;
    }
    // Only the exact attribute value counts here; the marks for "default" and "current" are not
    // consulted as they are in getOptionValue.
    for (auto child = argument->BeginCapability(); child != argument->EndCapability(); ++child) {
        if (nodeHas(*child, name.c_str(), value)) {
            return true;
        }
    }
    return false;
}

bool CMFacade::findCapabilityByUniqueId(DevicePtr device, Common::shared_ptr<Core::DeviceOperation> operation,
                                        const std::string& uniqueId) const
{
    if (!operation) {
        return false;
    }
    const CapabilityPtr root = operation->GetCapability(device);
    const CapabilityPtr first = root ? firstChild(root) : CapabilityPtr();
    // Follows only the first child of the root and compares ids three levels below it, which is
    // the fourth level under the root.
    return first && anyNodeAtDepth(first, 3, uniqueId);
}

// Only the rapid method has a condition: the parameters must hold a RAID level with parity. The
// level is compared as an attribute value, so a RAID still given as "default", or not given at
// all, makes the answer false.
bool CMFacade::isParityInitializationMethodValid(const std::string& method, const ParameterPairs& parameters) const
{
    if (method != StorageMod::LogicalDrive::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID) {
        return true;
    }
    for (const auto& [name, value] : parameters) {
        if (name != StorageMod::LogicalDrive::ATTR_NAME_RAID) {
            continue;
        }
        for (const char* level : PARITY_RAID_LEVELS) {
            if (value == level) {
                return true;
            }
        }
    }
    return false;
}

// The first failing check wins; the array of the drives accepted before it is returned.
CMFacade::DevicePtr CMFacade::validateArrayDrives(const DeviceList& drives, std::string& message) const
{
    namespace Drive = StorageMod::PhysicalDrive;
    const char* arrayNumber = StorageMod::Array::ATTR_NAME_ARRAY_NUMBER;
    DevicePtr array;
    std::set<std::string> deviceNumbers;
    for (const DevicePtr& drive : drives) {
        // Tested before the owner is looked up, because getArray answers with the drive itself
        // when the drive belongs to no array.
        if (hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) ||
            hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
            message = NOT_ONLY_DATA_DRIVES;
            return array;
        }
        const DevicePtr owner = getArray(drive);
        // The first drive has nothing to be compared with. Later owners are compared by array
        // number, and only when both carry one.
        if (array && hasAttribute(array, arrayNumber) && hasAttribute(owner, arrayNumber) &&
            !(valueOf(array, arrayNumber) == valueOf(owner, arrayNumber))) {
            message = "Not all specified drives belong to the same array. Both array " + arrayLabel(owner) +
                      " and array " + arrayLabel(array) +
                      " are being referred to. When targeting an array, make sure to target only the drives within "
                      "the array.";
            return array;
        }
        // insert reports false for a number already in the set, which catches a drive named twice.
        // Without this, the list 1, 1, 2 would pass the count below for an array of three data
        // drives.
        if (!hasAttribute(drive, Drive::ATTR_NAME_DEVICE_NUMBER) ||
            !deviceNumbers.insert(textOf(drive, Drive::ATTR_NAME_DEVICE_NUMBER)).second) {
            message = NOT_EXACTLY_THE_ARRAY;
            return array;
        }
        // Set only after the checks above have passed, so an early return never hands out the
        // array of the failing drive. It is null when the first drive fails.
        array = owner;
    }
    // The listed drives are distinct by now, so comparing counts is enough to find a missing one:
    // three drives named from an array with four data drives are refused. Spares of the array are
    // not counted.
    std::size_t dataDrives = 0;
    for (const DevicePtr& member : getChildDevices(array, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        dataDrives += hasValue(member, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA) ? 1 : 0;
    }
    if (!array || dataDrives != drives.size()) {
        message = NOT_EXACTLY_THE_ARRAY;
    }
    // The array is returned even when the count did not match, and the message is never cleared
    // here. The caller has to pass in an empty message and judge by it, not by the returned
    // device.
    return array;
}
