#pragma once

#include <optional>
#include <string>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Whether two machines differ in their controllers alone, with as many controllers in each.
bool onlyControllersDiffer(const Machine& before, const Machine& after);

// The text of a machine file whose machine changed in its controllers only: `text` (the
// writer's text of `before`) holds `before`, and the result holds `after`, with the writer's text of each controller that
// changed put in the place of its old text and every other byte of `text` kept. Nothing when
// anything but controllers changed, their number changed, or the file's list of controllers
// cannot be found; the whole file is then written anew. Writing back one controller of a
// large machine so costs that controller, not the machine; for the writer's text the result
// is the writer's text of `after`.
std::optional<std::string> splicedMachineText(const std::string& text, const Machine& before, const Machine& after);

} // namespace Simulator
