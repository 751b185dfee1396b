/*
 * Splits a one-shot command string, normalises each piece and tells whether the whole list only
 * reads. Splitting works on the raw text, before normalising can touch the quotes. The read-only
 * check expects normalised pieces, since it compares them with exact words.
 */
#include "cli/session/CommandList.h"

#include <algorithm>

#include "cli/session/CommandNormalizer.h"
#include "cli/session/ReadOnlyCommand.h"

namespace Session {

namespace {

std::string withoutLeadingBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

bool onlyReads(const std::string& command)
{
    return command.empty() || command == VERSION_COMMAND || CLI_HELPERS::isReadOnlyCommand(command);
}

} // namespace

std::vector<std::string> splitCommandList(const std::string& commands)
{
    std::vector<std::string> pieces(1);
    bool quoted = false;
    for (const char c : commands) {
        if (c == ';' && !quoted) {
            pieces.emplace_back();
            continue;
        }
        // Each double quote flips the state and stays in the piece; after an unclosed quote every
        // later ";" is ordinary text.
        quoted = quoted != (c == '"');
        pieces.back() += c;
    }
    return pieces;
}

std::vector<std::string> normalizedCommandList(const std::string& commands)
{
    std::vector<std::string> normalized;
    for (const std::string& piece : splitCommandList(commands)) {
        normalized.push_back(withoutLeadingBlanks(CLI_HELPERS::normalizeCommand(piece)));
    }
    return normalized;
}

bool isReadOnlyCommandList(const std::vector<std::string>& commands)
{
    // An empty list counts as read-only.
    return std::all_of(commands.begin(), commands.end(), onlyReads);
}

} // namespace Session
