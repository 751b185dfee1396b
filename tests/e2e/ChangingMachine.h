#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "StovaneProcess.h"
#include "support/RefusalTexts.h"
#include "support/TempDirectory.h"

namespace E2E {

// The refusal of an operation that the device does not offer.
using TestSupport::UNSUPPORTED;

// The same refusal for an operation that the device lists as unavailable, with its reason.
inline std::string unsupportedBecause(const std::string& reason)
{
    return UNSUPPORTED.substr(0, UNSUPPORTED.size() - 1) + "Reason: " + reason + "\n\n";
}

// The refusal of a command that needs the forced flag.
using TestSupport::FORCED_REFUSAL;

// The machine file as JSON, without the moments its background transformations were asked
// for, which follow the clock.
inline nlohmann::json withoutStartTimes(const std::string& machineText)
{
    nlohmann::json machine = nlohmann::json::parse(machineText);
    for (nlohmann::json& controller : machine["controllers"]) {
        for (nlohmann::json& array : controller["arrays"]) {
            for (nlohmann::json& logicalDrive : array["logicalDrives"]) {
                if (logicalDrive.contains("transformation")) {
                    logicalDrive["transformation"].erase("startedAt");
                }
            }
        }
    }
    return machine;
}

// A copy of a machine file that the runs of one test change in turn, with the program's lock
// files beside it.
class ChangingMachine {
public:
    ChangingMachine(const std::string& source, const std::string& stem) : m_folder(stem)
    {
        std::filesystem::copy_file(source, machine());
    }

    std::string machine() const { return m_folder.file("machine.json"); }
    std::string machineText() const { return contentOf(machine()); }
    // A file beside the machine file.
    std::string beside(const std::string& name) const { return m_folder.file(name); }

    Launch launch(const std::string& commands) const
    {
        return Launch{{commands}, {"REVEVAD_SIMULATION=" + machine()}};
    }
    RunResult stovane(const std::string& commands) const { return run(launch(commands)); }

    // Lets the time of every background transformation of the machine pass, as if the
    // controller had run them to their end: each one started at the clock's beginning and
    // none is held at a percent.
    void finishTransformations() const
    {
        std::string text = machineText();
        text = std::regex_replace(text, std::regex(R"("startedAt":\s*[0-9]+)"), R"("startedAt": 0)");
        text = std::regex_replace(text, std::regex(R"(,\s*"percent":\s*[0-9]+)"), "");
        std::ofstream(machine(), std::ios::trunc) << text;
    }

private:
    TestSupport::TempDirectory m_folder;
};

} // namespace E2E
