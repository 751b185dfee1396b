#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = SHELL_SOURCE_ROOT;

// The shell's shared folders, lowest first: each may include the folders before it.
const std::vector<std::string> SHARED_FOLDERS = {"grammar", "lineeditor", "output", "facade",
                                                 "target",  "options",    "session"};

// The command families stand on all shared folders; these are the families each may include besides.
const std::map<std::string, std::set<std::string>> FAMILY_FOLDERS = {
    {"show", {}},
    {"create", {"show"}},
    {"delete", {"show"}},
    {"modify", {"show"}},
    {"arrays", {}},
    {"ldcache", {}},
    {"help", {}},
    {"diag", {}},
    {"install", {"show", "create", "delete", "modify", "arrays", "ldcache", "help", "diag"}},
};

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

std::set<std::string> allowedFor(const std::string& folder)
{
    std::set<std::string> allowed;
    for (const std::string& shared : SHARED_FOLDERS) {
        if (shared == folder) {
            return allowed;
        }
        allowed.insert(shared);
    }
    const auto family = FAMILY_FOLDERS.find(folder);
    if (family != FAMILY_FOLDERS.end()) {
        allowed.insert(family->second.begin(), family->second.end());
    }
    return allowed;
}

bool isKnownFolder(const std::string& folder)
{
    return FAMILY_FOLDERS.count(folder) != 0 ||
           std::find(SHARED_FOLDERS.begin(), SHARED_FOLDERS.end(), folder) != SHARED_FOLDERS.end();
}

bool isSource(const fs::path& path)
{
    return path.extension() == ".h" || path.extension() == ".cpp";
}

// The shell folder of every "cli/<folder>/..." include of the file.
std::vector<std::string> includedShellFolders(const fs::path& file)
{
    static const std::regex INCLUDE(R"(^\s*#\s*include\s*"cli/([^/"]+)/)");
    std::vector<std::string> folders;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (line.find("include") != std::string::npos && std::regex_search(line, match, INCLUDE)) {
            folders.push_back(match[1]);
        }
    }
    return folders;
}

std::vector<fs::path> sourcesBelow(const fs::path& folder)
{
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && isSource(entry.path())) {
            sources.push_back(entry.path());
        }
    }
    return sources;
}

TEST(ShellLayers, EveryShellFolderHasItsPlaceAndTheRootHoldsNoSource)
{
    for (const auto& entry : fs::directory_iterator(SOURCE_ROOT / "stovane/cli")) {
        if (entry.is_directory()) {
            EXPECT_TRUE(isKnownFolder(entry.path().filename().string())) << entry.path();
        } else {
            EXPECT_FALSE(isSource(entry.path())) << entry.path();
        }
    }
}

TEST(ShellLayers, ShellFoldersIncludeOnlyTheFoldersBelowThem)
{
    for (const auto& entry : fs::directory_iterator(SOURCE_ROOT / "stovane/cli")) {
        if (!entry.is_directory()) {
            continue;
        }
        const std::string folder = entry.path().filename().string();
        const std::set<std::string> allowed = allowedFor(folder);
        for (const fs::path& file : sourcesBelow(entry.path())) {
            for (const std::string& included : includedShellFolders(file)) {
                EXPECT_TRUE(included == folder || allowed.count(included) != 0)
                    << file << " includes cli/" << included << "/";
            }
        }
    }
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
