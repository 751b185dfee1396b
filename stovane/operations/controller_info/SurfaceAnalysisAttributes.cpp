#include "operations/controller_info/SurfaceAnalysisAttributes.h"

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/IdentifyControllerRules.h"
#include "schema/ArrayController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Byte 185 mask 0x08 (bit 11 of dwYetMoreControllerFlags): the controller reports no
// surface analysis.
constexpr unsigned NO_SURFACE_ANALYSIS_BIT = 11;
constexpr std::uint16_t AGGRESSIVE_DELAY = 1;
constexpr std::uint16_t DELAY_UNITS_PER_STEP = 10;
constexpr unsigned DAYS = 7;
// The part of the settings block that is read: up to the last duration byte.
constexpr std::size_t SETTINGS_BYTES_READ =
    offsetof(SURFACE_ANALYSIS_SETTINGS, bExpectedIdleTimeDuration) + DAYS;

struct DaySchedule {
    const char* start;
    const char* duration;
};

// Sunday first, as the settings block holds the days.
constexpr DaySchedule SCHEDULE[DAYS] = {
    {Names::ATTR_NAME_SUNDAY_SCHEDULE_START, Names::ATTR_NAME_SUNDAY_SCHEDULE_DURATION},
    {Names::ATTR_NAME_MONDAY_SCHEDULE_START, Names::ATTR_NAME_MONDAY_SCHEDULE_DURATION},
    {Names::ATTR_NAME_TUESDAY_SCHEDULE_START, Names::ATTR_NAME_TUESDAY_SCHEDULE_DURATION},
    {Names::ATTR_NAME_WEDNESDAY_SCHEDULE_START, Names::ATTR_NAME_WEDNESDAY_SCHEDULE_DURATION},
    {Names::ATTR_NAME_THURSDAY_SCHEDULE_START, Names::ATTR_NAME_THURSDAY_SCHEDULE_DURATION},
    {Names::ATTR_NAME_FRIDAY_SCHEDULE_START, Names::ATTR_NAME_FRIDAY_SCHEDULE_DURATION},
    {Names::ATTR_NAME_SATURDAY_SCHEDULE_START, Names::ATTR_NAME_SATURDAY_SCHEDULE_DURATION},
};

void unpublishScheduled(Core::Device& device)
{
    Publish::unpublish(device, {Names::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY});
    for (const DaySchedule& day : SCHEDULE)
        Publish::unpublish(device, {day.start, day.duration});
}

// The offset of the settings block when scheduled analysis is in force and the block lies
// inside the reply; 0 otherwise.
std::uint32_t scheduledSettingsOffset(Core::Device& device, const ReplyFields& surface)
{
    const Common::shared_ptr<Core::Device> controller = firstArrayControllerAtOrBelow(device);
    if (!controller || !Publish::hasPrivateFlag(*controller, Names::FLAG_SAE_ENABLED))
        return 0;
    const std::uint32_t offset = surface.dword(offsetof(SURFACE_STATUS, dwOffsetToControllerSurfaceAnalysis));
    return offset != 0 && surface.holds(offset, SETTINGS_BYTES_READ) ? offset : 0;
}

void publishSchedule(Core::Device& device, const ReplyFields& surface, std::uint32_t settings)
{
    const std::uint64_t starts = settings + offsetof(SURFACE_ANALYSIS_SETTINGS, bExpectedIdleTimeStart);
    const std::uint64_t durations = settings + offsetof(SURFACE_ANALYSIS_SETTINGS, bExpectedIdleTimeDuration);
    for (unsigned day = 0; day < DAYS; ++day) {
        Publish::value(device, SCHEDULE[day].start, Core::AttributeValue(surface.byte(starts + day)));
        Publish::value(device, SCHEDULE[day].duration, Core::AttributeValue(surface.byte(durations + day)));
    }
}

} // namespace

Common::shared_ptr<Core::Device> firstArrayControllerAtOrBelow(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.GetSharedPtr();
    if (!self)
        return self;
    Core::DeviceFinder finder(self);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

void publishSurfaceAnalysisAttributes(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& surface)
{
    unpublishScheduled(device);
    const ReplyFields identifyFields(identify);
    if (identifyFields.memberBit(offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags), NO_SURFACE_ANALYSIS_BIT))
        return;
    const ReplyFields fields(surface);
    if (const std::uint32_t settings = scheduledSettingsOffset(device, fields); settings != 0) {
        const std::uint16_t priority = fields.word(settings + offsetof(SURFACE_ANALYSIS_SETTINGS, wSurfaceAnalysisPriority));
        Publish::text(device, Names::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY,
                      Schema::ArrayController::decodeSurfaceAnalysisPriority(
                          configuredLogicalDriveCount(identifyFields),
                          fields.dword(settings + offsetof(SURFACE_ANALYSIS_SETTINGS, dwOptions)), priority));
        if (priority != 0)
            publishSchedule(device, fields, settings);
    }
    if (device.HasAttributeAndIs(Names::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY,
                                 Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED))
        return;
    const std::uint16_t delay = fields.word(offsetof(SURFACE_STATUS, wSurfaceDelay));
    Publish::decimal(device, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, delay);
    Publish::decimal(device, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY, delay / DELAY_UNITS_PER_STEP);
    Publish::flag(device, Names::FLAG_SURFACE_ANALYSIS_MODE_AGGRESSIVE, delay == AGGRESSIVE_DELAY);
}

} // namespace Operations
