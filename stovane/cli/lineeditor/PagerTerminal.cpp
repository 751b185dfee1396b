#include "cli/lineeditor/PagerTerminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace LineEditor {

namespace {

// The reply buffer holds 31 characters; the rest of a longer line is read and discarded so
// that it cannot answer the next prompt.
constexpr std::size_t REPLY_LENGTH = 31;

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

class RealPagerTerminal : public PagerTerminal {
public:
    bool windowRows(std::uint32_t& rows) override
    {
        winsize size{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
            return false;
        }
        rows = size.ws_row;
        return true;
    }

    // Reads byte by byte, so no input after the line end is taken from the line editor.
    std::string readReply() override
    {
        std::string reply;
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) == 1 && !isLineEnd(c)) {
            if (reply.size() < REPLY_LENGTH) {
                reply += c;
            }
        }
        return reply;
    }
};

} // namespace

PagerTerminal& realPagerTerminal()
{
    static RealPagerTerminal terminal;
    return terminal;
}

} // namespace LineEditor
