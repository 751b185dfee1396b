/*
 * Reads and writes a controller's configuration area and the drives' own copies of its text, and
 * checks that the two fit together. A drive's copy is only stored when it is read; its length and
 * its right to exist are judged in checkDrives, once the controller's area is known. Problems are
 * reported against a JSON path and reading goes on, so one pass can report several.
 */
#include "simulator/machine/ConfigurationAreaFields.h"

#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

namespace Simulator {

namespace {

constexpr const char* AREA_FIELD = "configurationArea";
constexpr const char* COPY_FIELD = "configurationCopy";

// The longest text a copy of the area holds.
std::size_t textRoom(const ConfigurationAreaDescription& area)
{
    // One 512-byte block leaves 512 - 16 - 2 = 494 bytes. With zero blocks the unsigned
    // subtraction wraps to a huge size, so callers can't rely on the result then.
    return std::size_t{area.blocks} * BLOCK_BYTES - CONFIGURATION_TEXT_OFFSET - CONFIGURATION_SUM_BYTES;
}

void checkText(JsonFields& fields, const JsonPath& path, const std::string& text, const ConfigurationAreaDescription& area)
{
    if (text.size() > textRoom(area))
        fields.problem().report(path, "the text is longer than the " + std::to_string(textRoom(area)) +
                                          " bytes the configuration area holds");
}

// Each drive's place for the area and its own copy, against the controller's area.
void checkDrives(JsonFields& fields, const ControllerDescription& controller)
{
    const ConfigurationAreaDescription& area = controller.configurationArea;
    const JsonPath drives(fields.place(), "drives");
    for (std::size_t n = 0; n < controller.drives.size(); ++n) {
        const PhysicalDriveDescription& drive = controller.drives[n];
        const JsonPath driveAt(drives, n);
        const JsonPath copyAt(driveAt, COPY_FIELD);
        const std::optional<std::string>& copy = drive.conditions.configurationCopy;
        if (copy && !area.present) {
            fields.problem().report(copyAt, "the controller keeps no configurationArea");
            continue;
        }
        if (!area.present)
            continue;
        // Widened to 64 bits so that a large firstBlock can't wrap the sum. An area at block 100
        // with 50 blocks needs a drive of at least 150 whole blocks; ending exactly at the last
        // one is allowed.
        if (std::uint64_t{area.firstBlock} + area.blocks > drive.sizeBytes / BLOCK_BYTES)
            fields.problem().report(fields.pathOf(AREA_FIELD), "the area reaches past the end of drives[" + std::to_string(n) + "]");
        if (copy)
            checkText(fields, copyAt, *copy, area);
    }
}

} // namespace

void readConfigurationCopy(JsonFields& fields, DriveConditions& conditions)
{
    std::string copy;
    if (fields.text(COPY_FIELD, copy, false))
        conditions.configurationCopy = copy;
}

void writeConfigurationCopy(JsonTextWriter& out, const DriveConditions& conditions)
{
    // Tests the optional, not the text, so a copy held as an empty string is still written.
    if (conditions.configurationCopy)
        out.member(COPY_FIELD, *conditions.configurationCopy);
}

void readConfigurationArea(JsonFields& fields, ControllerDescription& controller)
{
    ConfigurationAreaDescription& area = controller.configurationArea;
    fields.object(AREA_FIELD, false, [&](JsonFields& read) {
        area.present = true;
        read.number("firstBlock", area.firstBlock, true);
        read.number("blocks", area.blocks, true, LARGEST_CONFIGURATION_AREA_BLOCKS);
        // The limit passed above is only an upper one, so zero is refused here.
        if (area.blocks == 0)
            read.problem().report(read.pathOf("blocks"), "expected 1 to " + std::to_string(LARGEST_CONFIGURATION_AREA_BLOCKS));
        readChoice(read, "signature", area.signature, false, {"NADR_RIS", "PELMOR", "TRIVANE"});
        // Needs blocks already read, and skips the length check at zero, where textRoom would
        // wrap.
        if (read.text("contents", area.contents, false) && area.blocks != 0)
            checkText(read, JsonPath(read.place(), "contents"), area.contents, area);
    });
    // Runs even without an area object, since a drive's copy is an error in just that case.
    checkDrives(fields, controller);
}

void writeConfigurationArea(JsonTextWriter& out, const ControllerDescription& controller)
{
    const ConfigurationAreaDescription& area = controller.configurationArea;
    if (!area.present)
        return;
    out.openObject(AREA_FIELD);
    out.member("firstBlock", area.firstBlock);
    out.member("blocks", area.blocks);
    out.member("signature", area.signature);
    out.memberIfAny("contents", area.contents);
    out.closeObject();
}

} // namespace Simulator
