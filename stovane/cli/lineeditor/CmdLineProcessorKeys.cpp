/*
 * Turns input bytes into key codes. Get_Key reads through Get_Character, which takes a pushed-back
 * character first, then the script file, then the terminal, and hands an escape byte on to
 * decodeEscape and decodeSequence. The state for doubled keys is shared by the whole process, not
 * held per editor, so a caller that wants to forget a first TAB or escape pair calls Get_Key with
 * reset set.
 */
#include "cli/lineeditor/CmdLineProcessor.h"

#include "cli/lineeditor/KeyCodes.h"
#include "cli/lineeditor/LineEditorSupport.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/select.h>
#include <unistd.h>

namespace {

// The double-key state of Get_Key: 1 right after a TAB or escape pair, 2 on the key after
// it, 0 otherwise; the doubled key is the TAB or escape pair that set it.
int keyState = 0;
std::int32_t doubledKey = 0;

constexpr long ESCAPE_WAIT_MICROSECONDS = 10;
constexpr const char* SCRIPT_READ_ERROR = "Error: Could not read from script file.";

struct EscapeSequence {
    std::string_view tail; // the bytes after ESC [
    std::int32_t code;
};

// No tail is the beginning of another, so a full match can be returned at once without waiting for
// more bytes. A new entry must keep this true.
constexpr std::array<EscapeSequence, 22> ESCAPE_SEQUENCES = {{
    {"A", LineEditor::KeyCode::UP},
    {"B", LineEditor::KeyCode::DOWN},
    {"C", LineEditor::KeyCode::RIGHT},
    {"D", LineEditor::KeyCode::LEFT},
    {"1~", LineEditor::KeyCode::HOME},
    {"2~", LineEditor::KeyCode::INSERT},
    {"3~", LineEditor::KeyCode::DELETE_KEY},
    {"4~", LineEditor::KeyCode::END},
    {"5~", LineEditor::KeyCode::PAGE_UP},
    {"6~", LineEditor::KeyCode::PAGE_DOWN},
    {"11~", LineEditor::KeyCode::functionKey(1)},
    {"12~", LineEditor::KeyCode::functionKey(2)},
    {"13~", LineEditor::KeyCode::functionKey(3)},
    {"14~", LineEditor::KeyCode::functionKey(4)},
    {"15~", LineEditor::KeyCode::functionKey(5)},
    {"17~", LineEditor::KeyCode::functionKey(6)},
    {"18~", LineEditor::KeyCode::functionKey(7)},
    {"19~", LineEditor::KeyCode::functionKey(8)},
    {"20~", LineEditor::KeyCode::functionKey(9)},
    {"21~", LineEditor::KeyCode::functionKey(10)},
    {"23~", LineEditor::KeyCode::functionKey(11)},
    {"24~", LineEditor::KeyCode::functionKey(12)},
}};

bool inputWithinWait()
{
    // select overwrites the set and may change the timeout, so both are built afresh on each call.
    // End of input also counts as readable; the read that follows then reports it as NONE.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    timeval wait{0, ESCAPE_WAIT_MICROSECONDS};
    return select(STDIN_FILENO + 1, &readable, nullptr, nullptr, &wait) > 0;
}

std::int32_t readTerminalByte()
{
    // Unsigned, so that byte 255 is returned as 255 and not as -1, which is NONE.
    unsigned char byte = 0;
    ssize_t count = 0;
    do {
        count = read(STDIN_FILENO, &byte, 1);
    } while (count < 0 && errno == EINTR);
    return count == 1 ? static_cast<std::int32_t>(byte) : LineEditor::KeyCode::NONE;
}

// A script file gives its bytes, then a carriage return on every later call.
std::int32_t readRunFileByte()
{
    const int c = std::fgetc(RunFile);
    if (c != EOF) {
        return c;
    }
    if (std::ferror(RunFile) != 0) {
        LineEditor::write(SCRIPT_READ_ERROR);
        LineEditor::write('\n');
        LineEditor::flush();
        // The terminal settings outlive the process, so they must be put back before exit.
        CmdLineProcessor::Restore_Terminal();
        std::exit(1);
    }
    return LineEditor::KeyCode::CARRIAGE_RETURN;
}

// The code of a TAB or an escape pair: the double code when the same key came just before.
std::int32_t pairedKey(std::int32_t key, std::int32_t doubleCode)
{
    // The state stays 2 after a double, and the next Get_Key clears it. Four TABs in a row
    // therefore give TAB, DOUBLE_TAB, TAB, DOUBLE_TAB. A different pair key in second place starts
    // a new pair of its own.
    if (keyState == 2 && doubledKey == key) {
        return doubleCode;
    }
    doubledKey = key;
    keyState = 1;
    return key;
}

bool isSequencePrefix(std::string_view tail)
{
    for (const EscapeSequence& sequence : ESCAPE_SEQUENCES) {
        if (sequence.tail.starts_with(tail)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::int32_t CmdLineProcessor::Get_Character(bool block)
{
    // -1 marks the slot as empty, so a saved character is handed out once and goes ahead of any
    // other source.
    if (savedcharacter != -1) {
        const std::int32_t c = savedcharacter;
        savedcharacter = -1;
        return c;
    }
    if (RunFile != nullptr) {
        return readRunFileByte();
    }
    if (!block && !inputWithinWait()) {
        return LineEditor::KeyCode::NONE;
    }
    return readTerminalByte();
}

std::int32_t CmdLineProcessor::Get_Key(bool reset)
{
    if (reset) {
        keyState = 0;
        doubledKey = 0;
        return 0;
    }
    // The state has to advance before the read: a first key left it at 1, and pairedKey accepts a
    // double only at 2. A plain key in between uses up the 2, so TAB, a, TAB gives two single
    // TABs.
    if (keyState == 2) {
        keyState = 0;
        doubledKey = 0;
    } else if (keyState == 1) {
        keyState = 2;
    }
    const std::int32_t c = Get_Character(true);
    if (c == LineEditor::KeyCode::TAB) {
        return pairedKey(LineEditor::KeyCode::TAB, LineEditor::KeyCode::DOUBLE_TAB);
    }
    if (c == LineEditor::KeyCode::ESCAPE) {
        return decodeEscape();
    }
    return c;
}

std::int32_t CmdLineProcessor::decodeEscape()
{
    // Does not block on the terminal, so a lone escape byte ends here as NONE and becomes
    // UNRECOGNISED with a bell. Any other byte that is neither escape nor '[' is consumed as well.
    const std::int32_t next = Get_Character(false);
    if (next == LineEditor::KeyCode::ESCAPE) {
        return pairedKey(LineEditor::KeyCode::ESCAPE, LineEditor::KeyCode::DOUBLE_ESCAPE);
    }
    if (next == '[') {
        return decodeSequence();
    }
    return unrecognisedSequence();
}

std::int32_t CmdLineProcessor::decodeSequence()
{
    std::string tail;
    for (;;) {
        const std::int32_t c = Get_Character(false);
        if (c == LineEditor::KeyCode::NONE) {
            return unrecognisedSequence();
        }
        tail += static_cast<char>(c);
        for (const EscapeSequence& sequence : ESCAPE_SEQUENCES) {
            if (sequence.tail == tail) {
                return sequence.code;
            }
        }
        // Stops as soon as no entry can still match, which also bounds the loop. "15~" passes
        // through "1" and "15" and gives F5, -105; "16" fails at its second byte, and a following
        // "~" is left for the next read.
        if (!isSequencePrefix(tail)) {
            return unrecognisedSequence();
        }
    }
}

std::int32_t CmdLineProcessor::unrecognisedSequence() const
{
    ringBell();
    return LineEditor::KeyCode::UNRECOGNISED;
}
