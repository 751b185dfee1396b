#pragma once

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

// A copy of a machine of machines/ (or of the machine file a full path names) with the given
// faults, in a folder of the test's own: the programs run on it as a user runs them, and the test
// reads back what they left.
namespace E2E {

class FaultyMachine {
public:
    // `change` alters the copy further before it is written.
    explicit FaultyMachine(const nlohmann::json& faults, const std::string& machineFile = "demo.json",
                           const std::function<void(nlohmann::json&)>& change = {})
    {
        const std::string source =
            machineFile.starts_with('/') ? machineFile : std::string(STOVANE_MACHINES) + "/" + machineFile;
        nlohmann::json machine = nlohmann::json::parse(contentOf(source));
        machine["faults"] = faults;
        if (change) {
            change(machine);
        }
        std::ofstream(file()) << machine.dump(2) << "\n";
        m_before = contentOf(file());
    }

    RunResult stovane(const std::string& commands) const
    {
        return run(Launch{{commands}, {"REVEVAD_SIMULATION=" + file()}});
    }
    std::string file() const { return m_folder.file("machine.json"); }
    // A file beside the machine file.
    std::string beside(const std::string& name) const { return m_folder.file(name); }
    bool unchanged() const { return contentOf(file()) == m_before; }
    nlohmann::json machine() const { return nlohmann::json::parse(contentOf(file())); }

private:
    TestSupport::TempDirectory m_folder{"stovane-faults"};
    std::string m_before;
};

} // namespace E2E
