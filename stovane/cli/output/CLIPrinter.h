#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace LineEditor {
class PagerTerminal;
}

// The transform of printMultiLine's members: edits the text in place.
using CLIPrinterTransform = void (*)(std::string& text);

// Leaves the text unchanged; the default transform of printMultiLine.
void defaultHelper(std::string& text);

// The path of every command's normal output: straight to the printer's stream, which writes
// it out in blocks, or, in embedded mode (ZAMCLI is "TRUE") and with paging on, into the
// process-wide page buffer that pageOutput shows after each command. The pager's prompt is
// flushed before its reply is read.
class CLIPrinter {
public:
    // An enabled printer on the stream (not owned). A printer without a stream writes nothing.
    explicit CLIPrinter(std::ostream* stream);
    CLIPrinter(const CLIPrinter& other) = default;
    CLIPrinter& operator=(const CLIPrinter& other) = default;
    virtual ~CLIPrinter() = default;

    static void setPaging(bool doPage);
    // True when the environment variable ZAMCLI is exactly "TRUE".
    static bool isEmbeddedMode();
    // Appends blanks until the text has `width` characters.
    static void padToWidth(std::string& text, int width);
    // The terminal the pager asks for its window size and replies; a null pointer restores the
    // real terminal. Returns the one it replaces.
    static LineEditor::PagerTerminal* setTerminal(LineEditor::PagerTerminal* terminal);

    // Writes the text padded to the width; nothing while the printer is disabled.
    void printPadded(const std::string& text, int width) const;
    void print(const std::string& text) const;
    // False, printing nothing, for the empty text; otherwise prints it.
    bool printIfNotEmpty(const std::string& text) const;
    // The text and a newline, together padded to the width.
    void printLine(const std::string& text, int width = 0) const;
    // Prints prefix, member and suffix for each member of the compound value, each member first
    // edited by the transform (null means defaultHelper). Nothing for the empty text.
    void printMultiLine(const std::string& text, const std::string& prefix, const std::string& suffix, int width,
                        CLIPrinterTransform transform = defaultHelper) const;
    // Shows the page buffer on the stream, page by page when a page length applies, and
    // empties it.
    void pageOutput() const;
    // Sends on what the stream holds, so that a message shows before a long wait.
    void flush() const;

    bool m_enabled;
    std::ostream* m_stream;

    static std::stringstream m_pSS;
    static bool m_doPage;

private:
    std::uint32_t pageLength() const;
    void write(const std::string& text) const;
    void showPages(std::uint32_t pageLength) const;
    // Prompts after a full page and reads replies until one is '+' (or empty), '-' or 'q'.
    char askForNextStep() const;
};
