#include "transport/LibraryLocation.h"

#include "platform/Host.h"

#include <array>
#include <filesystem>

namespace {

constexpr const char* RUNNING_PROGRAM_LINK = "/proc/self/exe";
constexpr std::size_t PATH_CAPACITY = 4096;

// The directory of the running program, or an empty path.
std::filesystem::path programDirectory()
{
    std::array<char, PATH_CAPACITY> text{};
    const ssize_t length = Platform::host().readlink(RUNNING_PROGRAM_LINK, text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size())
        return {};
    const std::filesystem::path program(std::string(text.data(), static_cast<std::size_t>(length)));
    if (!program.is_absolute())
        return {};
    return program.parent_path();
}

} // namespace

namespace LibraryLocation {

std::vector<std::string> candidatePaths()
{
    const std::filesystem::path directory = programDirectory();
    if (directory.empty())
        return {};
    std::vector<std::string> paths;
    for (const char* relative : LIBRARY_DIRECTORIES) {
        paths.push_back((directory / relative / LIBRARY_FILE_NAME).lexically_normal().string());
    }
    return paths;
}

} // namespace LibraryLocation
