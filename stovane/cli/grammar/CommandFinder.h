#pragma once

#include <string>

#include "cli/grammar/Tokenizer.h"

// Finds the word at which the command words of a command line are malformed: a second
// command word where only one may stand, or a keyword (the part of a word before its first
// "=") given twice. The dispatcher reports "Syntax error at" that word and runs nothing.
class CCommandFinder {
public:
    // The offending word, or the empty text when the command words are acceptable.
    std::string findCommand(const CLI_HELPERS::WordList& commandWords) const;
    // The last command word after a first one other than "help" (which may be followed by
    // one command word).
    std::string findMisplacedCommandWord(const CLI_HELPERS::WordList& commandWords) const;
    // The keyword of the last word whose keyword occurred earlier in the list.
    std::string findRepeatedKeyword(const CLI_HELPERS::WordList& commandWords) const;
};
