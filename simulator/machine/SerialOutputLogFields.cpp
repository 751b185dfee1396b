#include "simulator/machine/SerialOutputLogFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

void readLog(JsonFields& fields, std::string_view name, std::optional<std::vector<std::string>>& log)
{
    if (!fields.has(name))
        return;
    std::vector<std::string> lines;
    fields.list(name, true, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText()) {
            fields.problem().report(at, "expected text");
            return;
        }
        const std::string line(value.text());
        if (JsonFields::refusedText(line))
            fields.problem().report(at, "a line may not hold control characters; each line ends with a line feed of its own");
        lines.push_back(line);
    });
    log = lines;
}

} // namespace

void readSerialOutputLogs(JsonFields& fields, ControllerDescription& controller)
{
    if (!fields.has("serialOutputLogs"))
        return;
    if (controller.driver == "fibre") {
        fields.problem().report(fields.pathOf("serialOutputLogs"), "only a controller in a slot has serial-output logs");
        return;
    }
    SerialOutputLogsDescription logs;
    fields.object("serialOutputLogs", true, [&](JsonFields& read) {
        readLog(read, "current", logs.current);
        readLog(read, "old", logs.old);
        if (!logs.current && !logs.old)
            read.problem().report(fields.pathOf("serialOutputLogs"), "give the current log, the old log or both");
    });
    controller.serialOutputLogs = logs;
}

void writeSerialOutputLogs(JsonTextWriter& out, const ControllerDescription& controller)
{
    if (!controller.serialOutputLogs)
        return;
    out.openObject("serialOutputLogs");
    if (controller.serialOutputLogs->current)
        out.member("current", *controller.serialOutputLogs->current);
    if (controller.serialOutputLogs->old)
        out.member("old", *controller.serialOutputLogs->old);
    out.closeObject();
}

} // namespace Simulator
