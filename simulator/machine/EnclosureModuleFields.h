#pragma once

#include <cstdint>
#include <string>

#include "simulator/machine/EnclosureModules.h"
#include "simulator/machine/JsonFields.h"

// The machine file's field of an enclosure's modules, `"modules"`: `"fans"` and
// `"powerSupplies"`, each a list of at most 255 module states.
namespace Simulator {

void readEnclosureModules(JsonFields& fields, EnclosureModules& modules);
class JsonTextWriter;
// Writes the field back only for an enclosure that has modules.
void writeEnclosureModules(JsonTextWriter& out, const EnclosureModules& modules);

// The status code of a module state as the module block carries it: 0 ok, 1 degraded,
// 2 failed, 3 missing.
std::uint8_t moduleStateCode(const std::string& state);

} // namespace Simulator
