#include "cli/lineeditor/CmdLineProcessor.h"

#include "cli/grammar/CommandLineLimits.h"
#include "cli/grammar/TextCase.h"
#include "cli/lineeditor/KeyCodes.h"
#include "cli/lineeditor/LineEditorSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using LineEditor::lengthOf;
using LineEditor::write;
using LineEditor::echo;
using LineEditor::writeRange;

const char* Prompt = "=> ";
std::int32_t savedcharacter = -1;
std::FILE* RunFile = nullptr;
bool Done = false;
bool bDoCmdLineHistory = true;
bool bDoBeep = true;
CmdTreeNode* current_command = nullptr;

CmdLineProcessor CurrentCommandLine;

namespace {

constexpr char BLANK = ' ';
constexpr char BACKSPACE_CHARACTER = '\b';
constexpr char COMMENT_MARK = '#';

bool isPrintable(std::int32_t key)
{
    return key >= 0x20 && key < 0x7f;
}

// NUL and the bytes above 127 go into the line as typed, as the plain prompt and the program's
// arguments take them: the command then refuses what it cannot use, instead of running what
// would be left once they were dropped.
bool isUnshownByte(std::int32_t key)
{
    return key == LineEditor::KeyCode::NUL || (key > 0x7f && key <= 0xff);
}

} // namespace

CmdLineProcessor::CmdLineProcessor()
{
    Create_Root();
}

CmdLineProcessor::~CmdLineProcessor() = default;

void CmdLineProcessor::Set_Beep(bool beep)
{
    m_beep = beep;
}

void CmdLineProcessor::ringBell() const
{
    if (m_beep) {
        write(BELL);
        LineEditor::flush();
    }
}

std::string CmdLineProcessor::Read_Line()
{
    m_line.clear();
    m_lineCopy.clear();
    m_words.clear();
    m_quoted.clear();
    EditState state{0, m_historyIndex};
    write(Prompt);
    LineEditor::flush();
    for (;;) {
        const std::int32_t key = Get_Key(false);
        if (Done) {
            savedcharacter = key;
            return m_line;
        }
        const KeyOutcome outcome = handleKey(key, state);
        LineEditor::flush();
        if (outcome == KeyOutcome::Enter) {
            write('\n');
            LineEditor::flush();
        }
        // The whole line counts, not the cursor: text inserted before the end grows it too.
        if (lengthOf(m_line) > Grammar::MAX_EDITOR_LINE_LENGTH) {
            return rejectLongLine(outcome != KeyOutcome::Enter);
        }
        if (outcome == KeyOutcome::Enter) {
            return acceptLine();
        }
    }
}

CmdLineProcessor::KeyOutcome CmdLineProcessor::handleKey(std::int32_t key, EditState& state)
{
    if (isPrintable(key) || isUnshownByte(key)) {
        state.cursor = Insert_Character(state.cursor, static_cast<char>(key), m_line);
        return KeyOutcome::Continue;
    }
    if (isCursorKey(key)) {
        handleCursorKey(key, state);
        return KeyOutcome::Continue;
    }
    switch (key) {
    case LineEditor::KeyCode::LINE_FEED:
    case LineEditor::KeyCode::CARRIAGE_RETURN:
        return KeyOutcome::Enter;
    case LineEditor::KeyCode::BACKSPACE:
    case LineEditor::KeyCode::DEL:
        eraseBeforeCursor(state);
        break;
    case LineEditor::KeyCode::CTRL_C:
    case LineEditor::KeyCode::CTRL_U:
    case LineEditor::KeyCode::DOUBLE_ESCAPE:
        clearLine(state);
        break;
    case LineEditor::KeyCode::TAB:
        completeLine(state);
        break;
    case LineEditor::KeyCode::DOUBLE_TAB:
        listOptions(state);
        break;
    case LineEditor::KeyCode::F1:
        showHelp(state);
        break;
    case LineEditor::KeyCode::UP:
    case LineEditor::KeyCode::F3:
        historyBack(state);
        break;
    case LineEditor::KeyCode::DOWN:
        historyForward(state);
        break;
    case LineEditor::KeyCode::NONE:
        // A last line without a line end still runs; the next read ends the process.
        if (!m_line.empty()) {
            return KeyOutcome::Enter;
        }
        Restore_Terminal();
        std::exit(0);
    default:
        ringBell();
        break;
    }
    return KeyOutcome::Continue;
}

