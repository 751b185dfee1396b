#pragma once

#include <cstdint>
#include <string>

namespace LineEditor {

// The terminal as the pager needs it: the window's height and the replies to its prompt.
class PagerTerminal {
public:
    virtual ~PagerTerminal() = default;
    // The window's row count of standard output; false when it cannot be learnt.
    virtual bool windowRows(std::uint32_t& rows) = 0;
    // One reply line from standard input, without its line end and cut to the reply buffer's
    // length; the empty text at end of input.
    virtual std::string readReply() = 0;
};

// The process's real terminal: standard input and standard output.
PagerTerminal& realPagerTerminal();

} // namespace LineEditor
