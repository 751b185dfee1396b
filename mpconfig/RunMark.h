#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace Kelvat {

// A run marks what it holds in a folder with a mark file of that folder, named with this
// prefix and kept locked (flock) for as long as the run lives. Each line of the mark names one
// thing the run made in the folder: "f" for a file or "d" for a folder, its device and inode
// numbers, and its name, a folder's name followed by the names of the files the run puts in
// it, each after a '/' (no name can hold one). A mark that nobody holds locked is stale.
inline constexpr char runMarkPrefix[] = ".kelvatRun.";

struct RunMarkEntry {
    bool folder = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    std::vector<std::string> members;
};

// The mark's line for an entry, its line end included.
std::string run_mark_line(const RunMarkEntry& entry);
// The entry of one line (without its line end); none for a line that is not one, or whose
// names are empty, "." or "..".
std::optional<RunMarkEntry> parse_run_mark_line(std::string_view line);

// True when both describe the same file: a mark names what a run made by these two numbers.
inline bool same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace Kelvat
