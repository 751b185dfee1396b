/*
 * Reads and writes a controller's `settings` object, with the choices and limits of each member
 * checked on the way in. One member crosses over to another object: a drive write cache given here
 * is merged into the tuning, so it is the tuning's writer that puts it back in the file. The
 * tuning therefore has to be read first, and the settings writer leaves that member out.
 */
#include "simulator/machine/ControllerSettingsFields.h"

#include "simulator/machine/ControllerTuningFields.h"
#include "simulator/machine/MachineFileFields.h"
#include "simulator/machine/JsonTextWriter.h"

#include <algorithm>

namespace Simulator {

namespace {

constexpr unsigned LARGEST_TRANSFER_MODE = 10;
constexpr std::size_t LARGEST_PASSWORD = 4;

bool printableAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void readPassword(JsonFields& fields, std::string& password)
{
    // The limit counts bytes: "1234" is accepted and "12345" is reported. An empty password passes
    // and is later left out by memberIfAny.
    if (fields.text("utilityPassword", password, false) && (password.size() > LARGEST_PASSWORD || !printableAscii(password)))
        fields.problem().report(fields.pathOf("utilityPassword"),
                                "expected at most " + std::to_string(LARGEST_PASSWORD) + " printable characters");
}

} // namespace

void readControllerSettings(JsonFields& fields, ControllerDescription& controller)
{
    ControllerSettings& settings = controller.settings;
    fields.object("settings", false, [&](JsonFields& read) {
        // Set by the object itself, whatever it contains, so an empty `settings` object is also
        // written back, then with its default values spelled out.
        settings.present = true;
        read.number("forcedTransferMode", settings.forcedTransferMode, false, LARGEST_TRANSFER_MODE);
        readChoice(read, "forcedTransferWidth", settings.forcedTransferWidth, false, {"automatic", "narrow"});
        read.flag("automaticDriveSlamming", settings.automaticDriveSlamming);
        readChoice(read, "pathSelection", settings.pathSelection, false,
                   {PATH_SELECTION_METHODS[0], PATH_SELECTION_METHODS[1], PATH_SELECTION_METHODS[2],
                    PATH_SELECTION_METHODS[3], PATH_SELECTION_METHODS[4]});
        // The drives' write cache has one home, the tuning: a file of an earlier version that
        // gives it here too had it on when either said so.
        readDriveWriteCache(read, controller, controller.tuning.driveWriteCache);
        readPassword(read, settings.utilityPassword);
        readChoice(read, "nvramLoad", settings.nvramLoad, false, {"ok", "checksum error", "failed"});
    });
}

void writeControllerSettings(JsonTextWriter& out, const ControllerDescription& controller)
{
    const ControllerSettings& settings = controller.settings;
    // Without the object nothing is written, and the reader's defaults give the same settings
    // again.
    if (!settings.present)
        return;
    out.openObject("settings");
    out.member("forcedTransferMode", settings.forcedTransferMode);
    out.member("forcedTransferWidth", settings.forcedTransferWidth);
    out.member("automaticDriveSlamming", settings.automaticDriveSlamming);
    out.member("pathSelection", settings.pathSelection);
    out.memberIfAny("utilityPassword", settings.utilityPassword);
    out.member("nvramLoad", settings.nvramLoad);
    out.closeObject();
}

} // namespace Simulator
