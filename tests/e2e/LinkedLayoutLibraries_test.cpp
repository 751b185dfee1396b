#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ElfImage.h"

// The linked-in layout, as a package ships it: its program and its library each carry the
// project's libraries in themselves, so that neither shares the other's copy of the platform
// (the host it simulates, its count of command lines). Neither needs a shared object the build
// makes.
namespace {

// The file names of the shared objects of the build tree, the project's own libraries among
// them: a needed library is named by its file name alone.
std::set<std::string> sharedObjectsOfTheBuild()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STOVANE_BUILD_ROOT)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (name.ends_with(".so") || name.find(".so.") != std::string::npos))
            names.insert(name);
    }
    return names;
}

std::vector<std::string> builtAmong(const std::vector<std::string>& needed)
{
    const std::set<std::string> built = sharedObjectsOfTheBuild();
    std::vector<std::string> found;
    for (const std::string& name : needed) {
        if (built.contains(name))
            found.push_back(name);
    }
    return found;
}

struct LinkedFile {
    const char* name;
    const char* path;
};

void PrintTo(const LinkedFile& file, std::ostream* out) { *out << file.name; }

const LinkedFile LINKED_FILES[] = {
    {"Program", LINKED_STOVANE_BINARY},
    {"Library", LINKED_TRSIMGR_LIBRARY},
};

class LinkedLayout : public ::testing::TestWithParam<LinkedFile> {};

TEST_P(LinkedLayout, NeedsNoSharedObjectTheBuildMakes)
{
    const std::vector<std::string> needed = E2E::ElfImage(GetParam().path).neededLibraries();
    ASSERT_FALSE(needed.empty()) << "the C library at least";
    EXPECT_EQ(builtAmong(needed), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LinkedLayoutLibraries, LinkedLayout, ::testing::ValuesIn(LINKED_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// The check sees the build's libraries where a program needs them: the ordinary program of a
// build of shared libraries does.
TEST(LinkedLayoutLibraries, TheProgramOfASharedBuildNeedsItsLibraries)
{
    if (std::filesystem::equivalent(STOVANE_BINARY, LINKED_STOVANE_BINARY))
        GTEST_SKIP() << "this build links its libraries into its programs";
    EXPECT_NE(builtAmong(E2E::ElfImage(STOVANE_BINARY).neededLibraries()), std::vector<std::string>{});
}

} // namespace
