#include "simulator/machine/SpareActivationField.h"

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr const char* FEATURE = "predictiveSpareRebuild";

} // namespace

void readSpareActivation(JsonFields& fields, ControllerDescription& controller)
{
    readChoice(fields, "spareActivation", controller.spareActivation, false, {SPARES_ON_FAILURE, SPARES_ON_PREDICTIVE_FAILURE});
    if (!controller.spareActivation.empty() && !controller.health.has(FEATURE))
        fields.problem().report(fields.pathOf("spareActivation"), std::string("needs the \"") + FEATURE + "\" feature");
}

void writeSpareActivation(JsonTextWriter& out, const ControllerDescription& controller)
{
    out.memberIfAny("spareActivation", controller.spareActivation);
}

bool predictiveSpareActivation(const ControllerDescription& controller)
{
    return controller.health.has(FEATURE) && controller.spareActivation != SPARES_ON_FAILURE;
}

} // namespace Simulator
