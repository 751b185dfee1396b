#include "cli/session/CommandList.h"

namespace Session {

std::vector<std::string> splitCommandList(const std::string& commands)
{
    std::vector<std::string> pieces(1);
    bool quoted = false;
    for (const char c : commands) {
        if (c == ';' && !quoted) {
            pieces.emplace_back();
            continue;
        }
        quoted = quoted != (c == '"');
        pieces.back() += c;
    }
    return pieces;
}

} // namespace Session
