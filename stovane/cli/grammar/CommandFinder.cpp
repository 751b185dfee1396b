/*
 * Checks the command words in two passes, misplaced command words first, so a repeated keyword is
 * reported just when no command word is misplaced.
 */
#include "cli/grammar/CommandFinder.h"

#include <set>

#include "cli/grammar/KeywordSets.h"

namespace {

constexpr const char HELP_WORD[] = "help";

// Without a "=" find gives npos, and substr then returns the whole word.
std::string keywordOf(const std::string& word) { return word.substr(0, word.find('=')); }

} // namespace

std::string CCommandFinder::findCommand(const CLI_HELPERS::WordList& commandWords) const
{
    const std::string misplaced = findMisplacedCommandWord(commandWords);
    return misplaced.empty() ? findRepeatedKeyword(commandWords) : misplaced;
}

std::string CCommandFinder::findMisplacedCommandWord(const CLI_HELPERS::WordList& commandWords) const
{
    std::string result;
    bool commandSeen = false;
    for (const std::string& word : commandWords) {
        const std::string keyword = keywordOf(word);
        if (!CLI_HELPERS::isCommandWord(keyword)) {
            continue;
        }
        if (commandSeen) {
            // The loop goes on, so a later misplaced word replaces this one.
            result = keyword;
        } else {
            // "help" leaves the flag unset: "help create" passes, "help create delete" gives
            // "delete", and "show help" gives "help".
            commandSeen = keyword != HELP_WORD;
        }
    }
    return result;
}

std::string CCommandFinder::findRepeatedKeyword(const CLI_HELPERS::WordList& commandWords) const
{
    std::string result;
    std::set<std::string> seen;
    for (const std::string& word : commandWords) {
        const std::string keyword = keywordOf(word);
        if (!seen.insert(keyword).second) {
            result = keyword;
        }
    }
    return result;
}
