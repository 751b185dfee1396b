#include "simulator/machine/TapeModeFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

using Mode = TapeConditions::DisasterRecoveryMode;

constexpr const char* FIELD = "disasterRecoveryMode";
constexpr const char* ENABLED = "enabled";
constexpr const char* DISABLED = "disabled";

} // namespace

void readTapeMode(JsonFields& fields, TapeConditions& conditions)
{
    std::string mode;
    if (!fields.text(FIELD, mode, false))
        return;
    if (mode == ENABLED)
        conditions.disasterRecoveryMode = Mode::enabled;
    else if (mode == DISABLED)
        conditions.disasterRecoveryMode = Mode::disabled;
    else
        fields.problem().report(fields.pathOf(FIELD), "expected \"enabled\" or \"disabled\"");
}

void writeTapeMode(JsonTextWriter& out, const TapeConditions& conditions)
{
    if (conditions.disasterRecoveryMode != Mode::none)
        out.member(FIELD, conditions.disasterRecoveryMode == Mode::enabled ? ENABLED : DISABLED);
}

} // namespace Simulator
