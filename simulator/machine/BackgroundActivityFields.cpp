#include "simulator/machine/BackgroundActivityFields.h"

namespace Simulator {

namespace {

constexpr const char* PAUSED_FIELD = "backgroundActivityPaused";

} // namespace

void readBackgroundActivity(JsonFields& fields, ControllerDescription& controller)
{
    fields.flag(PAUSED_FIELD, controller.backgroundActivityPaused);
}

void writeBackgroundActivity(nlohmann::ordered_json& value, const ControllerDescription& controller)
{
    if (controller.backgroundActivityPaused)
        value[PAUSED_FIELD] = true;
}

} // namespace Simulator
