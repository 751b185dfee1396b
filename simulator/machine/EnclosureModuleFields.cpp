#include "simulator/machine/EnclosureModuleFields.h"
#include "simulator/machine/JsonTextWriter.h"

#include <algorithm>
#include <iterator>

namespace Simulator {

namespace {

constexpr const char* FIELD = "modules";
constexpr const char* FANS = "fans";
constexpr const char* POWER_SUPPLIES = "powerSupplies";
// The block counts each kind in one byte.
constexpr std::size_t LARGEST_COUNT = 255;
// In the order of their status codes.
constexpr const char* STATES[] = {"ok", "degraded", "failed", "missing"};

void readStates(JsonFields& fields, const char* name, std::vector<std::string>& states)
{
    fields.list(name, false, [&](JsonValue value, const JsonPath& at) {
        const bool known = value.isText() &&
                           std::find(std::begin(STATES), std::end(STATES), value.text()) != std::end(STATES);
        if (!known)
            fields.problem().report(at, "expected a module state: \"ok\", \"degraded\", \"failed\" or \"missing\"");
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
    if (!modules.fans.empty())
        out.member(FANS, modules.fans);
    if (!modules.powerSupplies.empty())
        out.member(POWER_SUPPLIES, modules.powerSupplies);
    out.closeObject();
}

std::uint8_t moduleStateCode(const std::string& state)
{
    const auto found = std::find(std::begin(STATES), std::end(STATES), state);
    return found == std::end(STATES) ? 0 : static_cast<std::uint8_t>(found - std::begin(STATES));
}

} // namespace Simulator
