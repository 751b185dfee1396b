#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

namespace E2E {

// A folder of the test's own that holds a copy of a machine file, and beside it the program's
// lock files, so that a run changes neither the machine file it starts from nor another test's
// locks.
class MachineCopy {
public:
    explicit MachineCopy(const std::string& stem) : m_folder(stem) {}

    // The program with these arguments on a fresh copy of the machine, with any further
    // environment entries.
    Launch onCopyOf(const std::string& machine, std::vector<std::string> arguments,
                    std::vector<std::string> environment = {}) const
    {
        const std::string copy = m_folder.file("machine.json");
        std::filesystem::copy_file(machine, copy, std::filesystem::copy_options::overwrite_existing);
        environment.push_back("REVEVAD_SIMULATION=" + copy);
        return Launch{std::move(arguments), std::move(environment)};
    }

    const TestSupport::TempDirectory& folder() const { return m_folder; }

private:
    TestSupport::TempDirectory m_folder;
};

// The name of a case whose whole output is compared with an expected file: the file's stem,
// its dashes made underscores.
template <class Case>
std::string expectedFileStem(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = std::filesystem::path(info.param.expected).stem().string();
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
}

} // namespace E2E
