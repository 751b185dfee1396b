#pragma once

#include <string>

// One help topic: the words it is found under and the five texts the help output prints.
struct HelpTopic {
    // Blank-separated words, a double-quoted phrase counting as one; its blanks matter.
    std::string keywords;
    std::string description;
    // Example command lines, one per line.
    std::string examples;
    // The rest of the sentence that begins "The target "; may be empty.
    std::string target;
    // The command word or words, searched like keywords and shown after the target.
    std::string command;
    // The parameter syntax, one option per line where it holds line feeds.
    std::string syntax;
};
