/*
 * Reads and writes two optional controller fields, reporting a value outside its limits through
 * the shared problem object under that field's path.
 */
#include "simulator/machine/ControllerPathFields.h"
#include "simulator/machine/JsonTextWriter.h"

#include <algorithm>

namespace Simulator {

namespace {

bool printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

void readControllerPathFields(JsonFields& fields, ControllerDescription& controller)
{
    if (fields.text("accessId", controller.accessId, false) &&
        (controller.accessId.size() > largestAccessId || !printable(controller.accessId)))
        fields.problem().report(fields.pathOf("accessId"), "expected at most " + std::to_string(largestAccessId) +
                                                               " printable characters");
    // The number call bounds the value only from above, so the lower bound is tested here: a given
    // 0 is reported, while a missing field is accepted.
    if (fields.number("identifyLength", controller.identifyLength, false, largestIdentifyLength) &&
        controller.identifyLength < identifyControllerBytes)
        fields.problem().report(fields.pathOf("identifyLength"),
                                "expected a length from " + std::to_string(identifyControllerBytes) + " to " +
                                    std::to_string(largestIdentifyLength));
}

void writeControllerPathFields(JsonTextWriter& out, const ControllerDescription& controller)
{
    out.memberIfAny("accessId", controller.accessId);
    // Zero means not set, and writing it would produce a file that the reader above refuses.
    if (controller.identifyLength != 0)
        out.member("identifyLength", controller.identifyLength);
}

} // namespace Simulator
