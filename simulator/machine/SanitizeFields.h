#pragma once

#include "simulator/machine/DriveConditions.h"
#include "simulator/machine/JsonFields.h"

// A drive's `sanitize` field: the sanitize methods it can erase with.
namespace Simulator {

void readSanitize(JsonFields& fields, DriveConditions& conditions);
class JsonTextWriter;
void writeSanitize(JsonTextWriter& out, const DriveConditions& conditions);

} // namespace Simulator
