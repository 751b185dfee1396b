/*
 * Switches the locate LED of the target devices on or off for a number of seconds. The range of
 * durations comes from the blink operation of the first target, or from built-in bounds, and then
 * holds for all targets. Problems are collected in the failed flag, and no LED is touched until
 * the parameters have passed.
 */
#include <cstdint>
#include <string>

#include "cli/modify/ModifyDriveHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "common/NumberParsing.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DeviceBlinkNames.h"
#include "interface/MAVEModNames.h"

namespace Modify {

namespace {

using namespace DriveSupport;
namespace Blink = Interface::ConfigMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;

constexpr const char LED_PARAMETER[] = "led";
constexpr const char DURATION_PARAMETER[] = "duration";
constexpr const char LED_ON[] = "on";
constexpr const char LED_OFF[] = "off";
constexpr const char QUERY[] = "?";
// The durations accepted: above the minimum, up to the maximum, in seconds. Without a
// published range the handler's own bounds hold.
struct DurationRange {
    // Exclusive: with 0 the shortest duration is 1 second.
    std::uint32_t minimum = 0;
    // Inclusive: 864000 seconds are ten days.
    std::uint32_t maximum = 864000;
};

// Searches the capability of the blink operation for the entry that describes the blink interval.
// A null device, a missing operation or a missing entry leaves the default bounds, so callers need
// not check the device first.
DurationRange publishedRange(const DevicePtr& device)
{
    DurationRange range;
    const Common::string operationName(Blink::OPERATION_WRITE_DEVICE_BLINK);
    if (!device || !device->HasOperation(operationName)) {
        return range;
    }
    Core::CapabilityFinder finder(device->GetOperation(operationName)->GetCapability(device));
    finder.AddCriterion(
        Core::Attribute(Cap::ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(Blink::ATTR_NAME_BLINK_INTERVAL)));
    const Common::shared_ptr<Core::Capability> interval = finder.Find();
    if (!interval) {
        return range;
    }
    range.maximum = Common::toNumber<std::uint32_t>(interval->GetValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE));
    range.minimum = Common::toNumber<std::uint32_t>(interval->GetValueFor(Cap::ATTR_NAME_MINIMUM_VALUE));
    return range;
}

// Adds 1 to the exclusive minimum, so the text names the first accepted value: the default bounds
// read "1 - 864000 seconds".
std::string availableDurations(const DurationRange& range)
{
    return "\nAvailable options are:\n   " + std::to_string(range.minimum + 1u) + " - " +
           std::to_string(range.maximum) + " seconds\n";
}

} // namespace

void handleLed(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string led = CLI_HELPERS::takeParameterValue(utils.m_parameters, LED_PARAMETER, "");
    std::string duration = CLI_HELPERS::takeParameterValue(utils.m_parameters, DURATION_PARAMETER, "");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireOneOf(run.failed, led, LED_ON, LED_OFF, "", "");
    const DurationRange range = publishedRange(firstTarget(run));
    // A query is answered even if an earlier check has failed. It sets the failed flag and returns
    // before any LED is changed.
    if (duration == QUERY) {
        utils.m_printer.printLine(availableDurations(range));
        run.failed = true;
        return;
    }
    // One hour, used when no duration is typed; the range test covers typed values only.
    std::uint32_t seconds = 3600;
    if (!duration.empty()) {
        seconds = Common::toNumber<std::uint32_t>(Common::string(std::string_view(duration)));
        // With the default bounds 0 and 864001 are refused, while 1 and 864000 pass.
        if (seconds <= range.minimum || seconds > range.maximum) {
            CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS + availableDurations(range), "", MODIFY_ERROR_CODE);
            run.failed = true;
            return;
        }
    }
    // Stops here for failures of the syntax and on/off checks, which let the duration be judged
    // first so that its error is reported as well.
    if (run.failed) {
        return;
    }
    duration = std::to_string(seconds);
    for (const DevicePtr& device : targetDevices(run)) {
        utils.modifyLED(device, led == LED_ON, duration);
    }
}

} // namespace Modify
