/*
 * Shows the serial-output logs of the machine's controllers as files of the simulated tree, in a
 * folder that is added even when no controller has logs.
 */
#include "simulator/host/SerialOutputLogFiles.h"

namespace Simulator {

namespace {

// The agent keeps its logs readable by root only.
constexpr mode_t LOG_MODE = 0400;

std::string fileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

void addSerialOutputLogFiles(FileTree& tree, const Machine& machine)
{
    tree.addDirectory(SERIAL_OUTPUT_FOLDER);
    for (const ControllerDescription& controller : machine.controllers) {
        if (!controller.serialOutputLogs)
            continue;
        // Current and old log are independent, so slot 3 may have "slot.3.old" without "slot.3"; a
        // log with no lines still gives an empty file.
        const std::string name = std::string(SERIAL_OUTPUT_FOLDER) + "/slot." + std::to_string(controller.slot);
        if (controller.serialOutputLogs->current)
            tree.addFile(name, fileText(*controller.serialOutputLogs->current), LOG_MODE);
        if (controller.serialOutputLogs->old)
            tree.addFile(name + ".old", fileText(*controller.serialOutputLogs->old), LOG_MODE);
    }
}

} // namespace Simulator
