#include "simulator/machine/ControllerSettingsFields.h"

#include "simulator/machine/MachineFileFields.h"

#include <algorithm>

namespace Simulator {

namespace {

using nlohmann::ordered_json;

constexpr unsigned LARGEST_TRANSFER_MODE = 10;
constexpr std::size_t LARGEST_PASSWORD = 4;

bool printableAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void readPassword(JsonFields& fields, std::string& password)
{
    if (fields.text("utilityPassword", password, false) && (password.size() > LARGEST_PASSWORD || !printableAscii(password)))
        fields.problem().report(fields.pathOf("utilityPassword"),
                                "expected at most " + std::to_string(LARGEST_PASSWORD) + " printable characters");
}

} // namespace

void readControllerSettings(JsonFields& fields, ControllerDescription& controller)
{
    ControllerSettings& settings = controller.settings;
    fields.object("settings", false, [&](JsonFields& read) {
        settings.present = true;
        read.number("forcedTransferMode", settings.forcedTransferMode, false, LARGEST_TRANSFER_MODE);
        readChoice(read, "forcedTransferWidth", settings.forcedTransferWidth, false, {"automatic", "narrow"});
        read.flag("automaticDriveSlamming", settings.automaticDriveSlamming);
        readChoice(read, "pathSelection", settings.pathSelection, false,
                   {PATH_SELECTION_METHODS[0], PATH_SELECTION_METHODS[1], PATH_SELECTION_METHODS[2],
                    PATH_SELECTION_METHODS[3], PATH_SELECTION_METHODS[4]});
        read.flag("driveWriteCache", settings.driveWriteCache);
        readPassword(read, settings.utilityPassword);
        readChoice(read, "nvramLoad", settings.nvramLoad, false, {"ok", "checksum error", "failed"});
    });
}

void writeControllerSettings(ordered_json& value, const ControllerDescription& controller)
{
    const ControllerSettings& settings = controller.settings;
    if (!settings.present)
        return;
    ordered_json& written = value["settings"];
    written = {{"forcedTransferMode", settings.forcedTransferMode},
               {"forcedTransferWidth", settings.forcedTransferWidth},
               {"automaticDriveSlamming", settings.automaticDriveSlamming},
               {"pathSelection", settings.pathSelection},
               {"driveWriteCache", settings.driveWriteCache}};
    if (!settings.utilityPassword.empty())
        written["utilityPassword"] = settings.utilityPassword;
    written["nvramLoad"] = settings.nvramLoad;
}

} // namespace Simulator
