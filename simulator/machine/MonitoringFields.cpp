/*
 * Converts a controller's performance samples and serial output between the machine file and the
 * description. The writers skip an object that was not given, told by a present flag for the
 * samples and by an empty optional for the serial output. The serial output is built in a local
 * value and stored after its object has been read. Its lines come first, because the ring size and
 * split offset take their defaults from the length of the text.
 */
#include "simulator/machine/MonitoringFields.h"

#include <algorithm>

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

void readRecords(JsonFields& fields, std::string_view name, std::vector<PerformanceRecordDescription>& records)
{
    readList(fields, name, false, records, [&](JsonFields& read, PerformanceRecordDescription& record, unsigned position) {
        // The search ends at position, so a record is compared with those before it and not with
        // itself: of the numbers 3, 7, 3 the third is reported. A number that could not be read is
        // not compared.
        if (read.number("number", record.number, true, LARGEST_PERFORMANCE_RECORD) &&
            std::any_of(records.begin(), records.begin() + position,
                        [&](const PerformanceRecordDescription& other) { return other.number == record.number; }))
            read.problem().report(read.pathOf("number"), "another record already names this drive");
        read.number("reads", record.reads, false);
        read.number("writes", record.writes, false);
        read.number("latency", record.latency, false);
    });
}

// An empty vector still gives an empty list in the file.
void writeRecords(JsonTextWriter& out, const char* name, const std::vector<PerformanceRecordDescription>& records)
{
    out.openList(name);
    for (const PerformanceRecordDescription& record : records) {
        out.openObject();
        out.member("number", record.number);
        out.member("reads", record.reads);
        out.member("writes", record.writes);
        out.member("latency", record.latency);
        out.closeObject();
    }
    out.closeList();
}

// A line may not carry its own newline, because SerialOutputDescription::ring() adds one after
// each line and textLength counts exactly one.
void readLines(JsonFields& fields, std::vector<std::string>& lines)
{
    fields.list("lines", true, [&](JsonValue value, const JsonPath& at) {
        if (!value.isText()) {
            fields.problem().report(at, "expected text");
            return;
        }
        const std::string line(value.text());
        if (JsonFields::refusedText(line))
            fields.problem().report(at, "a line may not hold control characters; each line ends with a newline of its own");
        lines.push_back(line);
    });
}

// Gives the bytes the lines take in ring() before padding: "ab" and "c" give 3 + 2 = 5. It must
// stay in step with ring(), which cuts or pads the text to the ring size.
std::size_t textLength(const std::vector<std::string>& lines)
{
    std::size_t length = 0;
    for (const std::string& line : lines)
        length += line.size() + 1;
    return length;
}

} // namespace

void readPerformanceMonitoring(JsonFields& fields, ControllerDescription& controller)
{
    PerformanceMonitoringDescription& monitoring = controller.performanceMonitoring;
    fields.object("performanceMonitoring", false, [&](JsonFields& read) {
        // Set on entering the object, so one whose values all equal the defaults is still written
        // back.
        monitoring.present = true;
        read.flag("enabled", monitoring.enabled);
        read.number("interval", monitoring.interval, false);
        read.number("percentBusy", monitoring.percentBusy, false, 100);
        readRecords(read, "logicalDrives", monitoring.logicalDrives);
        readRecords(read, "physicalDrives", monitoring.physicalDrives);
    });
}

void writePerformanceMonitoring(JsonTextWriter& out, const ControllerDescription& controller)
{
    const PerformanceMonitoringDescription& monitoring = controller.performanceMonitoring;
    if (!monitoring.present)
        return;
    out.openObject("performanceMonitoring");
    out.member("enabled", monitoring.enabled);
    out.member("interval", monitoring.interval);
    out.member("percentBusy", monitoring.percentBusy);
    writeRecords(out, "logicalDrives", monitoring.logicalDrives);
    writeRecords(out, "physicalDrives", monitoring.physicalDrives);
    out.closeObject();
}

void readSerialOutput(JsonFields& fields, ControllerDescription& controller)
{
    // Tested before the driver, so a controller of another driver is reported only when its file
    // gives the field.
    if (!fields.has("serialOutput"))
        return;
    if (controller.driver != "fibre") {
        fields.problem().report(fields.pathOf("serialOutput"), "only a storage system (driver \"fibre\") keeps a serial output buffer");
        return;
    }
    SerialOutputDescription output;
    fields.object("serialOutput", true, [&](JsonFields& read) {
        readLines(read, output.lines);
        // Capped at one past the limit before narrowing, so an oversized text still fails the
        // check below. Uncapped, 4294967300 bytes would become 4 in a 32-bit unsigned and pass.
        const auto length = static_cast<unsigned>(std::min<std::size_t>(textLength(output.lines), LARGEST_SERIAL_RING + 1));
        // Without the two fields the ring is exactly as long as its text and the next character
        // goes at its end. A ringSize of 100 alone pads a 5-byte text and leaves the split offset
        // at 5.
        output.ringSize = length;
        output.splitOffset = length;
        if (read.number("ringSize", output.ringSize, false, LARGEST_SERIAL_RING) && output.ringSize < length)
            read.problem().report(read.pathOf("ringSize"), "the ring must hold its lines");
        if (length > LARGEST_SERIAL_RING)
            read.problem().report(read.pathOf("lines"), "the lines do not fit the largest ring");
        // Comes after ringSize because it is checked against the final size. An offset equal to
        // the size is accepted, as the default for a full ring is just that.
        if (read.number("splitOffset", output.splitOffset, false) && output.splitOffset > output.ringSize)
            read.problem().report(read.pathOf("splitOffset"), "the split offset must lie within the ring");
        read.flag("wrapped", output.wrapped);
        read.flag("marker", output.marker);
    });
    controller.serialOutput = output;
}

void writeSerialOutput(JsonTextWriter& out, const ControllerDescription& controller)
{
    if (!controller.serialOutput)
        return;
    const SerialOutputDescription& output = *controller.serialOutput;
    out.openObject("serialOutput");
    out.member("lines", output.lines);
    out.member("ringSize", output.ringSize);
    out.member("splitOffset", output.splitOffset);
    out.member("wrapped", output.wrapped);
    out.member("marker", output.marker);
    out.closeObject();
}

} // namespace Simulator
