/*
 * Builds the description of the settings a device accepts: a tree of arguments with their ranges,
 * defaults and current values. The entry point finds the array controller, which may be the device
 * itself or lie below it, and passes both to the helpers: the controller answers what the hardware
 * supports, while the current values come from the device. Each helper adds its argument to the
 * shared root or leaves it out when the device lacks what it needs. The public static functions
 * for the backed cache share, the ratio text and the caching drives hold the rules for the cache
 * ratio, and the ratio parser also serves the write side.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/WriteManageControllerParameters.h"
#include "operations/framework/ChoiceCapability.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace DeviceNames = Interface::MAVEMod::Device;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The two percentages follow directly after this prefix, separated by an underscore.
constexpr std::string_view CACHE_RATIO_PREFIX = "ATTR_VALUE_CACHE_RATIO_";
constexpr double WHOLE_PERCENT = 100;
constexpr unsigned POST_PROMPT_TIMEOUT_MAX = 255;
constexpr unsigned POST_PROMPT_TIMEOUT_MIN = 0;
constexpr unsigned POST_PROMPT_TIMEOUT_DEFAULT = 15;
// Step sizes of the read percentage, announced beside the argument. The write side does not test a
// value against them, so they guide the caller and do not limit the input.
constexpr std::uint16_t CACHE_RATIO_INCREMENT = 5;
constexpr std::uint16_t REMOTE_CACHE_RATIO_INCREMENT = 10;
constexpr std::uint16_t ALTERNATE_CACHE_RATIO_INCREMENT = 50;
constexpr std::uint8_t SCHEDULE_HOURS_MAX = 24;
constexpr std::uint8_t SCHEDULE_HOURS_MIN = 0;
// Marks a schedule value the device does not have. It lies outside the valid hours, 0 to 24, so it
// cannot be confused with a real one.
constexpr std::uint8_t NO_SCHEDULE_VALUE = 255;
constexpr std::uint8_t DEFAULT_START = 0;
// Together with a start of 0 this describes the whole day.
constexpr std::uint8_t DEFAULT_DURATION = 24;

Common::string decimal(unsigned value)
{
    // An unsigned of 32 bits has at most 10 digits, so they fit with the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return Common::string(text);
}

// A leading decimal number of the whole text; none when the text is not one.
std::optional<double> wholePercent(std::string_view text)
{
    // Reads a fraction too, as in "62.5", but no exponent. The range is not checked here; the
    // ratio parser does that for both shares together.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// An argument that takes a single value from a range. The minimum comes before the maximum in the
// parameters although the maximum is published first; both are text, so swapped arguments would
// still compile.
CapabilityPtr openClass(const char* name, const char* instanceType, const Common::string& minimum, const Common::string& maximum)
{
    CapabilityPtr argument(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(instanceType),
                                               Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                               Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                               Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    argument->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(maximum)));
    argument->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(minimum)));
    return argument;
}

// The default mark comes before the current mark. Both are plain bools, so a swapped call would
// compile and mislabel the value.
void addInstance(Core::Capability& argument, const Core::AttributeValue& value, bool isDefault, bool isCurrent)
{
    argument.PublishCapability(CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent)));
}

// The current value marked current and the default marked default; one instance with both
// marks when they are the same text.
void addCurrentAndDefault(Core::Capability& argument, const Common::string& current, const Common::string& fallback)
{
    // For a time-out whose default is 15, a current value of "15" gives one instance and "20"
    // gives two. The comparison is by text, so both sides must be written in the same form.
    if (current == fallback) {
        addInstance(argument, Core::AttributeValue(current), true, true);
        return;
    }
    addInstance(argument, Core::AttributeValue(current), false, true);
    addInstance(argument, Core::AttributeValue(fallback), true, false);
}

// A missing attribute counts as zero. The test is on the text, and only exactly "0" is taken as
// zero.
bool hasValueOtherThanZero(const Core::Device& device, const char* name)
{
    return device.HasAttribute(name) && !(device.GetValueFor(name) == "0");
}

bool noBatteryWriteCache(const Core::Device& controller)
{
    return controller.HasAttributeAndIs(LogicalDrive::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
                                        LogicalDrive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED);
}

// All the conditions must hold: the controller is known not to split its cache itself, no logical
// drive is used for caching, the cache board is present, and the cache has a battery or may be
// written without one. The first condition needs the attribute to be there with the value false,
// so a controller that does not report it gets no ratio.
bool offersCacheRatio(const Common::shared_ptr<Core::Device>& controller)
{
    return controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_HAS_SPLITCACHE, Controller::ATTR_VALUE_HAS_SPLITCACHE_FALSE) &&
           !WriteManageControllerParameters::hasCachingLogicalDrive(controller) &&
           controller->HasAttributeAndIs(Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE) &&
           (hasValueOtherThanZero(*controller, Controller::ATTR_NAME_BATTERY_PACK_COUNT) || noBatteryWriteCache(*controller));
}

std::uint16_t cacheRatioIncrement(const Core::Device& controller)
{
    // Tested before the location, so a remote controller with this attribute gets a step of 50 and
    // not 10.
    if (controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_ALTERNATE_Zoq_CACHE_ALGORITHM,
                                            Controller::ATTR_VALUE_ALTERNATE_Zoq_CACHE_ALGORITHM_TRUE)) {
        return ALTERNATE_CACHE_RATIO_INCREMENT;
    }
    if (controller.HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
        return REMOTE_CACHE_RATIO_INCREMENT;
    }
    return CACHE_RATIO_INCREMENT;
}

// The read share of the cache; offered only when the backed share and both ratios are known.
void publishCacheRatio(Core::Capability& root, const Core::Device& device, const Common::shared_ptr<Core::Device>& controller)
{
    // The null test has to come first, because the next check uses the controller at once.
    if (!controller || !offersCacheRatio(controller)) {
        return;
    }
    const std::optional<double> backed = WriteManageControllerParameters::getBackedCachePercent(*controller);
    // The default ratio is a private attribute of any type, so it is turned into text and goes
    // through the same parser as the current ratio.
    const Common::Any defaultRatio = device.GetPrivateValue(Controller::ATTR_NAME_DEFAULT_CACHE_RATIO);
    const std::optional<CacheSplit> fallback =
        WriteManageControllerParameters::parseCacheRatio(Common::string(defaultRatio.toString().c_str()));
    const std::optional<CacheSplit> current =
        WriteManageControllerParameters::parseCacheRatio(device.GetValueFor(Controller::ATTR_NAME_CACHE_RATIO));
    if (!backed || !fallback || !current) {
        return;
    }
    // Drops the fraction, so a share of 66.7 is published as 66. The shares are at most 100 and
    // fit the narrower type.
    const auto percent = [](double value) { return decimal(static_cast<std::uint16_t>(value)); };
    CapabilityPtr argument = openClass(Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, Cap::ATTR_VALUE_INSTANCE_TYPE_BLOCK,
                                       percent(WHOLE_PERCENT - *backed), percent(*backed));
    addCurrentAndDefault(*argument, percent(current->read), percent(fallback->read));
    argument->PublishAttribute(
        Core::Attribute(Controller::ATTR_NAME_CACHE_RATIO_INCREMENT, Core::AttributeValue(cacheRatioIncrement(*controller))));
    root.PublishCapability(argument);
}

// Medium is the default for both priorities. A current value that matches none of the three texts
// leaves all choices without the current mark.
CapabilityPtr priorityClass(const Core::Device& device, const char* name, const char* high, const char* medium, const char* low)
{
    const Common::string current = device.GetValueFor(name);
    return closedChoiceClass(name, {{Common::string(high), false, current == high},
                                    {Common::string(medium), true, current == medium},
                                    {Common::string(low), false, current == low}});
}

void publishPriorities(Core::Capability& root, const Core::Device& device, const Common::shared_ptr<Core::Device>& controller)
{
    // The expand priority needs cache to work with: it is offered when the transformation cache or
    // the battery-backed cache has a size other than zero. With no controller found it is left
    // out, while the rebuild priority below is offered in every case.
    if (controller && (hasValueOtherThanZero(*controller, Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) ||
                       hasValueOtherThanZero(*controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC))) {
        root.PublishCapability(priorityClass(device, Controller::ATTR_NAME_EXPAND_PRIORITY, Controller::ATTR_VALUE_EXPAND_PRIORITY_HIGH,
                                             Controller::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM, Controller::ATTR_VALUE_EXPAND_PRIORITY_LOW));
    }
    root.PublishCapability(priorityClass(device, Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH,
                                         Controller::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, Controller::ATTR_VALUE_REBUILD_PRIORITY_LOW));
}

void publishPostPromptTimeout(Core::Capability& root, const Core::Device& device)
{
    // The maximum of 255 is the largest value the one-byte field of the record holds, and the
    // write side refuses anything above it.
    CapabilityPtr argument = openClass(Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, Cap::ATTR_VALUE_INSTANCE_TYPE_TIME,
                                       decimal(POST_PROMPT_TIMEOUT_MIN), decimal(POST_PROMPT_TIMEOUT_MAX));
    addCurrentAndDefault(*argument, device.GetValueFor(Controller::ATTR_NAME_POST_PROMPT_TIMEOUT),
                         decimal(POST_PROMPT_TIMEOUT_DEFAULT));
    root.PublishCapability(argument);
}

bool requiresFirmwareUpdate(const Core::Device& device)
{
    return device.HasPrivateAttributeAndIs(Controller::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
                                           Controller::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE);
}

// A delay class: the device's value marked current beside the default, or the default alone
// when the device has none and `currentWhenMissing` is false.
CapabilityPtr delayClass(const Core::Device& device, const char* name, unsigned maximum, unsigned minimum, unsigned fallback,
                         bool currentWhenMissing)
{
    CapabilityPtr argument = openClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_TIME, decimal(minimum), decimal(maximum));
    // The flag matters only when the attribute is missing. The plain delay passes false and then
    // shows just its default, while the extended delay passes true and still publishes an instance
    // marked current.
    if (device.HasAttribute(name) || currentWhenMissing) {
        addCurrentAndDefault(*argument, device.GetValueFor(name), decimal(fallback));
    } else {
        addInstance(*argument, Core::AttributeValue(decimal(fallback)), true, false);
    }
    return argument;
}

// The default is 15 seconds on a device whose surface analysis needs a firmware update, and 3
// seconds otherwise. The same class is used under a priority and on its own.
CapabilityPtr surfaceDelayClass(const Core::Device& device)
{
    using Operation = WriteManageControllerParameters;
    return delayClass(device, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, Operation::SURFACE_DELAY_MAX, Operation::SURFACE_DELAY_MIN,
                      requiresFirmwareUpdate(device) ? Operation::SURFACE_DELAY_DEFAULT_FW_UPDATE : Operation::SURFACE_DELAY_DEFAULT,
                      false);
}

// Monday first, as the schedule is offered.
struct OfferedDay {
    const char* start;
    const char* duration;
};

constexpr OfferedDay OFFERED_DAYS[] = {
    {Controller::ATTR_NAME_MONDAY_SCHEDULE_START, Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_TUESDAY_SCHEDULE_START, Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_START, Controller::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_THURSDAY_SCHEDULE_START, Controller::ATTR_NAME_THURSDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_FRIDAY_SCHEDULE_START, Controller::ATTR_NAME_FRIDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_SATURDAY_SCHEDULE_START, Controller::ATTR_NAME_SATURDAY_SCHEDULE_DURATION},
    {Controller::ATTR_NAME_SUNDAY_SCHEDULE_START, Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION},
};

// Maps a missing attribute to the marker value. A device that reports 255 itself is treated the
// same way.
std::uint8_t scheduleValue(const Core::Device& device, const char* name)
{
    return device.HasAttribute(name) ? Common::toNumber<std::uint8_t>(device.GetValueFor(name)) : NO_SCHEDULE_VALUE;
}

CapabilityPtr hoursClass(Core::Capability& parent, const char* name, const char* instanceType)
{
    CapabilityPtr argument(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(instanceType),
                                               Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                               Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                               Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    // The class is attached to its parent before it has limits or instances, and the caller goes
    // on filling it through the returned pointer. This relies on the parent sharing the object and
    // not holding a copy.
    parent.PublishCapability(argument);
    argument->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(decimal(SCHEDULE_HOURS_MAX))));
    argument->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(decimal(SCHEDULE_HOURS_MIN))));
    return argument;
}

}  // namespace

std::optional<double> WriteManageControllerParameters::getBackedCachePercent(const Core::Device& controller)
{
    // Without the need for a battery the whole cache counts as backed, so the sizes are not read
    // at all.
    if (noBatteryWriteCache(controller)) {
        return WHOLE_PERCENT;
    }
    const auto total = Common::toNumber<unsigned>(controller.GetValueFor(Controller::ATTR_NAME_CACHE_SIZE_TOTAL));
    const auto unbacked = Common::toNumber<unsigned>(controller.GetValueFor(Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC));
    // Keeps the division from a zero total, and the unsigned subtraction from wrapping when the
    // unbacked part is larger than the total.
    if (total == 0 || unbacked > total) {
        return std::nullopt;
    }
    // The constant is a double and comes first, so the whole expression is calculated with
    // fractions: a total of 1024 with 256 unbacked gives 75. In integers a small share would lose
    // its decimals.
    return WHOLE_PERCENT * (total - unbacked) / total;
}

std::optional<CacheSplit> WriteManageControllerParameters::parseCacheRatio(const Common::string& ratio)
{
    const std::string_view text(ratio.c_str(), ratio.size());
    // A text shorter than the prefix gives a shorter piece here, which compares unequal, so it
    // needs no length test of its own.
    if (text.substr(0, CACHE_RATIO_PREFIX.size()) != CACHE_RATIO_PREFIX) {
        return std::nullopt;
    }
    const std::string_view parts = text.substr(CACHE_RATIO_PREFIX.size());
    const std::size_t underscore = parts.find('_');
    if (underscore == std::string_view::npos) {
        return std::nullopt;
    }
    // The text is split at the first underscore and each side must be a number to its end. "25_75"
    // gives 25 and 75, while "25_50_25" fails because "50_25" is not a number.
    const std::optional<double> read = wholePercent(parts.substr(0, underscore));
    const std::optional<double> write = wholePercent(parts.substr(underscore + 1));
    // The sum may stay below 100, so "25_50" is accepted; only a sum above 100 is refused.
    if (!read || !write || *read < 0 || *write < 0 || *read + *write > WHOLE_PERCENT) {
        return std::nullopt;
    }
    return CacheSplit{*read, *write};
}

// Searches in two levels, first the arrays below the controller and then the logical drives below
// each array, and stops at the first hit. Both sides of a caching pair count: the drive that
// serves as the cache and the primary drive it is associated with.
bool WriteManageControllerParameters::hasCachingLogicalDrive(const Common::shared_ptr<Core::Device>& controller)
{
    Core::DeviceFinder arrays(controller);
    arrays.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    Common::list<Common::shared_ptr<Core::Device>> found;
    arrays.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& array : found) {
        Core::DeviceFinder drives(array);
        drives.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        Common::list<Common::shared_ptr<Core::Device>> logicalDrives;
        drives.Find(logicalDrives, Core::DeviceFinder::DIRECTION_DOWN);
        for (const Common::shared_ptr<Core::Device>& drive : logicalDrives) {
            if (drive->HasAttributeAndIs(LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION, LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) ||
                drive->HasAttributeAndIs(LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION,
                                         LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
                return true;
            }
        }
    }
    return false;
}

void WriteManageControllerParameters::publishDaySchedule(Core::Capability& parent, const Core::Device& device,
                                                         const char* startName, const char* durationName) const
{
    const std::uint8_t start = scheduleValue(device, startName);
    const std::uint8_t duration = scheduleValue(device, durationName);
    CapabilityPtr starts = hoursClass(parent, startName, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC);
    // An unknown start is shown as 0 and marked both default and current. A known start is marked
    // current, and default only when it is 0, so a start of 8 is published without any default
    // beside it.
    if (start == NO_SCHEDULE_VALUE) {
        addInstance(*starts, Core::AttributeValue(DEFAULT_START), true, true);
    } else {
        addInstance(*starts, Core::AttributeValue(start), start == DEFAULT_START, true);
    }
    CapabilityPtr durations = hoursClass(parent, durationName, Cap::ATTR_VALUE_INSTANCE_TYPE_TIME);
    // An unknown duration is shown as 0 hours and marked current but not default, unlike an
    // unknown start, because the default duration is 24. A known 24 carries both marks.
    if (duration == NO_SCHEDULE_VALUE) {
        addInstance(*durations, Core::AttributeValue(std::uint8_t{0}), false, true);
    } else {
        addInstance(*durations, Core::AttributeValue(duration), duration == DEFAULT_DURATION, true);
    }
}

void WriteManageControllerParameters::publishSurfaceAnalysis(Core::Capability& root, const Core::Device& device) const
{
    // Having a priority attribute decides the form: the delay is then nested under the priority
    // choices. Without it the plain and extended delays stand directly under the root, and a
    // device with neither attribute gets nothing here.
    if (device.HasAttribute(Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY)) {
        const Common::string current = device.GetValueFor(Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY);
        // Built once and attached to every choice that takes a delay, so the four of them share
        // one object and a change made through one would show in all.
        const CapabilityPtr delay = surfaceDelayClass(device);
        CapabilityPtr priority(new CapabilityClass(Core::AttributeValue(Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
        // The last two flags say which arguments hang below a choice. They agree with what the
        // write does: idle takes a delay but no schedule, and for disabled the write uses fixed
        // values, so nothing is offered.
        struct Offered {
            const char* value;
            bool isDefault;
            bool scheduled;
            bool delayed;
        };
        const Offered offered[] = {{Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH, false, true, true},
                                   {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM, false, true, true},
                                   {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW, false, true, true},
                                   {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE, true, false, true},
                                   {Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED, false, false, false}};
        for (const Offered& choice : offered) {
            CapabilityPtr instance(new CapabilityInstance(Core::AttributeValue(choice.value), choice.isDefault, current == choice.value));
            // The choice is attached first and filled with its days and delay afterwards, which
            // works because both sides use the same object.
            priority->PublishCapability(instance);
            if (choice.scheduled) {
                for (const OfferedDay& day : OFFERED_DAYS) {
                    publishDaySchedule(*instance, device, day.start, day.duration);
                }
            }
            if (choice.delayed) {
                instance->PublishCapability(delay);
            }
        }
        root.PublishCapability(priority);
        return;
    }
    if (device.HasAttribute(Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY)) {
        root.PublishCapability(surfaceDelayClass(device));
        root.PublishCapability(delayClass(device, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, SURFACE_DELAY_EXTENDED_MAX,
                                          SURFACE_DELAY_EXTENDED_MIN,
                                          requiresFirmwareUpdate(device) ? SURFACE_DELAY_EXTENDED_DEFAULT_FW_UPDATE
                                                                         : SURFACE_DELAY_EXTENDED_DEFAULT,
                                          true));
    }
}

Common::shared_ptr<Core::Capability> WriteManageControllerParameters::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    CapabilityPtr root(new Core::Capability);
    // Starts as the device itself, which is right when that is already an array controller. For
    // any other type the first controller below it replaces this, and when none is found the
    // helpers that need one check for null.
    Common::shared_ptr<Core::Device> controller = device;
    if (!device->HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        Core::DeviceFinder finder(device);
        finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    }
    // The order of these calls is the order in which the arguments are added to the root; none of
    // them depends on an earlier one.
    publishCacheRatio(*root, *device, controller);
    publishPriorities(*root, *device, controller);
    publishPostPromptTimeout(*root, *device);
    publishSurfaceAnalysis(*root, *device);
    return root;
}

}  // namespace Operations
