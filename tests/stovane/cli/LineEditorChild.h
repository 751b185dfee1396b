#pragma once

#include "support/PtySession.h"

#include "cli/lineeditor/CmdLineProcessor.h"
#include "cli/lineeditor/CommandTreeTable.h"

#include <cstdio>
#include <string>

// What the child shell prints after every line that Read_Line returned: the words that
// Split_Line found, then the line.
inline std::string lineReport(const CmdLineProcessor& editor, const std::string& line)
{
    std::string words = "words=" + std::to_string(editor.wordCount()) + ":";
    for (std::size_t i = 0; i < editor.words().size(); ++i) {
        words += (editor.isQuoted(i) ? "Q" : "") + editor.words()[i] + "|";
    }
    return words + "\n<<" + line + ">>\n";
}

inline constexpr const char* REPORT_END = ">>\n";

// The child side: the shell's editor with the built tree, reading lines as the run loop does
// and reporting each one, until the line "quit".
inline void runShell(bool beep)
{
    buildCommandTree();
    CurrentCommandLine.Set_Beep(beep);
    for (;;) {
        CmdLineProcessor::Set_Raw_Terminal();
        const std::string line = CurrentCommandLine.Read_Line();
        CmdLineProcessor::Restore_Terminal();
        // Written whole: a line may hold a NUL byte.
        const std::string report = lineReport(CurrentCommandLine, line);
        std::fwrite(report.data(), 1, report.size(), stdout);
        std::fflush(stdout);
        if (line == "quit") {
            return;
        }
    }
}

// A session with the child shell, waiting for each prompt before it types, so that no key
// reaches the terminal while it is still in its normal mode.
class ShellSession {
public:
    explicit ShellSession(bool beep = true, unsigned short columns = 80)
        : m_session([beep] { runShell(beep); }, columns)
    {
        m_session.readUntil(Prompt);
    }

    // Types the keys and returns what the editor printed up to the report of the line it
    // returned, then waits for the next prompt.
    std::string enter(std::string_view keys)
    {
        m_session.send(keys);
        std::string printed = m_session.readUntil(REPORT_END);
        m_session.readUntil(Prompt);
        return printed;
    }

    // The line that the keys produced.
    std::string lineOf(std::string_view keys)
    {
        const std::string printed = enter(keys);
        const std::size_t start = printed.rfind("<<");
        return printed.substr(start + 2, printed.size() - start - 2 - std::string_view(REPORT_END).size());
    }

    // The words report of the keys' line.
    std::string wordsOf(std::string_view keys)
    {
        const std::string printed = enter(keys);
        const std::size_t start = printed.rfind("words=");
        return printed.substr(start, printed.find('\n', start) - start);
    }

    PtySession& pty() { return m_session; }

private:
    PtySession m_session;
};