bool CmdLineProcessor::isCursorKey(std::int32_t key) const
{
    return key == LineEditor::KeyCode::LEFT || key == LineEditor::KeyCode::RIGHT || key == LineEditor::KeyCode::HOME || key == LineEditor::KeyCode::END ||
           key == LineEditor::KeyCode::DELETE_KEY || key == LineEditor::KeyCode::INSERT;
}

void CmdLineProcessor::handleCursorKey(std::int32_t key, EditState& state)
{
    std::int32_t& p = state.cursor;
    const std::int32_t length = lengthOf(m_line);
    const bool atStart = p == 0;
    const bool atEnd = p == length;
    if (key == LineEditor::KeyCode::INSERT) {
        Insert_Character(p, BLANK, m_line);
        write(BACKSPACE_CHARACTER);
    } else if ((key == LineEditor::KeyCode::LEFT || key == LineEditor::KeyCode::HOME) && atStart) {
        ringBell();
    } else if (key == LineEditor::KeyCode::LEFT) {
        p = Move_Cursor(m_line, p, p - 1, false);
    } else if (key == LineEditor::KeyCode::HOME) {
        p = Move_Cursor(m_line, p, 0, false);
    } else if (atEnd) {
        ringBell();
    } else if (key == LineEditor::KeyCode::RIGHT) {
        echo(m_line[static_cast<std::size_t>(p)]);
        ++p;
    } else if (key == LineEditor::KeyCode::END) {
        writeRange(m_line, p, length);
        p = length;
    } else {
        p = Delete_Character(p, m_line);
    }
}

void CmdLineProcessor::eraseBeforeCursor(EditState& state)
{
    if (state.cursor == 0) {
        return;
    }
    write(BACKSPACE_CHARACTER);
    state.cursor = Delete_Character(state.cursor - 1, m_line);
}

void CmdLineProcessor::clearLine(EditState& state)
{
    writeRange(m_line, state.cursor, lengthOf(m_line));
    state.cursor = lengthOf(m_line);
    while (state.cursor != 0) {
        eraseBeforeCursor(state);
    }
    state.browse = m_historyIndex;
}

void CmdLineProcessor::completeLine(EditState& state)
{
    if (Complete_Line(m_line, nullptr) < 1) {
        return;
    }
    Move_Cursor(m_line, state.cursor, 0, true);
    echo(m_line);
    state.cursor = lengthOf(m_line);
}

void CmdLineProcessor::listOptions(EditState& state)
{
    const std::string before = m_line;
    std::int32_t cursor = state.cursor;
    if (Display_Options(m_line, &cursor)) {
        write(Prompt);
        echo(m_line);
        state.cursor = lengthOf(m_line);
        return;
    }
    if (cursor == lengthOf(m_line) && m_line == before) {
        return;
    }
    Move_Cursor(m_line, state.cursor, 0, true);
    echo(m_line);
    Move_Cursor(m_line, lengthOf(m_line), cursor, false);
    state.cursor = cursor;
}

void CmdLineProcessor::showHelp(EditState& state)
{
    std::int32_t cursor = state.cursor;
    writeRange(m_line, state.cursor, lengthOf(m_line));
    Move_Cursor(m_line, lengthOf(m_line), 0, true);
    Move_Cursor(m_line, static_cast<std::int32_t>(std::strlen(Prompt)), 0, true);
    if (Display_Help(m_line)) {
        cursor = lengthOf(m_line);
    }
    // Completion may have shortened the line (runs of blanks become one).
    cursor = std::min(cursor, lengthOf(m_line));
    write(Prompt);
    echo(m_line);
    Move_Cursor(m_line, lengthOf(m_line), cursor, false);
    state.cursor = cursor;
}

