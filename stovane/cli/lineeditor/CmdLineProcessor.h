#pragma once

#include "cli/grammar/Tokenizer.h"
#include "cli/lineeditor/CmdTreeNode.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The interactive shell's line editor on the raw terminal: it decodes keys and VT220/xterm
// escape sequences, echoes and redraws the line with plain characters, backspaces and blanks,
// keeps the history of accepted lines and offers completion and help from its command tree.
// Everything it prints goes straight to standard output.
class CmdLineProcessor {
public:
    CmdLineProcessor();
    ~CmdLineProcessor();
    CmdLineProcessor(const CmdLineProcessor&) = delete;
    CmdLineProcessor& operator=(const CmdLineProcessor&) = delete;

    void Set_Beep(bool beep);

    // Terminal modes of standard input. Set_Raw_Terminal saves the current attributes and
    // switches to raw input with output processing kept on; Restore_Terminal puts the saved
    // attributes back. Restore_Terminal is async-signal-safe, does nothing before the first
    // save, and may be called from the program's signal and exit paths.
    static void Set_Raw_Terminal();
    static void Restore_Terminal();
    // The column count of standard output minus 4 (80 columns when it cannot be learnt).
    static std::int32_t Get_Terminal_Width();

    // The next input byte (0 to 255), or -1 when there is none: end of input, a failed read, or,
    // when not blocking, no byte within 10 microseconds.
    static std::int32_t Get_Character(bool block);
    // The next key code (KeyCodes.h); with reset, only forgets the pending double key and
    // returns 0.
    std::int32_t Get_Key(bool reset);

    // Reads one line at the prompt and returns it. Printable characters, NUL and the bytes
    // above 127 are the line's text, kept as typed (the last two shown as "?"); other control
    // bytes are editing keys or ring the bell. A line that grows past the length limit is
    // reported and the empty line returned. End of input ends the process with status 0,
    // after the terminal was restored.
    std::string Read_Line();

    // Redraw primitives; each returns the new cursor position.
    std::int32_t Insert_Character(std::int32_t position, char character, std::string& line);
    std::int32_t Delete_Character(std::int32_t position, std::string& line);
    std::int32_t Move_Cursor(const std::string& line, std::int32_t from, std::int32_t to, bool erase);
    std::int32_t Word_Right(std::int32_t position, const std::string& line);
    std::int32_t Word_Left(std::int32_t position, const std::string& line);

    // Splits the accepted line into words: blanks end words (quoted blanks do not), quote
    // characters mark a word as quoted and are dropped, unquoted words are lowercased.
    void Split_Line();

    static void To_Lower(std::string& text);
    static void To_Lower(char* text);
    static void To_Upper(std::string& text);
    static void To_Upper(char* text);

    // Command tree. A null parent means the root, a null help text the empty one, a null
    // handler Display_Subcommand_Usage. A duplicate name among one node's children ends the
    // process with status 1.
    CmdTreeNode* Add_Node(CmdTreeNode* parent, const std::string& name, bool isKeyword, CmdTreeNode* alias = nullptr,
                          const char* help = nullptr, CmdTreeHandler handler = {});
    void Create_Root();
    void Resolve_Aliases(CmdTreeNode* node);
    CmdTreeNode* Find_Top_Level_Node(const std::string& word) const;
    CmdTreeNode* Find_Context_Node(std::int32_t index, const CLI_HELPERS::WordList& words) const;
    static int Compare_No_Case(const std::string& a, const std::string& b);

    // Completes the last word before the cursor (the whole line without one) in place and
    // returns the number of candidates; 0 when nothing could be done.
    std::int32_t Complete_Line(std::string& line, std::int32_t* cursor);
    // True when it printed a list of two or more choices.
    bool Display_Options(std::string& line, std::int32_t* cursor);
    // The F1 key: help of the word reached, or the choices; true when it listed choices.
    bool Display_Help(std::string& line);

    // Tree walks kept for command handlers.
    std::int32_t Display_Subcommand_Usage();
    std::int32_t Process_Line();
    std::int32_t Help_Command();
    void Print_Tree(CmdTreeNode* node, std::int32_t depth);

    const std::string& line() const { return m_line; }
    const std::vector<std::string>& words() const { return m_words; }
    bool isQuoted(std::size_t word) const { return word < m_quoted.size() && m_quoted[word] != 0; }
    std::int32_t wordCount() const { return m_wordCount; }
    const std::vector<std::string>& history() const { return m_history; }
    std::int32_t historyIndex() const { return m_historyIndex; }
    CmdTreeNode* root() const { return m_root; }
    bool beep() const { return m_beep; }

private:
    struct EditState {
        std::int32_t cursor;
        std::int32_t browse;
    };
    enum class KeyOutcome { Continue, Enter };

    KeyOutcome handleKey(std::int32_t key, EditState& state);
    void handleCursorKey(std::int32_t key, EditState& state);
    bool isCursorKey(std::int32_t key) const;
    void eraseBeforeCursor(EditState& state);
    void clearLine(EditState& state);
    void completeLine(EditState& state);
    void listOptions(EditState& state);
    void showHelp(EditState& state);
    void historyBack(EditState& state);
    void historyForward(EditState& state);
    void showHistoryEntry(EditState& state, std::int32_t entry);
    std::string acceptLine();
    std::string rejectLongLine(bool restToCome);
    void ringBell() const;
    std::int32_t decodeEscape();
    std::int32_t decodeSequence();
    std::int32_t unrecognisedSequence() const;
    void moveBackInSteps(const std::string& line, std::int32_t from, std::int32_t count);
    void addWord(std::string word, bool quoted);
    CmdTreeNode* newNode();
    // The last node reached by walking the words from `first` down from the root; null when
    // the first of them matched nothing.
    CmdTreeNode* walkWords(const std::vector<std::string>& words, std::size_t first) const;
    // The help text of the node reached (the root's for null), or a note that there is none.
    std::string helpOf(const CmdTreeNode* reached) const;
    void printTopLevelNames() const;

    std::string m_line;
    std::string m_lineCopy;
    std::vector<std::string> m_words;
    std::vector<std::uint8_t> m_quoted;
    std::int32_t m_wordCount = 0;
    CmdTreeNode* m_root = nullptr;
    std::vector<std::string> m_history;
    std::int32_t m_historyIndex = 0;
    bool m_beep = true;
    // Owns every node of the tree; the nodes link to each other by plain pointers, since an
    // alias shares the children of another node.
    std::vector<std::unique_ptr<CmdTreeNode>> m_nodes;
};

// Process-wide state of the line editor.
extern const char* Prompt;            // printed before every line and on redraws
extern std::int32_t savedcharacter;   // one pushed-back input byte; -1 when none
extern std::FILE* RunFile;            // when set, input bytes come from this file
extern bool Done;                     // stop flag tested after every key
extern bool bDoCmdLineHistory;        // line editing in use
extern bool bDoBeep;                  // copied into the shell's editor before the first prompt
extern CmdTreeNode* current_command;  // the node reached by the last Process_Line walk

// The shell's one line editor.
extern CmdLineProcessor CurrentCommandLine;
