/*
 * Keeps the terminal's picture of an edited line in step with the string that holds it. An edit
 * changes the string first, echoes the tail from the edit point, then walks the cursor back with
 * backspaces. Positions are indexes into the line, without the prompt, and the caller has to keep
 * the returned one as the new cursor position.
 */
#include "cli/lineeditor/CmdLineProcessor.h"

#include "cli/grammar/CommandLineLimits.h"
#include "cli/lineeditor/LineEditorSupport.h"

using LineEditor::lengthOf;
using LineEditor::echo;
using LineEditor::write;

namespace {

constexpr char BLANK = ' ';
constexpr char BACKSPACE_CHARACTER = '\b';

void stepBack(bool erase)
{
    write(BACKSPACE_CHARACTER);
    if (erase) {
        write(BLANK);
        write(BACKSPACE_CHARACTER);
    }
}

// Echoes the line from `from` while the index stays below `end` and at most MAX_ECHO_INDEX;
// returns the number of characters echoed.
std::int32_t echoFrom(const std::string& line, std::int32_t from, std::int32_t end)
{
    std::int32_t index = from;
    while (index < end && index < lengthOf(line) && index <= Grammar::MAX_ECHO_INDEX) {
        echo(line[static_cast<std::size_t>(index)]);
        ++index;
    }
    return index - from;
}

} // namespace

std::int32_t CmdLineProcessor::Move_Cursor(const std::string& line, std::int32_t from, std::int32_t to, bool erase)
{
    if (to == from) {
        return to;
    }
    const std::int32_t width = Get_Terminal_Width();
    // Arriving at the width column redraws the start of the line after the prompt.
    const std::int32_t steps = to == width ? to : from - to;
    for (std::int32_t i = 0; i < steps; ++i) {
        stepBack(erase);
    }
    if (to == width) {
        write(Prompt);
        echo(std::string_view(line).substr(0, static_cast<std::size_t>(width)));
    }
    return to;
}

// Goes one column at a time so that Move_Cursor sees each position passed and can redraw when one
// equals the width; a single jump would miss it.
void CmdLineProcessor::moveBackInSteps(const std::string& line, std::int32_t from, std::int32_t count)
{
    for (std::int32_t position = from; position > from - count; --position) {
        Move_Cursor(line, position, position - 1, false);
    }
}

std::int32_t CmdLineProcessor::Insert_Character(std::int32_t position, char character, std::string& line)
{
    // A position equal to the length appends; beyond it, insert throws. Putting 'c' at 2 in "abd"
    // echoes "cd", steps back from 4 to 3 and returns 3.
    line.insert(static_cast<std::size_t>(position), 1, character);
    const std::int32_t width = Get_Terminal_Width();
    const std::int32_t end = position < width ? width : lengthOf(line);
    const std::int32_t echoed = echoFrom(line, position, end);
    if (echoed > 1) {
        moveBackInSteps(line, position + echoed, echoed - 1);
    }
    return position + 1;
}

std::int32_t CmdLineProcessor::Delete_Character(std::int32_t position, std::string& line)
{
    line.erase(static_cast<std::size_t>(position), 1);
    const std::int32_t width = Get_Terminal_Width();
    const bool beforeWidth = position < width;
    const std::int32_t echoed = echoFrom(line, position, beforeWidth ? width : lengthOf(line));
    // The line is one shorter now, so the blank covers its old last character. Deleting at 1 in
    // "abcd" echoes "cd", writes the blank and goes back from 4 to 1.
    write(BLANK);
    const std::int32_t back = beforeWidth && lengthOf(line) > width ? echoed : echoed + 1;
    moveBackInSteps(line, position + echoed + 1, back);
    return position;
}

std::int32_t CmdLineProcessor::Word_Right(std::int32_t position, const std::string& line)
{
    // The walk ends on the last character, not after it, and an empty line gives -1, so nothing
    // moves. Echoing is what moves the cursor: from 0 in "show all" it stops at 5.
    const std::int32_t last = lengthOf(line) - 1;
    std::int32_t index = position;
    while (index < last && line[static_cast<std::size_t>(index)] != BLANK) {
        echo(line[static_cast<std::size_t>(index++)]);
    }
    while (index < last && line[static_cast<std::size_t>(index)] == BLANK) {
        echo(line[static_cast<std::size_t>(index++)]);
    }
    return index;
}

std::int32_t CmdLineProcessor::Word_Left(std::int32_t position, const std::string& line)
{
    std::int32_t index = position;
    while (index > 0 && line[static_cast<std::size_t>(index - 1)] == BLANK) {
        --index;
    }
    while (index > 0 && line[static_cast<std::size_t>(index - 1)] != BLANK) {
        --index;
    }
    return Move_Cursor(line, position, index, false);
}
