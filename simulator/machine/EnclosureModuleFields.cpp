/*
 * Converts an enclosure's fan and power-supply states between the machine file and
 * EnclosureModules, and turns a state into its status code. Reading, the error text and the code
 * all rest on ENCLOSURE_MODULE_STATES, whose order is therefore part of the result and not just a
 * matter of style.
 */
#include "simulator/machine/EnclosureModuleFields.h"
#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/JsonTextWriter.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace Simulator {

namespace {

constexpr const char* FIELD = "modules";
constexpr const char* FANS = "fans";
constexpr const char* POWER_SUPPLIES = "powerSupplies";
// The block counts each kind in one byte.
constexpr std::size_t LARGEST_COUNT = 255;

bool isModuleState(std::string_view text)
{
    return std::ranges::find(ENCLOSURE_MODULE_STATES, text) != std::end(ENCLOSURE_MODULE_STATES);
}

// "expected a module state: "ok", ... or "missing"".
std::string moduleStateExpectation()
{
    // The separator depends on the position: none before the first state, " or " before the last
    // and a comma before those between.
    std::string text = "expected a module state: ";
    const std::size_t count = std::size(ENCLOSURE_MODULE_STATES);
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        text += std::string("\"") + ENCLOSURE_MODULE_STATES[i] + "\"";
    }
    return text;
}

// Appends the valid states and reports each invalid one at its own position without adding it. The
// limit thus counts valid states: 255 pass and 256 are reported.
void readStates(JsonFields& fields, const char* name, std::vector<std::string>& states)
{
    fields.list(name, false, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText() || !isModuleState(value.text()))
            fields.problem().report(at, moduleStateExpectation());
        else
            states.emplace_back(value.text());
    });
    if (states.size() > LARGEST_COUNT)
        fields.problem().report(fields.pathOf(name), "expected at most 255 modules");
}

} // namespace

void readEnclosureModules(JsonFields& fields, EnclosureModules& modules)
{
    fields.object(FIELD, false, [&](JsonFields& read) {
        readStates(read, FANS, modules.fans);
        readStates(read, POWER_SUPPLIES, modules.powerSupplies);
    });
}

void writeEnclosureModules(JsonTextWriter& out, const EnclosureModules& modules)
{
    if (!modules.present())
        return;
    out.openObject(FIELD);
    // An empty list is left out, so an enclosure with fans only gets no "powerSupplies".
    if (!modules.fans.empty())
        out.member(FANS, modules.fans);
    if (!modules.powerSupplies.empty())
        out.member(POWER_SUPPLIES, modules.powerSupplies);
    out.closeObject();
}

// The code is the state's index in the list, so reordering the list would change the codes. A text
// that is not in the list gives 0, the same as "ok".
std::uint8_t moduleStateCode(const std::string& state)
{
    const auto found = std::ranges::find(ENCLOSURE_MODULE_STATES, state);
    return found == std::end(ENCLOSURE_MODULE_STATES) ? 0 : static_cast<std::uint8_t>(found - std::begin(ENCLOSURE_MODULE_STATES));
}

} // namespace Simulator
