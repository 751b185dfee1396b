#pragma once

#include <string>
#include <vector>

// Reading the small text files and directories of /proc, /sys and /dev through the host seam,
// as the drivers of the SCSI layer read them.
namespace HostText {

// The first line of a text file, at most 79 characters with its line end; false (and an empty
// line) when the file cannot be read or is empty.
bool firstLine(const std::string& path, std::string& line);
// The text with every line end turned into a blank and the blanks at its end removed.
std::string withoutLineEnds(std::string text);
// The decimal number at the start of the file's first line; -1 when there is none.
long long numberIn(const std::string& path);
// The entries of a directory but "." and "..", in alphabetical order; none when it cannot be
// read (then `listed` is false).
std::vector<std::string> entriesOf(const std::string& directory, bool* listed = nullptr);
// A name of a format with up to two %d.
std::string formatted(const char* format, int first, int second = 0);

} // namespace HostText
