// The table of layers (cmake/FolderLayers.txt) orders the shell's own folders and holds the
// folders the include check reads; this test walks the whole tree instead, so that the parts the
// table does not hold (libtrsimgr/) cannot reach up into the shell either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = SHELL_SOURCE_ROOT;

// The parts of the tree that may include the shell: the shell, the program's entry, the
// tests and the benchmarks. Build trees and hidden folders hold no sources of the project.
bool mayIncludeTheShell(const fs::path& relative)
{
    static const std::vector<fs::path> ABOVE = {"stovane/cli", "stovane/main.cpp", "tests", "bench"};
    for (const fs::path& part : ABOVE) {
        if (std::mismatch(part.begin(), part.end(), relative.begin(), relative.end()).first == part.end()) {
            return true;
        }
    }
    return false;
}

bool isBuildOrHidden(const fs::path& relative)
{
    const std::string first = relative.begin()->string();
    return first.rfind("build", 0) == 0 || first.rfind(".", 0) == 0;
}

bool isSource(const fs::path& path)
{
    return path.extension() == ".h" || path.extension() == ".cpp";
}

TEST(ShellLayers, NothingBelowTheShellIncludesIt)
{
    static const std::regex SHELL_INCLUDE(R"(^\s*#\s*include\s*"(stovane/)?cli/)");
    for (auto it = fs::recursive_directory_iterator(SOURCE_ROOT); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), SOURCE_ROOT);
        if (isBuildOrHidden(relative) || mayIncludeTheShell(relative)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !isSource(it->path())) {
            continue;
        }
        std::ifstream in(it->path());
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_FALSE(line.find("include") != std::string::npos && std::regex_search(line, SHELL_INCLUDE))
                << relative << ": " << line;
        }
    }
}

} // namespace