void CmdLineProcessor::historyBack(EditState& state)
{
    if (state.browse == 0) {
        ringBell();
        return;
    }
    showHistoryEntry(state, state.browse - 1);
}

void CmdLineProcessor::historyForward(EditState& state)
{
    if (state.browse == m_historyIndex) {
        return;
    }
    showHistoryEntry(state, state.browse + 1);
}

void CmdLineProcessor::showHistoryEntry(EditState& state, std::int32_t entry)
{
    const std::int32_t length = lengthOf(m_line);
    writeRange(m_line, state.cursor, length);
    if (length > Get_Terminal_Width()) {
        write('\n');
        write(Prompt);
    } else {
        Move_Cursor(m_line, length, 0, true);
    }
    state.browse = entry;
    m_line = m_history[static_cast<std::size_t>(entry)];
    echo(m_line);
    state.cursor = lengthOf(m_line);
}

// The whole line is refused: what is still to come of it, up to its line end, is read and
// dropped, so that no tail of a pasted line runs as a command of its own.
std::string CmdLineProcessor::rejectLongLine(bool restToCome)
{
    ringBell();
    write('\n');
    write(Grammar::LINE_TOO_LONG_MESSAGE);
    LineEditor::flush();
    while (restToCome) {
        const std::int32_t key = Get_Key(false);
        restToCome = key != LineEditor::KeyCode::LINE_FEED && key != LineEditor::KeyCode::CARRIAGE_RETURN && key != LineEditor::KeyCode::NONE;
    }
    m_line.clear();
    return m_line;
}

std::string CmdLineProcessor::acceptLine()
{
    if (!m_history.empty()) {
        const std::int32_t previous = m_historyIndex > 0 ? m_historyIndex - 1 : static_cast<std::int32_t>(m_history.size()) - 1;
        if (m_history[static_cast<std::size_t>(previous)] == m_line) {
            if (!m_line.empty()) {
                Split_Line();
            }
            return m_line;
        }
    }
    if (m_line.empty()) {
        return m_line;
    }
    // A comment is split (to no words) but not stored.
    if (m_line.front() != COMMENT_MARK) {
        if (m_history.empty()) {
            m_history.emplace_back();
        }
        m_history.insert(m_history.end() - 1, m_line);
        ++m_historyIndex;
    }
    Split_Line();
    return m_line;
}

void CmdLineProcessor::Split_Line()
{
    m_wordCount = 0;
    m_lineCopy = m_line;
    m_words.clear();
    m_quoted.clear();
    if (m_lineCopy.empty() || m_lineCopy.front() == COMMENT_MARK) {
        return;
    }
    std::string word;
    bool inQuotes = false;
    bool quoted = false;
    for (const char c : m_lineCopy) {
        if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (c == BLANK && !inQuotes) {
            addWord(std::move(word), quoted);
            word.clear();
            quoted = false;
        } else {
            word += c;
        }
    }
    addWord(std::move(word), quoted);
}

void CmdLineProcessor::addWord(std::string word, bool quoted)
{
    if (!quoted) {
        To_Lower(word);
    }
    m_words.push_back(std::move(word));
    m_quoted.push_back(quoted ? 1 : 0);
    ++m_wordCount;
}

void CmdLineProcessor::To_Lower(std::string& text)
{
    text = Grammar::toLowerAscii(std::move(text));
}

void CmdLineProcessor::To_Lower(char* text)
{
    for (; *text != '\0'; ++text) {
        *text = Grammar::toLowerAscii(*text);
    }
}

void CmdLineProcessor::To_Upper(std::string& text)
{
    text = Grammar::toUpperAscii(std::move(text));
}

void CmdLineProcessor::To_Upper(char* text)
{
    for (; *text != '\0'; ++text) {
        *text = Grammar::toUpperAscii(*text);
    }
}
