#pragma once

#include <cstdio>
#include <string>

namespace LineEditor {

// Reads one line at the plain prompt (without line editing), without its line end. False at
// end of input or on a read error before any character. A line longer than the plain-prompt
// limit is read to its end and dropped: the too-long message is printed on standard output
// and the line comes back empty, so the session carries on. The program's output is flushed
// first, so the prompt shows before the line is awaited.
bool readPlainLine(std::FILE* input, std::string& line);

} // namespace LineEditor
