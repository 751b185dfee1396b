#include "simulator/machine/SanitizeFields.h"

#include <algorithm>

#include "simulator/machine/DeviceVocabulary.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

bool isMethod(const std::string& name)
{
    return std::any_of(std::begin(SANITIZE_METHODS), std::end(SANITIZE_METHODS),
                       [&](const SanitizeMethod& method) { return name == method.name; });
}

} // namespace

void readSanitize(JsonFields& fields, DriveConditions& conditions)
{
    if (!fields.has("sanitize"))
        return;
    std::vector<std::string> methods;
    fields.list("sanitize", false, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText() || !isMethod(std::string(value.text())))
            fields.problem().report(at, "expected a sanitize method (\"crypto\", \"block\" or \"overwrite\")");
        else if (std::find(methods.begin(), methods.end(), value.text()) != methods.end())
            fields.problem().report(at, "names the method \"" + std::string(value.text()) + "\" twice");
        else
            methods.emplace_back(value.text());
    });
    conditions.sanitize = methods;
}

void writeSanitize(JsonTextWriter& out, const DriveConditions& conditions)
{
    if (conditions.sanitize)
        out.member("sanitize", *conditions.sanitize);
}

} // namespace Simulator
