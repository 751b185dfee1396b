/*
 * Takes one line character by character from a C stream for prompts without line editing, holding
 * only a bounded part of it.
 */
#include "cli/lineeditor/PlainLineReader.h"

#include "cli/grammar/CommandLineLimits.h"
#include "cli/lineeditor/ProgramOutput.h"

namespace LineEditor {

bool readPlainLine(std::FILE* input, std::string& line)
{
    LineEditor::ProgramOutput::flush();
    line.clear();
    bool readAny = false;
    bool tooLong = false;
    for (int c = std::fgetc(input); c != EOF; c = std::fgetc(input)) {
        readAny = true;
        if (c == '\n') {
            break;
        }
        // A line of exactly the limit is accepted; it takes one further character before the line
        // end to set tooLong.
        if (line.size() == Grammar::MAX_PLAIN_LINE_LENGTH) {
            tooLong = true;
        } else {
            line += static_cast<char>(c);
        }
    }
    if (tooLong) {
        line.clear();
        std::fputs(Grammar::LINE_TOO_LONG_MESSAGE, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return readAny;
}

} // namespace LineEditor
